// The main window's status-bar panes beside the prompts: the MIDI inputs
// that are open (the device chosen and Zendari's own ports), and, from the
// first recording on, the recording: its file name and running time (minutes
// and seconds of the frames taken), in red while it records. Refreshed four
// times a second from the live services, and when the window shows.
// User-interface thread.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;

namespace zendari {

struct AppServices;

constexpr int statusPanesRefreshMs = 250;

class CStatusPanes final : public QObject {
public:
    // A child of `bar`; `services` outlive it.
    CStatusPanes(QStatusBar& bar, const AppServices& services);

    void Refresh();
    QLabel& MidiInputPane() const { return *midiInput_; }
    QLabel& RecordingPane() const { return *recording_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const AppServices& services_;
    QLabel* midiInput_ = nullptr;
    QLabel* recording_ = nullptr;
    QTimer* timer_ = nullptr;
};

// "MIDI in: JACK: keys:out, zendari:midi_in": the device (may be empty) and
// the own ports; "MIDI in: none" without either.
QString MidiInputPaneText(const std::string& device, const std::vector<std::string>& ownPorts);
// "Recording take.wav 1:05" while recording, "Recorded take.wav 1:05" after.
QString RecordingPaneText(const QString& fileName, double seconds, bool recording);

}  // namespace zendari
