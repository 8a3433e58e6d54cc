// The window's help texts. Controls without a parameter are known by their
// control id (objectName "ctl" + id) or by their kind; their tooltip gives
// the name the user sees.
#include "WindowHelpTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "CKeyboardStrip.h"
#include "CMorphPad.h"
#include "CPartButton.h"
#include "CZendariMeter.h"
#include "PageTables.h"
#include "SequencerButtons.h"
#include "StepGrid.h"

namespace zendari {

namespace {

// Matched against the number PageDialogOf reads from a page's object name. GroupButtonHelp uses it
// to tell a pattern choice for a song entry from the one that every part plays.
constexpr int songDialog = 187;
// Limits the "Part ..." label test in DescribeWindowWidget to the part mixer page, so that a label
// with such a tooltip on another page is not taken for a mixer column.
constexpr int partMixerDialog = 120;
// The song page's "01" .. "12".
constexpr int partMuteIds[] = {1944, 1946, 1947, 1948, 1949, 1950,
                               1951, 1952, 1953, 1954, 1955, 1956};

// One control with a text of its own, found by id. The pointers refer to string literals, so rows
// need no cleanup and the whole table can be constexpr.
struct SpotRow {
    int id;
    const char* name;  // null: the widget's tooltip
    const char* text;
};

// Ids must be unique and not 0: SpotFor returns the first match, and ControlId gives 0 for a
// widget without an id. Texts are read as UTF-8. Adjacent literals join without a gap, so each
// piece has to carry its own space at the break.
constexpr SpotRow spots[] = {
    {34000, nullptr,
     "Chooses the bank of the part being edited: the project bank, kept in the project, or one "
     "of the bank files of the data folder. The program selector beside it then lists that "
     "bank's programs."},
    {34001, nullptr,
     "Chooses the program of the part being edited from the bank on the left; the part plays "
     "it at once and every page shows it."},
    {34002, nullptr,
     "The voice limit and the share of the processor the sound takes, for example \"16v 42%\". "
     "When the machine cannot keep up, the voice limit falls."},
    {1451, nullptr,
     "Sequencer on: when ticked, the part plays its steps while the sequencer runs; switching "
     "it off ends the part's sequencer notes. Kept in the project."},
    {1457, nullptr,
     "Restart with part 1: when ticked, the part starts its pattern again whenever part 1 "
     "completes one, so that patterns of different lengths stay together."},
    {1453, nullptr,
     "Own tempo: when ticked, the part runs at its own share of the common tempo, set in "
     "percent with the tempo slider; when not, it follows the common tempo."},
    {1561, nullptr,
     "Starts the sequencer: every part that has \"Sequencer on\" plays its pattern from the "
     "first step. Also Sequencer > Start sequencer."},
    {1560, nullptr, "Stops the sequencer and the notes it plays. Also Sequencer > Stop sequencer."},
    {1909, nullptr,
     "The song: the patterns it plays in order, with their repeats and the parts muted in "
     "each entry. Select an entry to edit it (the sequencer page then shows its pattern), or a "
     "row to insert after; the first row inserts at the start."},
    {1943, nullptr,
     "How many times the entry plays its pattern (0 and 1 both play it once), for the entry "
     "that \"Insert >>\" adds and \"Edit >>\" writes."},
    {1921, nullptr,
     "\"Insert >>\" inserts the pattern chosen on the left, with its repeats, after the selected "
     "row of the "
     "song (at the start when \"Start of song\" is selected). The song holds up to 255 "
     "entries."},
    {1922, nullptr, "\"<< Delete\" deletes the selected entry from the song."},
    {1945, nullptr,
     "\"Edit >>\" writes the pattern chosen on the left and its repeats into the selected entry; "
     "its part "
     "mutes stay."},
    {1957, nullptr, "Stops the song. Also Sequencer > Stop song."},
    {1958, nullptr,
     "Plays the song from its first entry. Also Sequencer > Start song; with MIDI > External "
     "sync song the MIDI clock starts and stops it."},
    {1632, nullptr,
     "Saves the reverb's present settings as a preset of the effect bank, under a name you "
     "choose."},
    {1663, nullptr,
     "Saves the chorus's present settings as a preset of the effect bank, under a name you "
     "choose."},
};

// The control id of a widget named "ctl" + id, or 0.
int ControlId(const QWidget& widget) {
    const QString name = widget.objectName();
    if (!name.startsWith(QLatin1String("ctl"))) return 0;
    // toInt accepts the rest of the name only as a whole: "ctl1451" gives 1451, while a name with
    // letters after the digits fails and gives 0, like a name without the prefix.
    bool ok = false;
    const int id = name.mid(3).toInt(&ok);
    return ok ? id : 0;
}

// Gives a pointer into the constant table, which the caller neither owns nor needs to copy. Null
// sends DescribeWindowWidget on to its tests by kind.
const SpotRow* SpotFor(const QWidget& widget) {
    const int id = ControlId(widget);
    for (const SpotRow& row : spots)
        if (row.id == id) return &row;
    return nullptr;
}

// The dialog number of the page `widget` lies on, or 0.
int PageDialogOf(const QWidget& widget) {
    // The climb starts at the widget itself, so a page finds its own number as well as those of
    // the controls inside it.
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        // The prefix alone does not end the climb. The 8D page's inner table is named
        // "page181sliders": "181sliders" is no number, so the loop goes on to the parent "page181"
        // and returns 181.
        if (name.startsWith(QLatin1String("page"))) {
            bool ok = false;
            const int dialog = name.mid(4).toInt(&ok);
            if (ok) return dialog;
        }
    }
    return 0;
}

// The reverse of PageTableForTab, by trying each tab in turn. A dialog number that belongs to no
// tab gives -1, which callers must test before using it as an index.
int TabOfDialog(int dialog) {
    for (int tab = 0; tab < tabCount; ++tab)
        if (PageTableForTab(tab).dialog == dialog) return tab;
    return -1;
}

// Turns the text of a menu or action into what the user reads. "Cut && &Paste\tCtrl+V" loses the
// tab and what follows, then becomes "Cut & Paste".
QString Plain(QString menuText) {
    menuText = menuText.section(QLatin1Char('\t'), 0, 0);
    // In Qt menu texts "&&" stands for a real ampersand and a single "&" marks the access key. The
    // pair is parked as the control character 1 while single marks are removed; without this step
    // the real ampersand would vanish too.
    menuText.replace(QLatin1String("&&"), QLatin1String("\x01"));
    menuText.remove(QLatin1Char('&'));
    menuText.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return menuText;
}

// Shared by nearly all branches here. Where `name` comes from a tooltip, a widget without one
// yields an empty name, which callers take as no help, whatever the lines say.
ControlHelp Help(const QString& name, std::initializer_list<QString> lines) {
    return {name, QStringList(lines)};
}

// Puts the help together from the action's own texts, so a toolbar button needs no entry in this
// file: the tooltip as name, the status tip as first line, then the menu place and key if there is
// a menu.
ControlHelp CommandHelp(const QAction& action) {
    ControlHelp help{action.toolTip(), {}};
    // The full stop is added here, so status tips are to be written without one.
    if (!action.statusTip().isEmpty()) help.lines << action.statusTip() + QLatin1Char('.');
    // An action knows the widgets it was added to, the toolbar among them. Only menus are of
    // interest, and the loop stops at the first, so an action in several menus names one place.
    for (QObject* owner : action.associatedObjects()) {
        if (const auto* menu = qobject_cast<const QMenu*>(owner)) {
            QString where = QStringLiteral("Also in the menu %1 > %2")
                                .arg(Plain(menu->title()), Plain(action.text()));
            if (!action.shortcut().isEmpty())
                where += QStringLiteral(", key %1")
                             .arg(action.shortcut().toString(QKeySequence::NativeText));
            help.lines << where + QLatin1Char('.');
            break;
        }
    }
    return help;
}

// `title` must already have gone through Plain: the comparison is exact and includes case, so
// "&Project" would not match "Project". A menu that is renamed needs its row here renamed too; a
// title without a row gives an empty string.
QString MenuSummary(const QString& title) {
    const struct {
        const char* title;
        const char* text;
    } menus[] = {
        {"Project",
         "New, open and save projects (the whole instrument), the project's "
         "information, the recent projects, and Exit (Ctrl+Q). Before unsaved changes "
         "would be lost, Zendari asks whether to save them."},
        {"Edit",
         "Undo (Ctrl+Z) and redo (Ctrl+Shift+Z or Ctrl+Y) of parameter edits, program "
         "changes, pattern and song edits and part mixer changes."},
        {"View", "Show or hide the keyboard below the pages."},
        {"Part",
         "Save the edited part's program into a bank, and choose the part to edit "
         "(Ctrl+F1 to Ctrl+F12)."},
        {"Sequencer",
         "Copy, paste, clear, shift and randomise patterns, and start and stop the "
         "sequencer and the song."},
        {"Wavefile", "Record what Zendari plays into a WAV file, and stop the recording."},
        {"MIDI",
         "Panic (all notes off), the sync modes for an external MIDI clock, and the list "
         "of learned MIDI controllers."},
        {"System",
         "The preferences (audio output, MIDI devices, controllers) and the sample "
         "rate."},
        {"Help", "The manual, its index, context help, Zendari's web page and the about box."},
    };
    for (const auto& m : menus)
        if (title == QLatin1String(m.title)) return QString::fromUtf8(m.text);
    return {};
}

ControlHelp GroupButtonHelp(const QAbstractButton& button, const CZendariGroupButtons& row) {
    // Indexed by the row's Row(): 0 is the group, 1 the bank, 2 the pattern, 3 the measure. The
    // clamp below keeps any other value inside the array, so 5 reads as the measure.
    static const char* const what[] = {"pattern group (1 to 4)", "pattern bank (A to H)",
                                       "pattern (1 to 8)", "measure (1 to 4)"};
    const QString choice = QString::fromLatin1(what[std::clamp(row.Row(), 0, 3)]);
    // The same kind of button row serves two purposes. On the song page it picks the pattern for
    // an entry; elsewhere it picks what all parts play and edit.
    if (PageDialogOf(row) == songDialog)
        return Help(button.toolTip(),
                    {QStringLiteral("Chooses the %1 of the song entry that \"Insert >>\" adds "
                                    "and \"Edit >>\" writes.")
                         .arg(choice)});
    return Help(button.toolTip(),
                {QStringLiteral("Chooses the %1 that every part plays and edits; the steps "
                                "above show it. Kept in the project.")
                     .arg(choice)});
}

// Recognises the widgets of the step grid by class, or by parent for the plain tool buttons. Any
// other widget gets a default ControlHelp, whose empty name tells the caller to go on with its
// tests.
ControlHelp StepWidgetHelp(QWidget& widget) {
    if (auto* lamp = dynamic_cast<CZendariStepButton*>(&widget)) {
        // Both kinds of lamp share one class, so the start of the tooltip decides between note
        // steps and control lane steps. Rewording that tooltip would change the help chosen here.
        const bool notes = lamp->toolTip().startsWith(QLatin1String("Note"));
        return Help(
            lamp->toolTip(),
            {notes
                 ? QStringLiteral("Press it to end the pattern's notes at this step (steps beyond "
                                  "it turn dark). It lights while the sequencer plays its step.")
                 : QStringLiteral("Press it to make the control lanes A and B loop at this step; "
                                  "they may run shorter or longer than the notes."),
             QStringLiteral("A setting of the pattern being edited, kept in the "
                            "project.")});
    }
    if (auto* gate = dynamic_cast<CZendariGateButton*>(&widget))
        return Help(gate->toolTip(),
                    {QStringLiteral("How long the step's note holds within the step: each press "
                                    "goes on from 25 to 50, 75 and 100 %, then back to 25. At "
                                    "100 % the next step follows legato."),
                     QStringLiteral("A setting of the pattern being edited, kept in the "
                                    "project.")});
    // The step flags are ordinary tool buttons with no class to cast to. Being checkable and a
    // direct child of the CStepGrid identifies them; an extra container between the two would hide
    // them from this test.
    auto* flag = qobject_cast<QToolButton*>(&widget);
    if (flag && flag->isCheckable() && dynamic_cast<CStepGrid*>(flag->parentWidget())) {
        // The button's visible text tells the two flags apart: "Skip" drops the step's time, and
        // any other checkable button of the grid is described as a silent step.
        const bool skip = flag->text() == QLatin1String("Skip");
        return Help(flag->toolTip(),
                    {skip ? QStringLiteral("When on, the sequencer leaves the step out: it takes "
                                           "no time at all.")
                          : QStringLiteral("When on, the step keeps its time but plays no note."),
                     QStringLiteral("A setting of the pattern being edited, kept in the "
                                    "project.")});
    }
    return {};
}

}  // namespace

