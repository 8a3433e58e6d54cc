// Menu building and the command-to-code tables. The destination menu groups
// its 82 codes in sub-menus by module; each code keeps its command number
// (first + code) wherever it sits.
#include "ContextMenus.h"

#include <QMenu>
#include <array>
#include <initializer_list>

#include "ParameterCatalogue.h"

namespace zendari {

namespace {

// Builds the pop-up menus and turns a chosen item's command number back into what it stands for.
// The Fill functions number each item as its menu's first command plus an offset and store that in
// the action; the Code functions and VoicesCount subtract the first command again. The offset is a
// table position for inputs and voices, and the code itself for sources, destinations, arp keys
// and note times. Destination, source and input ranges each end where the next begins, so raising
// one of those counts would overlap the next menu's commands.
constexpr int sourceCount = 21;
constexpr int destinationCount = 82;
constexpr int inputCount = 17;
constexpr int arpKeyCount = 9;
constexpr int noteTimeCount = 18;
constexpr int noteFormCount = 3;

// The number travels in the action's data, where CommandOf reads it back; the action is returned
// so that callers can still disable it.
QAction* AddItem(QMenu& menu, const QString& text, int command) {
    QAction* action = menu.addAction(text);
    action->setData(command);
    return action;
}

constexpr const char* sourceMenuTexts[sourceCount] = {
    "OFF",          "Keytrack",  "Pitch",     "Velocity",     "Aftertouch",   "EG 1",
    "EG 2",         "EG 3",      "EG 4",      "LFO 1",        "LFO 2",        "LFO 3",
    "LFO 4",        "ModWheel",  "Pitchbend", "Controller A", "Controller B", "Controller C",
    "Controller D", "Control A", "Control B",
};

// Items of "Module input" in menu order, with the input code each stands for.
struct InputItem {
    const char* text;
    int code;
};
// InputCode reads this same table by position, so menu and codes stay in step when rows move.
// inputCount must equal the number of rows, because a spare slot would become an item with a null
// text.
constexpr InputItem inputItems[inputCount] = {
    {"Oscillator 1", 1},
    {"Oscillator 2", 2},
    {"Oscillator 3", 3},
    {"Oscillator 1 subharmonic", 11},
    {"White noise", 4},
    {"Pink noise", 5},
    {"Ringmodulator", 6},
    {"Mixer", 7},
    {"Submix 1-3", 14},
    {"Submix 4-5", 15},
    {"Shaper", 8},
    {"Filter 1", 9},
    {"Filter 2", 13},
    {"Formant filter", 12},
    {"WaveDelay", 10},
    {"(open)", 0},
    {"Multi oscillator", 16},
};

// The destination sub-menus; a group without a title puts its codes on the
// menu itself.
struct DestinationGroup {
    const char* title;
    std::initializer_list<int> codes;
};
// Each code from 0 to 81 appears exactly once across the groups. The order inside a group affects
// only the display: Filter 1 shows 16 ahead of 13. A code left out here could not be chosen from
// the menu.
const DestinationGroup destinationGroups[] = {
    {nullptr, {0}},
    {"Oscillator 1", {1, 2}},
    {"Oscillator 2", {3, 4, 5}},
    {"Oscillator 3", {6, 7}},
    {"MultiOsc", {55, 56, 57}},
    {"Mixer", {8, 9, 10, 11, 12}},
    {"Shaper", {17}},
    {"Filter 1", {16, 13, 14, 15}},
    {"Filter 2", {44, 41, 42, 43}},
    {"WaveDelay", {18, 19, 20, 21}},
    {"Formant filter", {31, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
    {"Amplifier", {22, 23, 77}},
    {"Envelopes",
     {24, 25, 58, 59, 26, 60, 27, 61, 62, 28, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73}},
    {"LFOs", {29, 30, 74, 75, 78, 79, 80, 81}},
    {"Modulation amounts", {45, 46, 47, 48, 49, 50, 51, 52, 53, 54}},
    {"Sequencer", {76}},
};

constexpr const char* noteLengths[] = {"1/32", "1/16", "1/8", "1/4", "1/2", "1/1"};
// Menu order of the forms and their place among a length's three codes
// (the codes run triplet, plain, dotted).
constexpr const char* noteForms[noteFormCount] = {"standard", "triplet", "dotted"};
// Indexed like noteForms. "1/8" dotted is length 2, so its code is 3 * 2 + 2 = 8; "1/32" standard
// is 3 * 0 + 1 = 1.
constexpr int noteFormOffset[noteFormCount] = {1, 0, 2};

// The 18 entries fill voicesFirst to voicesLast exactly.
constexpr std::array<int, 18> voiceCounts = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                             9, 10, 11, 12, 16, 20, 24, 28, 32};

// The upper end is exclusive: with first 33021 and count 21, command 33041 gives 20, while 33042
// gives -1 because it already belongs to the input menu.
int Offset(int command, int first, int count) {
    const int code = command - first;
    return code >= 0 && code < count ? code : -1;
}

QString Entry(int space, int index, int code) {
    // The conversion reads up to a terminating zero, so the entry names have to be
    // zero-terminated.
    return QString::fromUtf8(EntryName(ValueList(space, index), code).data());
}

void AddLearnItems(QMenu& menu, const ParameterMenuState& state) {
    AddItem(menu, QStringLiteral("MIDI Learn"), command::midiLearn)->setEnabled(state.learnEnabled);
    AddItem(menu, QStringLiteral("MIDI Forget"), command::midiForget)
        ->setEnabled(state.forgetEnabled);
}

}  // namespace

QString MorphAxisName(int axis) {
    // Two axes share each number, the even one being X: axis 5 gives 5 / 2 + 1 = 3 and an odd
    // remainder, so "3 Y".
    return QStringLiteral("%1 %2")
        .arg(axis / 2 + 1)
        .arg(axis % 2 == 0 ? QLatin1Char('X') : QLatin1Char('Y'));
}

void FillParameterMenu(QMenu& menu, const ParameterMenuState& state) {
    AddLearnItems(menu, state);
    menu.addSeparator();
    // The place in this list is the operation part of the command number, so the order must follow
    // MorphOperation.
    static constexpr const char* operations[morphOperations] = {
        "Assign upper value", "Assign lower value", "Assign center value", "Assign distance",
        "Clear assignment"};
    for (int axis = 0; axis < morphAxes; ++axis) {
        QMenu* sub = menu.addMenu(QStringLiteral("8D Morph  ") + MorphAxisName(axis));
        sub->setEnabled(state.morphEnabled);
        // The check mark sits on the sub-menu's own entry, which carries no command; it shows that
        // the axis holds the parameter before the sub-menu is opened.
        sub->menuAction()->setCheckable(true);
        sub->menuAction()->setChecked(state.axisCarries[axis]);
        // Axis 3 with operation 2 becomes 32898 + 5 * 3 + 2 = 32915; axis 7 with operation 4
        // reaches morphLast, 32937.
        for (int op = 0; op < morphOperations; ++op)
            AddItem(*sub, QString::fromLatin1(operations[op]),
                    command::morphFirst + morphOperations * axis + op);
    }
}

void FillAxisLabelMenu(QMenu& menu, const ParameterMenuState& state) {
    AddLearnItems(menu, state);
    menu.addSeparator();
    AddItem(menu, QStringLiteral("Show 8D Parameterlist..."), command::morphParameterList);
}

void FillSourceMenu(QMenu& menu) {
    menu.setTitle(QStringLiteral("Modulation source"));
    for (int code = 0; code < sourceCount; ++code)
        AddItem(menu, QString::fromLatin1(sourceMenuTexts[code]), command::sourceFirst + code);
}

void FillDestinationMenu(QMenu& menu) {
    menu.setTitle(QStringLiteral("Modulation destination"));
    // The names of all destination codes are taken from one value list, the one found under this
    // index in the sound space.
    const int firstDestination = 85;
    for (const DestinationGroup& group : destinationGroups) {
        QMenu* target = group.title ? menu.addMenu(QString::fromLatin1(group.title)) : &menu;
        for (int code : group.codes)
            AddItem(*target, Entry(spaceSound, firstDestination, code),
                    command::destinationFirst + code);
    }
}

void FillInputMenu(QMenu& menu) {
    menu.setTitle(QStringLiteral("Module input"));
    for (int i = 0; i < inputCount; ++i)
        AddItem(menu, QString::fromLatin1(inputItems[i].text), command::inputFirst + i);
}

void FillArpKeyMenu(QMenu& menu) {
    menu.setTitle(QStringLiteral("Arp keys"));
    for (int code = 0; code < arpKeyCount; ++code)
        AddItem(menu, Entry(spaceArpKey, 0, code), command::arpKeyFirst + code);
}

void FillNoteTimeMenu(QMenu& menu) {
    menu.setTitle(QStringLiteral("Note time"));
    int length = 0;
    for (const char* name : noteLengths) {
        QMenu* sub = menu.addMenu(QString::fromLatin1(name));
        for (int form = 0; form < noteFormCount; ++form)
            AddItem(*sub, QString::fromLatin1(noteForms[form]),
                    command::noteTimeFirst + noteFormCount * length + noteFormOffset[form]);
        ++length;
    }
}

void FillVoicesMenu(QMenu& menu) {
    menu.setTitle(QStringLiteral("Voices"));
    for (int i = 0; i < static_cast<int>(voiceCounts.size()); ++i)
        AddItem(menu, QString::number(voiceCounts[i]), command::voicesFirst + i);
}

int SourceCode(int command) {
    return Offset(command, command::sourceFirst, sourceCount);
}

int DestinationCode(int command) {
    return Offset(command, command::destinationFirst, destinationCount);
}

// Command 33056 is item 14, "WaveDelay", and yields code 10. Code 0 is a valid answer, "(open)",
// so callers must test for a negative result, not for zero.
int InputCode(int command) {
    const int item = Offset(command, command::inputFirst, inputCount);
    return item < 0 ? -1 : inputItems[item].code;
}

int ArpKeyCode(int command) {
    return Offset(command, command::arpKeyFirst, arpKeyCount);
}

int NoteTimeCode(int command) {
    return Offset(command, command::noteTimeFirst, noteTimeCount);
}

// Command 33101 is item 13 and yields 16 voices; 0 is a real count here as well.
int VoicesCount(int command) {
    const int item = Offset(command, command::voicesFirst, static_cast<int>(voiceCounts.size()));
    return item < 0 ? -1 : voiceCounts[item];
}

int CommandOf(const QAction* action) {
    if (!action) return -1;
    bool ok = false;
    // Separators and sub-menu entries hold no data, so the conversion fails and they report -1
    // instead of passing for command 0.
    const int command = action->data().toInt(&ok);
    return ok ? command : -1;
}

// Looks through the menu's own items first, then its sub-menus, which are found as child objects
// because addMenu makes them children of the menu. The command should be a real number: -1 would
// match a separator.
QAction* FindCommand(const QMenu& menu, int command) {
    const auto inMenu = [command](const QMenu& m) -> QAction* {
        for (QAction* action : m.actions())
            if (CommandOf(action) == command) return action;
        return nullptr;
    };
    if (QAction* found = inMenu(menu)) return found;
    for (const QMenu* sub : menu.findChildren<QMenu*>())
        if (QAction* found = inMenu(*sub)) return found;
    return nullptr;
}

}  // namespace zendari
