// The program's command line: options after Qt has taken its own, and an
// optional project file to open instead of the template. An unknown option,
// a second project or a malformed value is an error with a clear message.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace zendari {

// What --screenshot pictures besides the main window.
enum class ScreenshotDialog {
    none,
    preferences,
    about,
    projectInfo,           // "Project information"
    controllerAssignment,  // "MIDI controller assignment"
    saveProgram,           // "Save program in ..."
    savePreset,            // "Save preset as ..." (the reverb's)
};

struct CommandLineOptions {
    QString projectPath;     // the project to open at start; empty: the template
    QString dataFolder;      // --data DIR: the data folder instead of the search
    QString screenshotPath;  // --screenshot FILE.png: render the window and quit
    ScreenshotDialog dialog = ScreenshotDialog::none;  // --dialog NAME: that dialog instead
    int tab = -1;                                      // --tab N (0..9): the tab shown at start
    QSize windowSize;            // --size WxH: the window's size instead of 800 x 600
    bool noAudio = false;        // --no-audio: no audio output or MIDI device is opened
    // --plugin-editor FD: the editor of a plug-in instance, talking over the
    // socket FD (no audio or MIDI device, no splash, no settings written).
    int editorSocket = -1;
    unsigned long long parentWindow = 0;  // --parent-window XID: embedded into that X11 window
    bool trace = false;          // -d: the developer trace, into Debug1.txt and Debug2.txt
    bool reportStartup = false;  // --report-startup: print the time to a shown window
    bool help = false;
    bool version = false;
};

struct CommandLineOutcome {
    CommandLineOptions options;
    QString error;  // empty when the line is good
};

// `arguments` without the program name.
CommandLineOutcome ParseCommandLine(const QStringList& arguments);
QString CommandLineUsage();

}  // namespace zendari
