// The main window: menu bar and accelerators, the dockable toolbar, the
// status bar with the commands' prompts, and the editor view. It selects the
// part being edited, shows the voices/load figures the monitor posts, keeps
// the state that the menu's enable rules and check marks follow, and routes
// the controls' context-menu commands back to the control that opened the
// menu. With the live services attached it runs the monitor thread, shows
// the output path's messages and stops audio, MIDI and the monitor when it
// closes. Commands whose work lives elsewhere are connected with
// ConnectCommand (the commands see the frame as their CommandHost) and stay
// disabled until then. User-interface thread, except PostVoicesLoad.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "ClockSync.h"
#include "CommandHost.h"
#include "ControlContext.h"
#include "EditRecording.h"
#include "MainMenu.h"
#include "MonitorHooks.h"
#include "UserMessages.h"

namespace zendari {

class CControlToolBar;
class CZendariView;
struct AppServices;
struct AppSettings;

class CMainFrame final : public QMainWindow, public ContextMenuRouter, public CommandHost {
public:
    explicit CMainFrame(SoundData& soundData, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CZendariView& View() const { return *view_; }
    CControlToolBar& ToolBar() const { return *toolBar_; }
    QAction* Action(int command) const override { return menu_.actions.value(command); }
    // The work of a command; until connected the command is disabled.
    void ConnectCommand(int command, std::function<void()> handler) override;
    void ConnectEnableRule(int command, std::function<bool()> rule) override;
    CEditRelay& Edits() override { return edits_; }
    void ConnectCloseGuard(std::function<bool()> mayClose) override;
    QMainWindow& Window() override { return *this; }
    // The program store's side of program synchronisation: called with 0
    // after a selector choice (and once after creation), or with 1 and a
    // MIDI program change (part << 16 | bank << 8 | program). Without a
    // handler a request changes nothing.
    void ConnectProgramSync(std::function<void(int kind, uint32_t request)> handler) override;
    // The program store's side of selecting a part: stores the pages into
    // the outgoing part and reloads them from `part`. Without a handler the
    // pages alone store and reload.
    void ConnectPartSwitch(std::function<void(int part)> handler) override;

    // Connects the commands that need the output path and the recorder and
    // starts the monitor thread. `services` and `settings` outlive the frame.
    void AttachServices(AppServices& services, AppSettings& settings);
    AppServices* Services() const { return services_; }
    UserMessenger& Messenger() override { return messenger_; }
    // Tells the user what the output path has said since the last look.
    void ShowDeviceMessages() override;
    // Stops a running recording, audio and MIDI, then the monitor thread.
    // Runs when the window closes; later calls do nothing.
    void StopLiveServices();

    // Makes `part` the part being edited: the pages store into the outgoing
    // part's program and reload from the new part's (through the part switch
    // handler when there is one), then greying and part buttons follow.
    void SelectPart(int part);
    // Any thread: posts the voice limit and the load in percent; the field
    // and the part buttons are refreshed when the event arrives.
    void PostVoicesLoad(int voiceLimit, double loadPercent);
    void RefreshPartButtons();

    // State that the enable rules and check marks follow (the pattern
    // clipboard's is the sequencer's own).
    void SetRecording(bool recording) override;
    void SetParameterMenuActions(ParameterMenuActions* actions) { menuActions_ = actions; }
    // The recent-project entries of the "&Project" menu (at most 4); a chosen
    // entry goes to `open` (entries are disabled without one).
    void SetRecentProjects(const QStringList& paths);
    void ConnectRecentProject(std::function<void(const QString&)> open) override;
    // Puts `path` first in the recent list (once), keeping at most 4.
    void AddRecentProject(const QString& path) override;
    const QStringList& RecentProjects() const { return recent_; }
    // Enable states, texts and check marks of every command, from the state.
    void UpdateCommandStates() override;

    // ContextMenuRouter.
    void RegisterContextTarget(const ContextTarget& target) override;
    ParameterMenuState MenuStateForTarget() const override;
    void RouteContextCommand(int command) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectOwnCommands();
    void SetSync(SyncMode mode);
    void PollDevices();
    void TellOnce(const QString& text);
    void ShowPartItemTexts();
    void Panic();
    void RebuildRecentItems();

    SoundData& data_;
    CEditRelay edits_;  // before the context that hands it to every control
    ControlContext context_;
    MainMenu menu_;
    CControlToolBar* toolBar_ = nullptr;
    CZendariView* view_ = nullptr;
    QHash<int, std::function<void()>> handlers_;
    QHash<int, std::function<bool()>> enableRules_;
    std::function<bool()> mayClose_;
    bool recording_ = false;
    std::function<void(int, uint32_t)> programSync_;
    std::function<void(int)> partSwitch_;
    AppServices* services_ = nullptr;  // set once, before the monitor thread starts
    MonitorTargets monitorTargets_;    // what the monitor pass posts to
    bool liveRunning_ = false;
    UserMessenger messenger_;
    ParameterMenuActions* menuActions_ = nullptr;
    ContextTarget target_;
    QPointer<QWidget> targetWidget_;
    QStringList recent_;
    QList<QAction*> recentItems_;
    std::function<void(const QString&)> openRecent_;
};

}  // namespace zendari