QString PageSummary(int tab) {
    // The position is the tab number, so the order must follow the tabs: 0 is the 8D page, 9 the
    // part mixer. A new tab needs its text at the same place, since an array left short would be
    // filled with null pointers.
    static const char* const summaries[tabCount] = {
        "The 8D page moves many sound parameters at once: each quadrant of the pad moves one "
        "pair of axes, and the parameters assigned to an axis follow it.",
        "The oscillator page: the three oscillators with their waves, pitch, wave modulation and "
        "FM, the master pitch and portamento, and modulation slots 1 to 5.",
        "The wave mixer page: the MultiOsc, the ring modulator, the wave shaper, the five-input "
        "mixer and modulation slots 6 to 10.",
        "The formant page: the three-band formant filter, Filter 2 and modulation slots 11 to "
        "15.",
        "The filter/amp page: the waveguide (WaveDelay), Filter 1, the amplifier and modulation "
        "slots 16 to 20.",
        "The EG/LFO page: the four envelope generators and the four LFOs.",
        "The effect page: the global reverb and chorus, and the part's overdrive, echo and "
        "modulation effect.",
        "The sequencer page: the 16 steps of the measure being edited, the pattern choice, the "
        "tempo and key function, and the sequencer's start and stop.",
        "The song page: the list of patterns the song plays, the entry to insert, and the song's "
        "start and stop.",
        "The part mixer page: level, panning, effect sends, mute, solo, voices and MIDI channel of "
        "the twelve parts, and the master section.",
    };
    // Also covers the -1 that tab lookups give for no tab; the result is then an empty string.
    if (tab < 0 || tab >= tabCount) return {};
    return QString::fromUtf8(summaries[tab]);
}

