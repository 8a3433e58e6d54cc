// The menu table. An item's prompt holds the status-bar text before the line
// break and the tooltip after it.
#include "MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <initializer_list>

namespace zendari {

// The ids are those of the "Random pattern" submenu in menuRows, written as plain numbers in both
// tables, so a change to one must be made in the other. Read as bits, the 7 of "Steps && Controls"
// includes the 1 of "Steps", and the 255 of "All parameters" includes each of the other values.
const RandomPatternCommand randomPatternCommands[7] = {
    {33145, 1}, {33109, 7}, {33110, 8}, {33146, 64}, {33147, 16}, {33111, 128}, {33148, 255}};

// ConnectLiveCommands connects one handler for each entry, while the "Samplerate" submenu in
// menuRows lists the same four ids separately. A further rate needs an entry in both and a larger
// array bound.
const SampleRateCommand sampleRateCommands[4] = {{command::rate48000, 48000},
                                                 {command::rate44100, 44100},
                                                 {command::rate32000, 32000},
                                                 {command::rate22050, 22050}};

namespace {

// The markers share the `command` field with real command ids, so zero and these negative values
// must not be used as ids. FillMenu tests for them before it makes an action.
constexpr int separator = 0;
// The row's text becomes the submenu's title, and the rows after it go into that submenu until
// subMenuEnd. Submenus do not nest, because FillMenu remembers no outer level to return to.
constexpr int subMenuBegin = -1;
constexpr int subMenuEnd = -2;
// One such row expands to all twelve, made by AddPartItems, since their ids, texts and keys differ
// only by the part number.
constexpr int partItems = -3;  // the twelve "Select part" items

// For a marker row only subMenuBegin reads another field, its text. In a command row `keys` and
// `prompt` may be null, but `text` is needed.
struct Item {
    int command;
    // "&" marks the menu letter and "&&" shows a real ampersand. What follows a tab is only
    // displayed in the shortcut column; the working shortcut comes from `keys`, so the two must be
    // kept in agreement.
    const char* text;
    // Several shortcuts are separated by "; ", the first being the primary one: "Ctrl+Shift+Z;
    // Ctrl+Y" lets either combination redo.
    const char* keys;
    const char* prompt;
};

// An initializer_list does not own its items. They last here because menuRows is initialised at
// namespace scope, which gives the arrays behind the lists static lifetime; a row filled by later
// assignment from a braced list would be left dangling.
struct MenuRow {
    const char* title;
    std::initializer_list<Item> items;
};

// The order of the rows is the order in the menu bar. The first eight must also match the `named`
// array in BuildMainMenu, which pairs menus with fields by position alone, so a menu inserted or
// moved here needs the same change there.
const MenuRow menuRows[] = {
    {"&Project",
     {
         {command::newProject, "&New\tCtrl+N", "Ctrl+N", "Create a new project\nNew project"},
         {command::openProject, "&Open...\tCtrl+O", "Ctrl+O",
          "Open an existing project\nOpen project"},
         {command::projectInfo, "&Info...\tCtrl+I", "Ctrl+I",
          "Show the project's title, web address and notes\nProject information"},
         {command::saveProject, "&Save\tCtrl+S", "Ctrl+S", "Save the project\nSave project"},
         {command::saveProjectAs, "Save &As...", nullptr,
          "Save the project under a new name\nSave project as"},
         {separator, nullptr, nullptr, nullptr},
         {command::recentProjects, "Recent projects", nullptr,
          "Open a recently used project\nRecent project"},
         {separator, nullptr, nullptr, nullptr},
         {command::exitApp, "E&xit", "Ctrl+Q; Alt+F5", "Quit Zendari\nExit"},
     }},
    {"&Edit",
     {
         {command::undo, "&Undo\tCtrl+Z", "Ctrl+Z", "Undo the last edit\nUndo"},
         {command::redo, "&Redo\tCtrl+Shift+Z", "Ctrl+Shift+Z; Ctrl+Y",
          "Redo the edit undone last\nRedo"},
     }},
    {"&View",
     {
         {command::showKeyboard, "&Keyboard", nullptr,
          "Show the keyboard below the pages, to play the part being edited\nKeyboard"},
     }},
    {"P&art",
     {
         {command::saveProgramAs, "Save program &as...", nullptr,
          "Store the selected part's program in a bank\nSave program as"},
         {separator, nullptr, nullptr, nullptr},
         {partItems, nullptr, nullptr, nullptr},
     }},
    {"&Sequencer",
     {
         {command::copyPattern, "&Copy pattern\tCtrl+C", "Ctrl+C",
          "Copy the pattern of all parts, all measures\nCopy pattern"},
         {command::copyPart, "Copy par&t\tCtrl+T", "Ctrl+T",
          "Copy the selected part's pattern, all measures\nCopy part"},
         {command::copyPatternMeasure, "Copy pattern mea&sure\tCtrl+U", "Ctrl+U",
          "Copy the selected measure of all parts\nCopy pattern measure"},
         {command::copyPartMeasure, "Copy part &measure\tCtrl+M", "Ctrl+M",
          "Copy the selected measure of the selected part\nCopy part measure"},
         {command::paste, "&Paste\tCtrl+V", "Ctrl+V", "Paste what was copied\nPaste"},
         {separator, nullptr, nullptr, nullptr},
         {command::clearPattern, "Clear patter&n", nullptr,
          "Clear all parts, all measures\nClear pattern"},
         {command::clearPart, "Cl&ear part", nullptr,
          "Clear the selected part, all measures\nClear part"},
         {command::clearPatternMeasure, "Clear p&attern measure", nullptr,
          "Clear the selected measure of all parts\nClear pattern measure"},
         {command::clearPartMeasure, "Clear part meas&ure", nullptr,
          "Clear the selected measure of the selected part\nClear part measure"},
         {separator, nullptr, nullptr, nullptr},
         {command::shiftLeft, "Shift pattern &left\tCtrl+L", "Ctrl+L",
          "Shift the pattern one step left\nShift left"},
         {command::shiftRight, "Shift pattern &right\tCtrl+R", "Ctrl+R",
          "Shift the pattern one step right\nShift right"},
         {separator, nullptr, nullptr, nullptr},
         {subMenuBegin, "&Random pattern", nullptr, nullptr},
         {33145, "Steps", nullptr, "Randomise the steps\nRandom steps"},
         {33109, "Steps && Controls", nullptr,
          "Randomise the steps and the controls\nRandom steps and controls"},
         {33110, "Rhythm", nullptr, "Randomise the rhythm\nRandom rhythm"},
         {33146, "Mute", nullptr, "Randomise the mute switches\nRandom mute"},
         {33147, "Gate times", nullptr, "Randomise the gate times\nRandom gate times"},
         {33111, "Arpeggio keys", nullptr, "Randomise the arpeggio keys\nRandom arpeggio keys"},
         {33148, "All parameters", nullptr, "Randomise every step setting\nRandom pattern"},
         {subMenuEnd, nullptr, nullptr, nullptr},
         {separator, nullptr, nullptr, nullptr},
         {command::startSequencer, "Start se&quencer", nullptr,
          "Play the pattern of every part from its start\nStart sequencer"},
         {command::stopSequencer, "St&op sequencer", nullptr,
          "Stop the sequencer and its notes\nStop sequencer"},
         {command::startSong, "Start son&g", nullptr, "Play the song from its start\nStart song"},
         {command::stopSong, "Stop song", nullptr, "Stop the song\nStop song"},
     }},
    {"&Wavefile",
     {
         {command::recordWave, "&Record to wavefile...", nullptr,
          "Record the output to a wave file\nRecord"},
         {command::stopRecording, "&Stop recording", nullptr,
          "Stop recording and close the wave file\nStop recording"},
     }},
    {"&MIDI",
     {
         {command::panic, "&Panic\tAlt+F12", "Alt+F12",
          "MIDI Panic switch : all notes off\nPanic: every sounding note of every part stops at "
          "once (Alt+F12)"},
         {separator, nullptr, nullptr, nullptr},
         {command::internalSync, "&Internal sync", nullptr,
          "Play from the internal clock\nInternal sync"},
         {command::externalSync, "External &sync", nullptr, "Follow the MIDI clock\nExternal sync"},
         {command::externalSyncSong, "&External sync song", nullptr,
          "Play the song from the MIDI clock\nExternal sync song"},
         {command::externalSyncPattern, "External sync &pattern", nullptr,
          "Play the pattern from the MIDI clock\nExternal sync pattern"},
         {separator, nullptr, nullptr, nullptr},
         {command::controllerAssignment, "Controller assignment...", nullptr,
          "List the learned MIDI controllers\nController assignment"},
     }},
    {"&System",
     {
         {command::preferences, "&Preferences...", nullptr,
          "Choose the audio and MIDI devices\nPreferences"},
         {subMenuBegin, "Samplerate", nullptr, nullptr},
         {command::rate48000, "48000 Hz [ DAT ]", nullptr, "Render at 48000 Hz\n48000 Hz"},
         {command::rate44100, "44100 Hz [ CD ]", nullptr, "Render at 44100 Hz\n44100 Hz"},
         {command::rate32000, "32000 Hz", nullptr, "Render at 32000 Hz\n32000 Hz"},
         {command::rate22050, "22050 Hz", nullptr, "Render at 22050 Hz\n22050 Hz"},
         {subMenuEnd, nullptr, nullptr, nullptr},
     }},
    {"&Help",
     {
         {command::helpTopics, "&Help topics", nullptr, "Open the manual\nHelp topics"},
         {command::helpIndex, "&Index", nullptr, "Open the manual's index\nHelp index"},
         {command::contextHelp, "&Context help", "Shift+F1",
          "Click a control to learn what it does\nContext help"},
         {separator, nullptr, nullptr, nullptr},
         {command::webPage, "Zendari on the Web", nullptr,
          "Open Zendari's web page\nZendari on the Web"},
         {separator, nullptr, nullptr, nullptr},
         {command::about, "A&bout Zendari...", nullptr,
          "Show the program's version\nAbout Zendari"},
     }},
};

// The action belongs to `owner`, not to a menu: QMenu::addAction does not take ownership of an
// existing action, so removing it from a menu does not delete it.
QAction* MakeAction(QObject& owner, int id, const QString& text, const char* keys,
                    const char* prompt) {
    auto* action = new QAction(text, &owner);
    // The id is stored twice, as a name to find the action by, such as "cmd33145", and as data to
    // read back from the action.
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    action->setData(id);
    if (keys) action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(keys)));
    if (prompt) {
        const QString both = QString::fromUtf8(prompt);
        // For "Undo the last edit\nUndo" the break is at 18: the first 18 characters become the
        // status text, and the rest from 19, "Undo", the tooltip. Without a break indexOf gives -1
        // and both get the whole prompt.
        const qsizetype cut = both.indexOf(QLatin1Char('\n'));
        action->setStatusTip(cut < 0 ? both : both.left(cut));
        action->setToolTip(cut < 0 ? both : both.mid(cut + 1));
    }
    return action;
}

