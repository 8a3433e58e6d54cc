// The menu bar of the main window as data: every command with its text,
// accelerators (several are separated by "; ") and status-bar prompt /
// tooltip, in menu order. Building it
// gives one QAction per command (objectName "cmd" + number), shared with the
// toolbar. User-interface thread.
#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenuBar;
class QMenu;
class QObject;

namespace zendari {

namespace command {
constexpr int newProject = 33162;
constexpr int openProject = 33163;
constexpr int projectInfo = 33122;
constexpr int saveProject = 33164;
constexpr int saveProjectAs = 33165;
constexpr int recentProjects = 57616;
constexpr int exitApp = 57665;
constexpr int undo = 57643;
constexpr int redo = 57644;
constexpr int showKeyboard = 33174;  // "&View" > the on-screen keyboard
constexpr int saveProgramAs = 32790;
constexpr int copyPattern = 33108;
constexpr int copyPart = 33115;
constexpr int copyPatternMeasure = 33120;
constexpr int copyPartMeasure = 33116;
constexpr int paste = 33117;
constexpr int clearPattern = 33112;
constexpr int clearPart = 33118;
constexpr int clearPatternMeasure = 33121;
constexpr int clearPartMeasure = 33119;
constexpr int shiftLeft = 33113;
constexpr int shiftRight = 33114;
// The sequencer's transport, also on the sequencer and song pages.
constexpr int startSequencer = 33170;
constexpr int stopSequencer = 33171;
constexpr int startSong = 33172;
constexpr int stopSong = 33173;
constexpr int recordWave = 33160;
constexpr int stopRecording = 33161;
constexpr int panic = 34004;
constexpr int internalSync = 33157;
constexpr int externalSync = 33166;
constexpr int externalSyncSong = 33159;
constexpr int externalSyncPattern = 33156;
constexpr int controllerAssignment = 33155;
constexpr int preferences = 33150;
constexpr int rate48000 = 33158;
constexpr int rate44100 = 33151;
constexpr int rate32000 = 33152;
constexpr int rate22050 = 33153;
constexpr int helpTopics = 57667;
constexpr int helpIndex = 57666;
constexpr int contextHelp = 57669;
constexpr int webPage = 33154;
constexpr int about = 57664;
constexpr int helpHere = 57670;  // F1
// "Select part 1" .. "Select part 12".
constexpr int selectPart[12] = {32780, 32781, 32782, 32783, 32784, 32785,
                                32786, 32787, 32798, 32801, 32800, 32799};
}  // namespace command

// The random-pattern commands and the masks they randomise with.
struct RandomPatternCommand {
    int command;
    int mask;
};
extern const RandomPatternCommand randomPatternCommands[7];

// The sample-rate commands and their rates.
struct SampleRateCommand {
    int command;
    int rate;
};
extern const SampleRateCommand sampleRateCommands[4];

struct MainMenu {
    QHash<int, QAction*> actions;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* partMenu = nullptr;
    QMenu* sequencerMenu = nullptr;
    QMenu* wavefileMenu = nullptr;
    QMenu* midiMenu = nullptr;
    QMenu* systemMenu = nullptr;
    QMenu* projectMenu = nullptr;
};

// Fills the menu bar; the actions are children of `owner`.
MainMenu BuildMainMenu(QMenuBar& bar, QObject& owner);

// The text of a "Select part" item when its menu is shown.
QString PartItemText(int part, bool selected);

}  // namespace zendari