// The first matching test wins, so the order matters: single controls by id come first, then kinds
// of widget, and the page as a whole last. `at` counts only for the tab bar and the menu bar,
// where one widget holds several items.
ControlHelp DescribeWindowWidget(QWidget& widget, QPoint at) {
    if (const SpotRow* row = SpotFor(widget))
        return Help(row->name ? QString::fromUtf8(row->name) : widget.toolTip(),
                    {QString::fromUtf8(row->text)});
    if (auto* tabs = qobject_cast<QTabBar*>(&widget)) {
        const int tab = tabs->tabAt(at);
        // The bar's empty stretch beside the tabs gives -1; the empty result passes the question
        // to the parent.
        if (tab < 0) return {};
        // The bar's index is used directly as page number, so its tabs must stand in the order of
        // the summaries.
        return Help(QStringLiteral("%1 tab").arg(tabs->tabText(tab)),
                    {PageSummary(tab), QStringLiteral("Click the tab to show the page; F1 opens "
                                                      "the page's part of the manual.")});
    }
    // Asks for both a default action and a toolbar as parent. Tool buttons that lack either, such
    // as the step flags, fall through to the tests below.
    if (auto* button = qobject_cast<QToolButton*>(&widget);
        button && button->defaultAction() && qobject_cast<QToolBar*>(button->parentWidget()))
        return CommandHelp(*button->defaultAction());
    if (auto* bar = qobject_cast<QMenuBar*>(&widget)) {
        const QAction* item = bar->actionAt(at);
        if (!item) return Help(QStringLiteral("Menu bar"), {QStringLiteral("The menus.")});
        // The same cleaned text serves as name and as key for MenuSummary; with the access key
        // mark left in, the lookup would fail.
        return Help(QStringLiteral("%1 menu").arg(Plain(item->text())),
                    {MenuSummary(Plain(item->text()))});
    }
    if (auto* part = dynamic_cast<CPartButton*>(&widget))
        return Help(part->toolTip(),
                    {QStringLiteral("Makes this part the part being edited: the pages show its "
                                    "program and pattern. The button lights while MIDI arrives "
                                    "on the part's channel. Also the Part menu and Ctrl+F1 to "
                                    "Ctrl+F12.")});
    // Asks the direct parent, because the button alone does not show which choice it belongs to;
    // the row does. A widget without a parent gives null here and moves on.
    if (auto* row = dynamic_cast<CZendariGroupButtons*>(widget.parentWidget())) {
        if (auto* button = qobject_cast<QAbstractButton*>(&widget))
            return GroupButtonHelp(*button, *row);
    }
    if (ControlHelp step = StepWidgetHelp(widget); !step.name.isEmpty()) return step;
    if (widget.objectName() == QLatin1String("sequencerPosition"))
        return Help(widget.toolTip(),
                    {QStringLiteral("Bar, beat and tick the part being edited has played since "
                                    "the sequencer started (96 ticks to a beat).")});
    // Twelve ids share one text, so they are kept apart from the spots table. A widget without an
    // id counts as 0, which is not in the list.
    if (std::find(std::begin(partMuteIds), std::end(partMuteIds), ControlId(widget)) !=
        std::end(partMuteIds))
        return Help(widget.toolTip(),
                    {QStringLiteral("Mutes or plays this part in the selected song entry; an X "
                                    "in the song list marks a muted part.")});
    if (qobject_cast<QLabel*>(&widget) && PageDialogOf(widget) == partMixerDialog &&
        widget.toolTip().startsWith(QLatin1String("Part ")))
        return Help(widget.toolTip(),
                    {QStringLiteral("The column of this part: its MIDI channel, voices, effect "
                                    "sends, panning, level, mute and solo. A column always "
                                    "belongs to its own part, whichever part is being edited, "
                                    "and is kept in the project.")});
    // Looks upwards, unlike most tests here, so that the keys and buttons inside the strip share
    // its help. The name is the child's own tooltip if it has one, otherwise the strip's.
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        if (!dynamic_cast<const CKeyboardStrip*>(w)) continue;
        return Help(widget.toolTip().isEmpty() ? w->toolTip() : widget.toolTip(),
                    {QStringLiteral("Plays the part being edited, on its MIDI channel, with the "
                                    "velocity set beside the keys: click a key, or click the "
                                    "keyboard and play the computer keys, Z to / from the "
                                    "marked C and Q to ] an octave higher. Oct - and Oct + "
                                    "(or Left and Right) move the octave. View > Keyboard "
                                    "hides it.")});
    }
    // The pad does have a control id, but no row in the spots table, so it arrives here and is
    // known by its class. Its name is fixed and does not depend on a tooltip.
    if (dynamic_cast<CMorphPad*>(&widget))
        return Help(QStringLiteral("8D pad"),
                    {QStringLiteral("Drag in a quadrant to move its pair of axes (quadrant 1 at "
                                    "the top moves 1 X and 1 Y, then 2 at the right, 3 at the "
                                    "bottom, 4 at the left); hold Ctrl to move all four pairs "
                                    "at once; the right button sets every axis to the middle."),
                     QStringLiteral("The axes glide there at the morph speed, and every "
                                    "parameter assigned to an axis follows. To assign one, "
                                    "right-click a sound parameter's control on any page and "
                                    "use its \"8D Morph\" menus.")});
    if (dynamic_cast<CZendariMeter*>(&widget))
        return Help(QStringLiteral("Level meter"),
                    {QStringLiteral("Shows the peak level of the signal beside it; the top "
                                    "segments warn that it is close to overload.")});
    if (qobject_cast<QStatusBar*>(&widget))
        return Help(QStringLiteral("Status bar"),
                    {QStringLiteral("Tells what the command or control under the pointer does, "
                                    "and short news such as a missing MIDI device.")});
    // PageDialogOf would find a page for nearly every control on it, so the name test keeps this
    // answer to the page widget and inner tables such as "page181sliders". A control not
    // recognised above gets the empty result below instead, and the caller moves up to its parent.
    if (const int tab = TabOfDialog(PageDialogOf(widget));
        tab >= 0 && widget.objectName().startsWith(QLatin1String("page")))
        return Help(QStringLiteral("%1 page").arg(QString::fromUtf8(PageTableForTab(tab).title)),
                    {PageSummary(tab),
                     QStringLiteral("Click one of its controls for its help; F1 opens this "
                                    "page's part of the manual.")});
    return {};
}

ControlHelp MainWindowHelp() {
    // The name is never empty, so this can end a search that found nothing on the way up. The text
    // counts ten pages and has to change along with the number of tabs.
    return Help(QStringLiteral("Zendari"),
                {QStringLiteral("The main window: the menus, the toolbar with the bank and "
                                "program selectors and the part buttons, and the ten pages. "
                                "Click a control in context help to learn what it does; F1 "
                                "opens the manual.")});
}

}  // namespace zendari