// Parts count from 0 in the code and from 1 on screen. The id comes from command::selectPart,
// which must hold at least twelve entries.
void AddPartItems(QMenu& menu, QObject& owner, MainMenu& built) {
    for (int part = 0; part < 12; ++part) {
        const int id = command::selectPart[part];
        // One arg() replaces both places: part index 2 gives "Select part &3" with Ctrl+F3. From
        // part 10 on the menu letter is the first digit, "1", which those items share with part 1.
        const QString text = QStringLiteral("Select part &%1\tCtrl+F%1").arg(part + 1);
        // These byte arrays are named variables so that the pointers from constData() stay valid
        // during the MakeAction call, which copies the characters into QStrings.
        const QByteArray keys = QStringLiteral("Ctrl+F%1").arg(part + 1).toLatin1();
        const QByteArray prompt =
            QStringLiteral("Edit part %1\nSelect part %1").arg(part + 1).toLatin1();
        QAction* action = MakeAction(owner, id, text, keys.constData(), prompt.constData());
        menu.addAction(action);
        built.actions.insert(id, action);
    }
}

// `target` is the menu now being filled: the top menu at first, a submenu between its begin and
// end rows. Each command's action goes both into that menu and into `built.actions` under its id.
QMenu* FillMenu(QMenu& menu, const MenuRow& row, QObject& owner, MainMenu& built) {
    QMenu* target = &menu;
    for (const Item& item : row.items) {
        if (item.command == separator) {
            target->addSeparator();
        } else if (item.command == subMenuBegin) {
            // Added to `menu`, not to `target`, so a submenu hangs directly below the top menu.
            target = menu.addMenu(QString::fromUtf8(item.text));
        } else if (item.command == subMenuEnd) {
            target = &menu;
        } else if (item.command == partItems) {
            AddPartItems(*target, owner, built);
        } else {
            QAction* action = MakeAction(owner, item.command, QString::fromUtf8(item.text),
                                         item.keys, item.prompt);
            target->addAction(action);
            built.actions.insert(item.command, action);
        }
    }
    return &menu;
}

}  // namespace

