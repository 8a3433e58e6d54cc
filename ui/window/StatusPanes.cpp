// Status-bar panes: permanent labels at the right of the status bar, so that
// the prompts on the left never hide them.
#include "StatusPanes.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "AppServices.h"

namespace zendari {

namespace {

constexpr int secondsPerMinute = 60;
constexpr const char* recordingStyle = "color: rgb(200, 0, 0); font-weight: bold;";

// The bar is the label's parent and so deletes it. The object name lets the pane be looked up with
// findChild.
QLabel* Pane(QStatusBar& bar, const char* name, const char* tip) {
    auto* pane = new QLabel(&bar);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setToolTip(QString::fromUtf8(tip));
    bar.addPermanentWidget(pane);
    return pane;
}

QString RunningTime(double seconds) {
    // A negative or NaN length fails the test and counts as 0. Fractions are cut off, not rounded:
    // 65.9 gives 65, shown as "1:05".
    const long whole = seconds > 0.0 ? static_cast<long>(seconds) : 0;
    // Minutes do not roll over into hours: 3725 seconds gives "62:05".
    return QStringLiteral("%1:%2")
        .arg(whole / secondsPerMinute)
        .arg(whole % secondsPerMinute, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString MidiInputPaneText(const std::string& device, const std::vector<std::string>& ownPorts) {
    QStringList open;
    if (!device.empty()) open << QString::fromStdString(device);
    for (const std::string& port : ownPorts) open << QString::fromStdString(port);
    return QStringLiteral("MIDI in: ") +
           (open.isEmpty() ? QStringLiteral("none") : open.join(QStringLiteral(", ")));
}

QString RecordingPaneText(const QString& fileName, double seconds, bool recording) {
    // One arg call fills all three places at once, so a file name that itself holds "%3" is kept
    // as it is; chained calls would replace it.
    return QStringLiteral("%1 %2 %3")
        .arg(recording ? QStringLiteral("Recording") : QStringLiteral("Recorded"), fileName,
             RunningTime(seconds));
}

CStatusPanes::CStatusPanes(QStatusBar& bar, const AppServices& services)
    : QObject(&bar), services_(services) {
    recording_ = Pane(bar, "recordingPane", "The wave file being recorded and its length");
    recording_->hide();
    midiInput_ = Pane(bar, "midiInputPane",
                      "The MIDI inputs Zendari listens to: the device chosen in System > "
                      "Preferences and Zendari's own port, which any program can connect to");
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
    timer_->start(statusPanesRefreshMs);
    bar.installEventFilter(this);
    // Fills in the text now instead of at the first timer tick. It reads services_.audio, which
    // must therefore be set before the panes are made.
    Refresh();
}

// The devices open after the panes are made and before the window shows.
bool CStatusPanes::eventFilter(QObject* watched, QEvent* event) {
    // Only refreshes; the event still goes on to the bar.
    if (event->type() == QEvent::Show) Refresh();
    return QObject::eventFilter(watched, event);
}

void CStatusPanes::Refresh() {
    const MidiDevices& midi = services_.audio->midi;
    midiInput_->setText(MidiInputPaneText(OpenMidiInputDevice(midi), OwnMidiInputNames(midi)));

    const WaveRecorder& recorder = services_.recorder;
    // With no path the recording pane is left as it was: hidden if nothing has been recorded yet.
    if (recorder.path.empty()) return;
    const bool recording = IsRecording(recorder);
    const QString file = QFileInfo(QFile::decodeName(recorder.path.c_str())).fileName();
    recording_->setText(RecordingPaneText(file, RecordedSeconds(recorder), recording));
    // An empty style sheet takes the red and bold off again once recording stops.
    recording_->setStyleSheet(recording ? QString::fromLatin1(recordingStyle) : QString());
    recording_->show();
}

}  // namespace zendari
