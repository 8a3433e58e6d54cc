// The application: brings the synthesizer up in order (settings, engine,
// window and view, shown window titled "New project - Zendari") and writes
// the settings back at exit. With --screenshot it shows the chosen tab, saves
// a picture of the main window and quits the normal way. The audio output,
// MIDI devices, data folder and project loading join the start-up later.
// User-interface thread.
#pragma once

#include <QElapsedTimer>
#include <memory>

#include "AppSettings.h"
#include "CommandLine.h"

class QSplashScreen;

namespace zendari {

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
    // Writes the settings.
    void ExitInstance();

    AppSettings& Settings() { return settings_; }
    CMainFrame& MainFrame() const { return *frame_; }
    SoundData& Data() const { return *data_; }

private:
    void ShowSplash();
    void TakeScreenshot();

    CommandLineOptions options_;
    QElapsedTimer sinceStart_;
    AppSettings settings_;
    std::unique_ptr<QSplashScreen> splash_;
    std::unique_ptr<EngineTables> tables_;
    std::unique_ptr<Synth> synth_;
    std::unique_ptr<SoundData> data_;
    std::unique_ptr<CMainFrame> frame_;
    int exitStatus_ = 0;
};

}  // namespace zendari
