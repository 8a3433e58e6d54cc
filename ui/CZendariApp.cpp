// Start-up, screenshot and exit.
#include "CZendariApp.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "CMainFrame.h"
#include "CZendariView.h"
#include "DialogColours.h"
#include "EngineSetup.h"
#include "SoundData.h"
#include "StoredInstrument.h"
#include "Synth.h"

namespace zendari {

namespace {

// Builds the program's objects, runs the event loop and saves the settings. InitInstance has to
// come before Run and MainFrame, since they use the window it creates. Each construction step
// feeds the next: the tables go into the synthesizer, that into the sound data, and that into the
// window. ExitInstance reads the recent projects from the window, so it belongs before this object
// is destroyed.
constexpr int splashSide = 256;

// Start-up and exit both open the store here, so they read and write the same place.
QSettings OpenSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                     SettingsApplication());
}

// A settings file that cannot be parsed is copied aside before the exit
// writes over it, and the user is told; its values take their defaults.
void KeepUnreadableSettings(const QSettings& store) {
    if (store.status() != QSettings::FormatError) return;
    const QString file = store.fileName();
    const QString kept = file + QStringLiteral(".unreadable");
    // QFile::copy refuses to overwrite, so an older kept copy has to go first; only the latest one
    // remains.
    QFile::remove(kept);
    const bool copied = QFile::copy(file, kept);
    // The temporary behind qPrintable lives until the end of this whole call, so its pointer stays
    // valid while printing.
    std::fprintf(
        stderr, "zendari: the settings file \"%s\" cannot be read; defaults are used%s\n",
        file.toLocal8Bit().constData(),
        copied ? qPrintable(QStringLiteral(" (the file is kept as \"%1\")").arg(kept)) : "");
}

void ReportUnwritableSettings(const QSettings& store) {
    if (store.status() == QSettings::NoError) return;
    std::fprintf(stderr, "zendari: the settings could not be written to \"%s\"\n",
                 store.fileName().toLocal8Bit().constData());
}

MidiPreferences PreferencesFrom(const AppSettings& s) {
    MidiPreferences prefs;
    for (std::size_t i = 0; i < s.midiControllers.size(); ++i)
        prefs.controllerNumbers[i] = s.midiControllers[i];
    prefs.pitchBendRange = s.pitchbendRange;
    return prefs;
}

}  // namespace

CZendariApp::CZendariApp(const CommandLineOptions& options, QElapsedTimer sinceStart)
    : options_(options), sinceStart_(sinceStart) {}

// Defined here because unique_ptr needs the complete types to delete them. Members go in reverse
// order of declaration: window, sound data, synthesizer, then tables, so users go before what they
// use.
CZendariApp::~CZendariApp() = default;

void CZendariApp::ShowSplash() {
    const qreal ratio = qApp->devicePixelRatio();
    // The pixmap is sized in device pixels and drawn in logical ones: at a ratio of 2 it is 512
    // pixels wide, yet the painter still works in 256 units.
    QPixmap picture(QSize(splashSide, splashSide) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(QStringLiteral(":/resources/zendari.svg"))
        .render(&painter, QRectF(0, 0, splashSide, splashSide));
    painter.end();
    splash_ = std::make_unique<QSplashScreen>(picture);
    splash_->show();
}

bool CZendariApp::InitInstance() {
    ApplyDialogColours(*qApp);
    ShowSplash();

    QSettings store = OpenSettings();
    settings_ = ReadSettings(store);
    KeepUnreadableSettings(store);

    tables_ = std::make_unique<EngineTables>();
    synth_ = CreateSynth(*tables_);
    // Again with the user's controller numbers and pitch-bend range (the
    // tables are built by now, so this only resets the store).
    ZDInit(synth_->engine, *tables_, PreferencesFrom(settings_));
    data_ = std::make_unique<SoundData>();
    InitSoundData(*data_, *synth_);

    frame_ = std::make_unique<CMainFrame>(*data_);
    frame_->SetRecentProjects(settings_.recentProjects);
    // Constructing a view stores its pages' default positions into the current part's program, so
    // the stored instrument is applied after the window exists.
    ApplyStoredInstrument(*data_);
    frame_->View().RefreshPartFlags(true);
    if (options_.tab >= 0) frame_->View().SelectTab(options_.tab);
    if (options_.windowSize.isValid()) frame_->resize(options_.windowSize);

    frame_->show();
    // finish waits for the window to be displayed before it closes the splash, so show has to come
    // first.
    splash_->finish(frame_.get());
    frame_->setWindowTitle(QStringLiteral("New project - Zendari"));
    if (options_.reportStartup) {
        // A zero timer fires once the event loop runs, so the time printed includes reaching the
        // loop.
        QTimer::singleShot(0, [this] {
            std::printf("zendari: window shown %lld ms after start\n",
                        static_cast<long long>(sinceStart_.elapsed()));
            std::fflush(stdout);
        });
    }
    return true;
}

int CZendariApp::Run() {
    // Deferred into the event loop because TakeScreenshot closes the window, and a quit requested
    // before exec starts would have no effect.
    if (!options_.screenshotPath.isEmpty()) QTimer::singleShot(0, [this] { TakeScreenshot(); });
    const int loopStatus = QApplication::exec();
    // A failed screenshot's status 1 wins over the loop's own 0.
    return exitStatus_ != 0 ? exitStatus_ : loopStatus;
}

void CZendariApp::TakeScreenshot() {
    QCoreApplication::processEvents();
    const QPixmap picture = frame_->grab();
    if (!picture.save(options_.screenshotPath, "PNG")) {
        std::fprintf(stderr, "zendari: cannot write the screenshot \"%s\"\n",
                     options_.screenshotPath.toLocal8Bit().constData());
        exitStatus_ = 1;
    }
    // Closed after a failed save too, so the run ends either way.
    frame_->close();
}

void CZendariApp::ExitInstance() {
    settings_.recentProjects = frame_ ? frame_->RecentProjects() : settings_.recentProjects;
    QSettings store = OpenSettings();
    WriteSettings(store, settings_);
    ReportUnwritableSettings(store);
}

}  // namespace zendari
