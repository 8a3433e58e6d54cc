// The editor mode's side of the plug-in: the window embedded into the host's
// X11 window (or a window of its own), and the socket to the plug-in. Host
// values that arrive move the controls of this process's own instrument
// (which has no audio: it is the model the pages bind to, kept in step with
// the plug-in's through the host parameters); what the user moves goes back
// as the host parameters whose values changed, looked for once after each
// burst of input, so an idle editor does nothing at all. What has no host
// parameter goes back the same way in messages of its own: the sound
// parameters of the part being edited when it is not part 1, a switch of
// the part being edited, the sequencer data when it changed, and the whole
// state after the user opened a project; the on-screen
// keyboard's notes go to the plug-in's MIDI input. The instance's state,
// when it comes, is loaded as the window opens a project (the state loader
// the program hands over), and what both sides know starts again from it.
// The socket closing
// (the plug-in closed the editor, or the host ended or crashed) ends the
// program. User-interface thread.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EditorProtocol.h"
#include "HostParameters.h"

class QSocketNotifier;
class QTimer;
class QWidget;
class QWindow;

namespace zendari {

struct PluginState;
struct SoundData;

class CEditorLink final : public QObject {
public:
    // `socket` is the plug-in's end, taken over (closed with the link).
    // With ZENDARI_EDITOR_REPORT naming a file, the link writes into it what
    // it shows ("shown ID VALUE") and where the shown page's controls are
    // ("at ID X Y W H", screen pixels; "widget NAME X Y W H" for the
    // program selector and the keyboard's keys), and after a state's load
    // "loaded PART" and the positions of the edited part's controls
    // ("control SPACE INDEX POSITION": sound and step-note controls): what
    // the tests look at.
    CEditorLink(int socket, SoundData& data, QWidget& window);
    ~CEditorLink() override;
    CEditorLink(const CEditorLink&) = delete;
    CEditorLink& operator=(const CEditorLink&) = delete;

    // Embeds the window into X11 window `parent` (0: leaves it a window of
    // its own), shows it and tells the plug-in its window and size.
    void Show(uint64_t parent);
    // Loads an instance's state into the window (its part and project).
    void SetStateLoader(std::function<void(const PluginState&)> loader);
    // A project the user opened here: the whole state goes to the plug-in,
    // then the host parameters it moved, as edits the host records.
    void SendState(const PluginState& state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Receive();
    void Apply(const EditorMessage& message);
    void LoadState(const std::string& text);
    // What the window shows now becomes what both sides know.
    void TakeKnownValues();
    void ReportControls();
    // Every host parameter whose value differs from the last one sent or
    // received goes to the plug-in, then the part, sound and sequencer
    // changes.
    void SendChanges();
    void TakeKnownSounds();
    // What the window holds apart from the host values becomes what both
    // sides know.
    void TakeKnownData();
    void Send(const std::string& line);
    void ReportPlaces();
    void ReportWidget(const QString& name);
    // "WHAT X Y W H": the widget's or rectangle's place in screen pixels.
    void ReportPlace(const QString& what, const QWidget& widget);
    void ReportRect(const QString& what, QPoint at, QSize size);
    void Report(const QString& line);

    int socket_;
    SoundData& data_;
    QWidget& window_;
    std::unique_ptr<QWindow> host_;
    QSocketNotifier* notifier_;
    QTimer* changes_;
    EditorLineReader reader_;
    std::vector<HostParameter> parameters_;
    std::vector<double> known_;  // the value each parameter has on both sides
    int knownPart_ = 0;          // the part being edited on both sides
    std::vector<int> soundIndexes_;  // the sound parameters with a control
    std::vector<int> knownSound_;    // their positions in that part on both sides
    std::vector<uint8_t> knownSequencer_;  // the sequencer data on both sides
    QString reportFile_;
    std::function<void(const PluginState&)> loader_;
};

}  // namespace zendari
