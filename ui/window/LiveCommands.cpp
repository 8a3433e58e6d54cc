// Recording, sample rate and preferences commands.
#include "LiveCommands.h"

#include <QFile>
#include <QFileDialog>
#include <QMainWindow>

#include "AppServices.h"
#include "CPreferencesDialog.h"
#include "CommandHost.h"
#include "MainMenu.h"

namespace zendari {

namespace {

// The save-file dialog of "&Record to wavefile...": an empty text when the
// user cancels.
QString ChooseRecordingFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Record to wavefile"));
    // In save mode Qt asks before an existing file is chosen, and AnyFile lets the user type a
    // name that does not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Wave files (*.wav)"));
    // Added only when the typed name has no suffix: "take" becomes "take.wav".
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// While a recording runs, the checked record item changes nothing.
void RecordToWaveFile(CommandHost& host, AppServices& services) {
    // Tested before the dialog opens, so the user is not asked for a file that could not be used.
    if (IsRecording(services.recorder)) return;
    const QString path = ChooseRecordingFile(&host.Window());
    if (path.isEmpty()) return;
    std::string error;
    // The recorder takes a byte string, so the path is converted with Qt's encoding for file
    // names; a plain text conversion could name another file on some systems.
    const std::string file = QFile::encodeName(path).toStdString();
    if (!StartRecording(services.recorder, file, services.synth.engine.sampleRate, error))
        host.Messenger().Tell(RecordingMessage(RecordingProblem::start, error));
    // Reached after success and failure alike. The state comes from the recorder itself, so a
    // failed start shows as not recording.
    host.SetRecording(IsRecording(services.recorder));
}

// The window is set to not recording before any message appears, and also when the file is
// incomplete: an error here concerns the file written, not whether recording goes on.
void StopWaveRecording(CommandHost& host, AppServices& services) {
    const std::string error = StopRecording(services.recorder);
    host.SetRecording(false);
    if (!error.empty()) host.Messenger().Tell(RecordingMessage(RecordingProblem::write, error));
}

}  // namespace

// The problem picks the sentence the user reads, and `error` is passed on as the detail below it.
// A start problem means no recording runs; a write problem is reported once it has stopped.
UserMessage RecordingMessage(RecordingProblem problem, const std::string& error) {
    const QString text = problem == RecordingProblem::start
                             ? QStringLiteral("The recording could not be started.")
                             : QStringLiteral("The wave file could not be written completely.");
    return {QStringLiteral("Wavefile error"), text, QString::fromStdString(error),
            MessageIcon::error};
}

void ConnectLiveCommands(CommandHost& host, AppServices& services, AppSettings& settings) {
    host.ConnectCommand(command::recordWave, [&] { RecordToWaveFile(host, services); });
    host.ConnectCommand(command::stopRecording, [&] { StopWaveRecording(host, services); });
    for (const SampleRateCommand& r : sampleRateCommands) {
        // The rate is copied into the handler, so each of the four commands keeps its own number.
        // `services.audio` is dereferenced when the command runs and must be set by then.
        host.ConnectCommand(r.command, [&host, &services, rate = r.rate] {
            ChangeSampleRate(*services.audio, rate);
            host.ShowDeviceMessages();
        });
    }
    // A new dialog is built for each use and exec() blocks until it closes, so it can live on the
    // stack.
    host.ConnectCommand(command::preferences, [&] {
        CPreferencesDialog dialog(services, settings, host.Messenger(), &host.Window());
        dialog.exec();
    });
}

}  // namespace zendari
