// Recording, sample rate and preferences commands.
#include "LiveCommands.h"

#include <QFile>
#include <QFileDialog>

#include "AppServices.h"
#include "CMainFrame.h"
#include "CPreferencesDialog.h"
#include "MainMenu.h"

namespace zendari {

namespace {

// The save-file dialog of "&Record to wavefile...": an empty text when the
// user cancels.
QString ChooseRecordingFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Record to wavefile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Wave files (*.wav)"));
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void RecordToWaveFile(CMainFrame& frame, AppServices& services) {
    const QString path = ChooseRecordingFile(&frame);
    if (path.isEmpty()) return;
    std::string error;
    const std::string file = QFile::encodeName(path).toStdString();
    if (!StartRecording(services.recorder, file, services.synth.engine.sampleRate, error))
        frame.Messenger().Tell(RecordingMessage(RecordingProblem::start, error));
    frame.SetRecording(IsRecording(services.recorder));
}

void StopWaveRecording(CMainFrame& frame, AppServices& services) {
    const std::string error = StopRecording(services.recorder);
    frame.SetRecording(false);
    if (!error.empty()) frame.Messenger().Tell(RecordingMessage(RecordingProblem::write, error));
}

}  // namespace

UserMessage RecordingMessage(RecordingProblem problem, const std::string& error) {
    const QString text = problem == RecordingProblem::start
                             ? QStringLiteral("The recording could not be started.")
                             : QStringLiteral("The wave file could not be written completely.");
    return {QStringLiteral("Wavefile error"), text, QString::fromStdString(error),
            MessageIcon::error};
}

void ConnectLiveCommands(CMainFrame& frame, AppServices& services, AppSettings& settings) {
    frame.ConnectCommand(command::recordWave, [&] { RecordToWaveFile(frame, services); });
    frame.ConnectCommand(command::stopRecording, [&] { StopWaveRecording(frame, services); });
    for (const SampleRateCommand& r : sampleRateCommands) {
        frame.ConnectCommand(r.command, [&frame, &services, rate = r.rate] {
            ChangeSampleRate(*services.audio, rate);
            frame.ShowDeviceMessages();
        });
    }
    frame.ConnectCommand(command::preferences, [&] {
        CPreferencesDialog dialog(services, settings, frame.Messenger(), &frame);
        dialog.exec();
    });
}

}  // namespace zendari
