// Start-up, screenshot and exit. The splash shows from the first moment and
// goes when the output path has started, just before the window shows; what
// start-up meets is told over the shown window.
#include "CZendariApp.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QSplashScreen>
#include <QTimer>
#include <cstdio>

#include "AppServices.h"
#include "Artwork.h"
#include "CAboutDialog.h"
#include "CControllerAssignmentDialog.h"
#include "CEditorLink.h"
#include "CKeyboardStrip.h"
#include "CMainFrame.h"
#include "CPreferencesDialog.h"
#include "CProjectInfoDialog.h"
#include "CSavePresetDialog.h"
#include "CSaveProgramDialog.h"
#include "CZendariView.h"
#include "ClockSync.h"
#include "DialogColours.h"
#include "EffectPresetCommands.h"
#include "EngineSetup.h"
#include "FileCommands.h"
#include "PluginState.h"
#include "ProjectFile.h"
#include "SettingsFile.h"
#include "StoredInstrument.h"

namespace zendari {

namespace {

// A settings file that cannot be read (`problem` says why) is moved aside
// before anything is written over it, and the user is told; its values take
// their defaults. False when it could not be moved: then the settings are
// not written at all.
bool KeepUnreadableSettings(const QString& file, const QString& problem) {
    if (problem.isEmpty()) return true;
    QString error;
    const QString kept = KeepSettingsFileAside(file, error);
    const QString outcome =
        kept.isEmpty()
            ? QStringLiteral("; it cannot be moved aside (%1), so the settings are not written")
                  .arg(error)
            : QStringLiteral(" (the file is kept as \"%1\")").arg(kept);
    std::fprintf(stderr, "zendari: the settings file cannot be read: %s; defaults are used%s\n",
                 problem.toLocal8Bit().constData(), outcome.toLocal8Bit().constData());
    return !kept.isEmpty();
}

void ReportUnwritableSettings(const QSettings& store) {
    if (store.status() == QSettings::NoError) return;
    std::fprintf(stderr, "zendari: the settings could not be written to \"%s\"\n",
                 store.fileName().toLocal8Bit().constData());
}

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// What finding and reading the instrument's files met, as the window tells it.
UserMessage FileMessage(const FileProblem& problem) {
    const QString detail = QString::fromStdString(problem.detail);
    switch (problem.kind) {
        case FileProblemKind::effectBank:
            return {QStringLiteral("Effect bank error"),
                    QStringLiteral("The effect bank could not be read; its presets are empty."),
                    detail, MessageIcon::warning};
        case FileProblemKind::controllerMap:
            return {QStringLiteral("Controller map error"),
                    QStringLiteral("The MIDI controller map could not be read; no controller is "
                                   "assigned."),
                    detail, MessageIcon::warning};
        case FileProblemKind::dataFolder:
            break;
    }
    return {QStringLiteral("Data folder"), detail, {}, MessageIcon::warning};
}

}  // namespace

CZendariApp::CZendariApp(const CommandLineOptions& options, QElapsedTimer sinceStart)
    : options_(options), sinceStart_(sinceStart), trace_(std::make_unique<DebugTrace>()) {
    // "-d" switches the trace on before anything else happens.
    SetTraceEnabled(*trace_, options_.trace);
}

CZendariApp::~CZendariApp() = default;

void CZendariApp::SetMessageObserver(UserMessenger::Observer observer) {
    observer_ = std::move(observer);
    if (frame_) frame_->Messenger().SetObserver(observer_);
}

void CZendariApp::ShowSplash() {
    splash_ = std::make_unique<QSplashScreen>(ZendariArtwork(qApp->devicePixelRatio()));
    splash_->setObjectName(QStringLiteral("dialog355"));
    splash_->show();
    QCoreApplication::processEvents();
}

// The file is looked at before QSettings reads it: QSettings would wait for
// ever on a named pipe and takes binary garbage for settings.
void CZendariApp::ReadUserSettings() {
    settingsFile_ = SettingsFilePath();
    settingsWritable_ = KeepUnreadableSettings(settingsFile_, SettingsFileProblem(settingsFile_));
    if (!settingsWritable_) return;
    QSettings store(settingsFile_, QSettings::IniFormat);
    const AppSettings read = ReadSettings(store);
    if (store.status() == QSettings::FormatError)
        settingsWritable_ = KeepUnreadableSettings(
            settingsFile_, QStringLiteral("\"%1\" is no settings file").arg(settingsFile_));
    else
        settings_ = read;
}

// Whatever took the file's place meanwhile is kept aside too.
void CZendariApp::WriteUserSettings() {
    if (!settingsWritable_ ||
        !KeepUnreadableSettings(settingsFile_, SettingsFileProblem(settingsFile_)))
        return;
    QSettings store(settingsFile_, QSettings::IniFormat);
    WriteSettings(store, settings_);
    ReportUnwritableSettings(store);
}

void CZendariApp::InitEngine() {
    AddTraceLine(*trace_, "ZD Main init");
    instrument_ = NewInstrument();
    Synth& synth = *instrument_.synth;
    ConnectTraceToEngine(*trace_, synth.engine);
    // Again with the user's controller numbers and pitch-bend range, and
    // traced (the tables are built by now, so this only resets the store).
    ZDInit(synth.engine, *instrument_.tables, MidiPreferencesOf(settings_));
    CreateSoundData(instrument_);
}

void CZendariApp::OpenFiles() {
    const DataFolderPlaces places = ProcessDataFolderPlaces(
        PathOf(options_.dataFolder), PathOf(QCoreApplication::applicationDirPath()));
    for (const FileProblem& problem : OpenInstrumentFiles(instrument_, places))
        fileMessages_.push_back(FileMessage(problem));
    CreateProgramStore(instrument_);
}

void CZendariApp::CreateMainFrame() {
    SoundData& data = *instrument_.data;
    frame_ = std::make_unique<CMainFrame>(data);
    if (observer_) frame_->Messenger().SetObserver(observer_);
    // Held until the window shows.
    frame_->Messenger().Hold();
    frame_->SetRecentProjects(settings_.recentProjects);
    ApplyStoredInstrument(data);
    frame_->View().RefreshPartFlags(true);
    if (options_.tab >= 0) frame_->View().SelectTab(options_.tab);
    if (options_.windowSize.isValid()) frame_->resize(options_.windowSize);
    frame_->AttachServices(*services_, settings_);
    frame_->View().KeyboardStrip().setHidden(!settings_.keyboardShown);
    fileCommands_ = std::make_unique<CFileCommands>(*frame_, instrument_, services_.get());
    fileCommands_->OpenFirstProject(options_.projectPath);
}

void CZendariApp::TellStartupMessages() {
    for (const UserMessage& m : fileMessages_) frame_->Messenger().Tell(m);
    fileMessages_.clear();
    frame_->Messenger().Release();
    frame_->ShowDeviceMessages();
}

bool CZendariApp::InitInstance() {
    const bool editor = options_.editorSocket >= 0;
    if (!editor) ShowSplash();
    AddTraceLine(*trace_, "CZendariApp::InitInstance");
    ApplyDialogColours(*qApp);
    ReadUserSettings();

    InitEngine();
    OpenFiles();
    services_ = std::make_unique<AppServices>(*instrument_.synth, *trace_, !options_.noAudio);
    services_->programs = instrument_.programs.get();
    HandSettingsToModules(*services_, settings_);
    CreateMainFrame();

    StartDevices(*services_);

    splash_.reset();
    if (editor) {
        editorLink_ = std::make_unique<CEditorLink>(options_.editorSocket, *instrument_.data, *frame_);
        // The instance's state: its part first, so that the project's load
        // reloads the pages for it, as the plug-in loads it.
        editorLink_->SetStateLoader([this](const PluginState& state) {
            frame_->SelectPart(state.editedPart);
            SetSyncMode(*instrument_.synth, state.sync);
            fileCommands_->Projects().OpenImage(state.project, QStringLiteral("The plug-in's state"));
        });
        // The host's session keeps the instrument: closing the editor, or
        // opening a project in it, never stops to ask.
        fileCommands_->Projects().LeaveChangesToHost();
        fileCommands_->Projects().SetProjectLoadedListener([this] {
            PluginState state;
            state.project = StoreProjectImage(*instrument_.programs);
            state.editedPart = instrument_.data->editedPart;
            state.sync = CurrentSyncMode(*instrument_.synth);
            editorLink_->SendState(state);
        });
        editorLink_->Show(options_.parentWindow);
    } else {
        frame_->show();
    }
    // Over the shown window, so that no message hides behind it.
    TellStartupMessages();
    AddTraceLine(*trace_, "CZendariApp::InitInstance()");
    if (options_.reportStartup) {
        QTimer::singleShot(0, [this] {
            std::printf("zendari: window shown %lld ms after start\n",
                        static_cast<long long>(sinceStart_.elapsed()));
            std::fflush(stdout);
        });
    }
    return true;
}

int CZendariApp::Run() {
    if (!options_.screenshotPath.isEmpty()) QTimer::singleShot(0, [this] { TakeScreenshot(); });
    const int loopStatus = QApplication::exec();
    return exitStatus_ != 0 ? exitStatus_ : loopStatus;
}

std::unique_ptr<QDialog> CZendariApp::DialogToPicture() {
    switch (options_.dialog) {
        case ScreenshotDialog::preferences:
            return std::make_unique<CPreferencesDialog>(*services_, settings_, frame_->Messenger(),
                                                        frame_.get());
        case ScreenshotDialog::about:
            return std::make_unique<CAboutDialog>(frame_->Messenger(), frame_.get());
        case ScreenshotDialog::projectInfo:
            return fileCommands_->Projects().InfoDialog();
        case ScreenshotDialog::controllerAssignment:
            return fileCommands_->AssignmentDialog();
        case ScreenshotDialog::saveProgram:
            return fileCommands_->Projects().SaveProgramDialog();
        case ScreenshotDialog::savePreset:
            return SavePresetDialog(*frame_, frame_->View(), instrument_.files->effectBank,
                                    EffectKind::reverb);
        case ScreenshotDialog::none:
            break;
    }
    return nullptr;
}

void CZendariApp::TakeScreenshot() {
    std::unique_ptr<QDialog> dialog = DialogToPicture();
    if (dialog) dialog->show();
    QCoreApplication::processEvents();
    const QPixmap picture = dialog ? dialog->grab() : frame_->grab();
    if (!picture.save(options_.screenshotPath, "PNG")) {
        std::fprintf(stderr, "zendari: cannot write the screenshot \"%s\"\n",
                     options_.screenshotPath.toLocal8Bit().constData());
        exitStatus_ = 1;
    }
    dialog.reset();
    frame_->close();
}

void CZendariApp::TellAtExit(const UserMessage& m) {
    if (observer_) {
        observer_(m);
        return;
    }
    std::fprintf(stderr, "zendari: %s: %s (%s)\n", m.caption.toLocal8Bit().constData(),
                 m.text.toLocal8Bit().constData(), m.detail.toLocal8Bit().constData());
    // An editor ends with its host, which no dialog may hold up.
    if (options_.editorSocket >= 0) return;
    QMessageBox box(QMessageBox::Critical, m.caption, m.text, QMessageBox::Ok);
    box.setInformativeText(m.detail);
    box.exec();
}

void CZendariApp::ExitInstance() {
    if (frame_) {
        frame_->StopLiveServices();
        settings_.recentProjects = frame_->RecentProjects();
        settings_.keyboardShown = !frame_->View().KeyboardStrip().isHidden();
    }
    if (const std::string error = CloseInstrumentFiles(instrument_); !error.empty())
        TellAtExit({QStringLiteral("Controller map error"),
                    QStringLiteral("The MIDI controller assignments could not be saved."),
                    QString::fromStdString(error), MessageIcon::error});
    editorLink_.reset();
    if (services_) TakeSettingsFromModules(settings_, *services_);
    // An editor's settings are the desktop program's: it only reads them.
    if (options_.editorSocket < 0) WriteUserSettings();
}

}  // namespace zendari