MainMenu BuildMainMenu(QMenuBar& bar, QObject& owner) {
    MainMenu built;
    // Addresses of the result's fields, in the order of menuRows, so that the loop can fill them
    // by index.
    QMenu** named[] = {&built.projectMenu, &built.editMenu,      &built.viewMenu,
                       &built.partMenu,    &built.sequencerMenu, &built.wavefileMenu,
                       &built.midiMenu,    &built.systemMenu};
    int i = 0;
    for (const MenuRow& row : menuRows) {
        QMenu* menu = bar.addMenu(QString::fromUtf8(row.title));
        FillMenu(*menu, row, owner, built);
        // Guards the rows beyond the named fields: System at index 7 is the last one kept, and
        // Help at index 8 gets its menu in the bar but no field.
        if (i < int(std::size(named))) *named[i] = menu;
        ++i;
    }
    // F1: help for what has the focus; not on a menu.
    QAction* help = MakeAction(owner, command::helpHere, QStringLiteral("Help"), "F1",
                               "Help for the current context\nHelp");
    // With no menu holding it, the action can be found only through this entry or its object name,
    // and its F1 works only once it is added to a widget.
    built.actions.insert(command::helpHere, help);
    return built;
}

// Gives only the text; putting it on the action is up to the caller. Part index 2 gives "&3 aktiv"
// when selected and "&3" otherwise, both with Ctrl+F3 in the shortcut column, without the "Select
// part" that AddPartItems writes.
QString PartItemText(int part, bool selected) {
    return selected ? QStringLiteral("&%1 aktiv\tCtrl+F%1").arg(part + 1)
                    : QStringLiteral("&%1\tCtrl+F%1").arg(part + 1);
}

}  // namespace zendari
