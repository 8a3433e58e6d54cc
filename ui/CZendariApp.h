// The application: brings the synthesizer up in order (developer trace and
// splash, settings, engine, window and view with the monitor thread, output
// path and MIDI devices, shown window titled "New project - Zendari") and
// writes the settings back at exit, after the window has stopped the
// recording, audio, MIDI and the monitor. With --screenshot it shows the
// chosen tab (or dialog), saves a picture and quits the normal way. The data
// folder and project loading join the start-up later. User-interface thread.
#pragma once

#include <QElapsedTimer>
#include <memory>

#include "AppSettings.h"
#include "CommandLine.h"
#include "UserMessages.h"

class QSplashScreen;

namespace zendari {

struct AppServices;
struct DebugTrace;
struct EngineTables;
struct Synth;
struct SoundData;
class CMainFrame;

class CZendariApp {
public:
    // `sinceStart` runs from the start of main, for --report-startup.
    CZendariApp(const CommandLineOptions& options, QElapsedTimer sinceStart);
    ~CZendariApp();
    CZendariApp(const CZendariApp&) = delete;
    CZendariApp& operator=(const CZendariApp&) = delete;

    // The start-up sequence; false ends the process.
    bool InitInstance();
    // The event loop until the main window closes; the exit status.
    int Run();
    // Stops what the window runs (if it is still open), then writes the
    // settings.
    void ExitInstance();

    // Messages for the user go to `observer` instead of message boxes; set
    // before InitInstance to see the start-up's messages too.
    void SetMessageObserver(UserMessenger::Observer observer);

    AppSettings& Settings() { return settings_; }
    CMainFrame& MainFrame() const { return *frame_; }
    SoundData& Data() const { return *data_; }
    AppServices& Services() const { return *services_; }

private:
    void ShowSplash();
    void ReadUserSettings();
    void InitEngine();
    void CreateMainFrame();
    void TakeScreenshot();

    CommandLineOptions options_;
    QElapsedTimer sinceStart_;
    AppSettings settings_;
    UserMessenger::Observer observer_;
    std::unique_ptr<DebugTrace> trace_;
    std::unique_ptr<QSplashScreen> splash_;
    std::unique_ptr<EngineTables> tables_;
    std::unique_ptr<Synth> synth_;
    std::unique_ptr<SoundData> data_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<CMainFrame> frame_;
    int exitStatus_ = 0;
};

}  // namespace zendari
