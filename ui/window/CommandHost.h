// What the commands and help ask of the main window: connecting a command's
// work (and a rule for when it is enabled), its action, the messenger, the
// window itself (the parent of their dialogs and the receiver of the
// messages they post), the state that the enable rules follow, the recent
// projects, the program store's side of the selectors and of the part
// switch, the relay the user's edits are reported to, and whether the
// window may close. The main window implements it, so a
// command module includes this and receives the view or the toolbar it
// works on, instead of reaching up into the frame that builds on it.
// User-interface thread.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QMainWindow;

namespace zendari {

class CEditRelay;
class UserMessenger;

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The work of a command; until connected the command is disabled.
    virtual void ConnectCommand(int command, std::function<void()> handler) = 0;
    // A connected command is enabled only while `rule` says so.
    virtual void ConnectEnableRule(int command, std::function<bool()> rule) = 0;
    virtual QAction* Action(int command) const = 0;
    virtual UserMessenger& Messenger() = 0;
    virtual QMainWindow& Window() = 0;
    // Enable states, texts and check marks of every command, from the state.
    virtual void UpdateCommandStates() = 0;
    // Whether a recording runs (the recording commands' enable rules).
    virtual void SetRecording(bool recording) = 0;
    // Tells the user what the output path has said since the last look.
    virtual void ShowDeviceMessages() = 0;

    // A chosen recent-project entry goes to `open`; `path` goes first in the
    // list.
    virtual void ConnectRecentProject(std::function<void(const QString&)> open) = 0;
    virtual void AddRecentProject(const QString& path) = 0;
    // Program synchronisation: 0 after a selector choice (and once after the
    // window is made), or 1 and a MIDI program change (part << 16 | bank << 8
    // | program).
    virtual void ConnectProgramSync(std::function<void(int kind, uint32_t request)> handler) = 0;
    // Selecting the part being edited.
    virtual void ConnectPartSwitch(std::function<void(int part)> handler) = 0;
    // Where the controls, pages and commands report the user's edits.
    virtual CEditRelay& Edits() = 0;
    // Asked before the window closes (the close button, "E&xit", Ctrl+Q);
    // false keeps it open.
    virtual void ConnectCloseGuard(std::function<bool()> mayClose) = 0;
};

}  // namespace zendari
