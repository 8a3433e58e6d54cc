// The application: brings the synthesizer up in order (developer trace and
// splash, settings, data folder, engine, effect bank and controller map,
// window and view with the monitor thread, program store with the defaults
// of the pages, the project named on the command line or the template,
// output path and MIDI devices, the shown window titled by the project) and
// at exit writes the controller map back if it changed and the settings,
// after the window has stopped the recording, audio, MIDI and the monitor.
// With --screenshot it shows the chosen tab (or dialog), saves a picture and
// quits the normal way. With --plugin-editor it is a plug-in instance's
// editor: no splash, audio or MIDI device, the window embedded into the
// host's and linked to the plug-in (CEditorLink), the settings left as they
// are. User-interface thread.
#pragma once

#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "AppSettings.h"
#include "CommandLine.h"
#include "Instrument.h"
#include "UserMessages.h"

class QDialog;
class QSplashScreen;

namespace zendari {

struct AppServices;
class CEditorLink;
struct DebugTrace;
class CFileCommands;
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
    SoundData& Data() const { return *instrument_.data; }
    AppServices& Services() const { return *services_; }
    InstrumentFiles& Files() const { return *instrument_.files; }
    ProgramStore& Programs() const { return *instrument_.programs; }
    CFileCommands& FileCommands() const { return *fileCommands_; }

private:
    void ShowSplash();
    void ReadUserSettings();
    void WriteUserSettings();
    void InitEngine();
    void OpenFiles();
    void CreateMainFrame();
    void TakeScreenshot();
    std::unique_ptr<QDialog> DialogToPicture();
    // Tells what start-up met, over the shown window.
    void TellStartupMessages();
    // At exit no window is left to open a box on: the message waits for OK.
    void TellAtExit(const UserMessage& message);

    CommandLineOptions options_;
    QElapsedTimer sinceStart_;
    AppSettings settings_;
    QString settingsFile_;
    bool settingsWritable_ = true;  // false: an unreadable file could not be moved aside
    UserMessenger::Observer observer_;
    std::unique_ptr<DebugTrace> trace_;
    std::unique_ptr<QSplashScreen> splash_;
    Instrument instrument_;
    std::unique_ptr<AppServices> services_;
    // Declared before the frame, which goes first at the end.
    std::unique_ptr<CFileCommands> fileCommands_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CEditorLink> editorLink_;  // goes before the frame it watches
    std::vector<UserMessage> fileMessages_;  // what finding and reading the files met
    int exitStatus_ = 0;
};

}  // namespace zendari
