// The "Effect" page (dialog 179): the global reverb and chorus with their
// effect-bank presets, and the part's insert chain (modulation effect,
// echo/delay, overdrive). Each effect's controls grey while its on switch is
// off.
#include "EffectPage.h"

#include <QAbstractButton>

#include "CParameterPage.h"
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

// Each value is the position of its box in groups[] below, so the enum and that array must keep
// the same order. It is not the order on screen: overdrive is 4 but sits at grid row 0, above echo
// at row 2 and modEffect at row 4. The enum is unscoped so that its names pass as the int group of
// Cell.
enum Group { reverb = 0, chorus = 1, modEffect = 2, echo = 3, overdrive = 4 };

// The global effects on the left; the part's insert chain on the right, top
// to bottom in the order the signal passes it.
constexpr GroupRow groups[] = {
    {"Reverb", 0, 0, 3, 6},     {"Chorus", 3, 0, 3, 6},    {"Modulation effect", 4, 6, 2, 5},
    {"Echo/Delay", 2, 6, 2, 5}, {"Overdrive", 0, 6, 2, 5},
};

// These four ids are named because the table rows, the switch groups and the functions at the end
// of the file must all agree on them.
constexpr int reverbPresetsId = 1615;
constexpr int chorusPresetsId = 1649;
constexpr int reverbSaveId = 1632;
constexpr int chorusSaveId = 1663;
// With the bank's 24 presets this gives 25, the range of both preset selectors.
constexpr int presetEntries = effectPresetCount + 1;  // "Project" and the bank's

constexpr const char* onImage = ":/resources/icons/effect-on.svg";
constexpr const char* offImage = ":/resources/icons/effect-off.svg";

// Sound parameters and global ones share this builder, so the caller names the space: reverb and
// chorus pass spaceGlobal, the insert effects and the echo's sync switch spaceSound. The default
// position is 0, off, as BitmapSwitchRow sets it.
constexpr ControlRow OnSwitch(int id, const char* name, int space, int index, const char* label,
                              Place place) {
    // The off image goes before the on image; both are plain strings, so swapping them would
    // compile and show the states reversed.
    return InSpace(BitmapSwitchRow(id, name, index, offImage, onImage, label, place), space);
}
constexpr ControlRow GlobalSlider(int id, const char* name, int index, int defaultPosition,
                                  const char* label, Place place) {
    // Slider128 puts every row in spaceSound. Without InSpace, index 11 would mean sound parameter
    // 11 instead of the global reverb predelay.
    return InSpace(Slider128(id, name, index, defaultPosition, label, place), spaceGlobal);
}
// The default position is 1, not 0, and the null label leaves out the caption, as for the other
// lists in row 0.
constexpr ControlRow PresetRow(int id, const char* name, int index, Place place) {
    ControlRow row = ListRow(id, K::presetSelector, name, index, presetEntries, 1, nullptr, place);
    return InSpace(row, spaceGlobal);
}

// Each group: row 0 the on switch, type or preset selector (and the save
// button or the sync switch), without captions above them, so the sliders
// keep their height; row 1 the sliders. The preset selectors come
// before their sliders, so a loaded project's slider bytes win over the
// preset they were derived from.
constexpr ControlRow controls[] = {
    OnSwitch(1885, "Reverb on/off", spaceGlobal, 23, "On", Cell(reverb, 0, 0)),
    PresetRow(reverbPresetsId, "Reverb presets", 10, Cell(reverb, 0, 1, 3)),
    PlainRow(reverbSaveId, K::button, "Save preset as ...", "Save preset", Cell(reverb, 0, 4, 2)),
    GlobalSlider(1630, "Reverb Predelay", 11, 96, "Predelay", Cell(reverb, 1, 0)),
    GlobalSlider(1617, "Reverb Time", 12, 64, "Time", Cell(reverb, 1, 1)),
    GlobalSlider(1619, "Reverb Room size", 13, 96, "Size", Cell(reverb, 1, 2)),
    GlobalSlider(1621, "Reverb Room structure", 14, 16, "Structure", Cell(reverb, 1, 3)),
    GlobalSlider(1623, "Reverb Diffusion", 15, 64, "Diffusion", Cell(reverb, 1, 4)),
    GlobalSlider(1624, "Reverb Damping", 16, 64, "Damping", Cell(reverb, 1, 5)),
    OnSwitch(1886, "Chorus on/off", spaceGlobal, 24, "On", Cell(chorus, 0, 0)),
    PresetRow(chorusPresetsId, "Chorus presets", 17, Cell(chorus, 0, 1, 2)),
    PlainRow(chorusSaveId, K::button, "Save preset as ...", "Save preset", Cell(chorus, 0, 3, 2)),
    GlobalSlider(1655, "Chorus Speed", 18, 96, "Speed", Cell(chorus, 1, 0)),
    GlobalSlider(1633, "Chorus Spread", 19, 96, "Spread", Cell(chorus, 1, 1)),
    GlobalSlider(1635, "Chorus Delay", 20, 96, "Delay", Cell(chorus, 1, 2)),
    GlobalSlider(1669, "Chorus Depth", 21, 96, "Depth", Cell(chorus, 1, 3)),
    GlobalSlider(1641, "Global Chorus feedback", 22, 128, "Feedback", Cell(chorus, 1, 4)),
    OnSwitch(1894, "Modulation effect on/off", spaceSound, 317, "On", Cell(modEffect, 0, 0)),
    ListRow(1873, K::selector, "Modulation effect type", 278, 3, 0, nullptr,
            Cell(modEffect, 0, 1, 4)),
    Slider128(1857, "Modulation effect Speed", 279, 96, "Speed", Cell(modEffect, 1, 0)),
    Slider128(1814, "Modulation effect Delay", 281, 96, "Delay", Cell(modEffect, 1, 1)),
    Slider128(1870, "Modulation effect Depth", 282, 96, "Depth", Cell(modEffect, 1, 2)),
    Slider128(1837, "Modulation effect Feedback", 283, 64, "Feedback", Cell(modEffect, 1, 3)),
    Slider128(1882, "Modulation effect Level", 284, 96, "Level", Cell(modEffect, 1, 4)),
    OnSwitch(1890, "Echo/Delay on/off", spaceSound, 316, "On", Cell(echo, 0, 0)),
    ListRow(1781, K::selector, "Echo/Delay type", 285, 3, 0, nullptr, Cell(echo, 0, 1, 3)),
    OnSwitch(1892, "Sync to MIDI clock on/off", spaceSound, 291, "Sync", Cell(echo, 0, 4)),
    Slider128(1687, "Echo/Delay Time 1", 286, 96, "Time 1", Cell(echo, 1, 0)),
    Slider128(1705, "Echo/Delay Time 2", 287, 128, "Time 2", Cell(echo, 1, 1)),
    Slider128(1718, "Echo/Delay Feedback", 288, 96, "Feedback", Cell(echo, 1, 2)),
    Slider128(1796, "Echo/Delay HiCut", 290, 96, "HiCut", Cell(echo, 1, 3)),
    Slider128(1738, "Echo/Delay Level", 289, 96, "Level", Cell(echo, 1, 4)),
    OnSwitch(1888, "Overdrive on/off", spaceSound, 315, "On", Cell(overdrive, 0, 0)),
    ListRow(1884, K::selector, "Overdrive type", 292, 4, 0, nullptr, Cell(overdrive, 0, 1, 3)),
    Slider128(1878, "Overdrive input level", 296, 96, "Input", Cell(overdrive, 1, 0)),
    Slider128(1880, "Overdrive cutoff", 293, 96, "Cutoff", Cell(overdrive, 1, 1)),
    Slider128(1876, "Overdrive tone control", 294, 96, "Tone", Cell(overdrive, 1, 2)),
    Slider128(1874, "Overdrive output level", 295, 128, "Output", Cell(overdrive, 1, 3)),
};

// The ids that follow each switch grey while it is off. The switch itself is not among them, or it
// could not be clicked to turn the effect on again. The echo's sync switch 1892 is listed as an
// ordinary member because it greys with the echo and governs nothing itself. A control added to an
// effect needs its id here as well as its row above.
const SwitchGroup switchGroups[] = {
    {1885, {reverbPresetsId, reverbSaveId, 1630, 1617, 1619, 1621, 1623, 1624}},
    {1886, {chorusPresetsId, chorusSaveId, 1655, 1633, 1635, 1669, 1641}},
    {1894, {1873, 1857, 1814, 1870, 1837, 1882}},
    {1890, {1781, 1892, 1687, 1705, 1718, 1796, 1738}},
    {1888, {1884, 1878, 1880, 1876, 1874}},
};

// The empty braces stand for the skip groups, since no module-skip bit greys this page, and the
// null for the extension; both are needed to reach switchGroups, the last member. The table holds
// only spans, so the arrays above must live as long as it does.
const PageTable effectPage{"Effect", 179, groups, controls, {}, nullptr, switchGroups};

}  // namespace

const PageTable& EffectPageTable() {
    return effectPage;
}

// The position in the result is the selector position, so the order of PresetNames is kept.
// "Project" is not added here; it has to come from PresetNames as the first name.
QStringList PresetSelectorEntries(const EffectBank& bank, EffectKind kind) {
    QStringList entries;
    for (const std::string& name : PresetNames(bank, kind))
        entries.push_back(QString::fromStdString(name));
    return entries;
}

// The selectors receive converted copies of the names, so a name changed in the bank later shows
// only after another call.
void ShowEffectPresetNames(CParameterPage& effectPage, const EffectBank& bank) {
    for (EffectKind kind : {EffectKind::reverb, EffectKind::chorus})
        effectPage.SetSelectorEntries(PresetSelectorId(kind), PresetSelectorEntries(bank, kind));
}

// Any kind other than reverb gives the chorus selector, so a new EffectKind would need its own
// case here and in ConnectSavePreset.
int PresetSelectorId(EffectKind kind) {
    return kind == EffectKind::reverb ? reverbPresetsId : chorusPresetsId;
}

void ConnectSavePreset(CParameterPage& effectPage, EffectKind kind, std::function<void()> save) {
    // The cast gives null both when the page has no such widget and when the widget is not a
    // button; the function then returns and `save` is dropped.
    auto* button = qobject_cast<QAbstractButton*>(
        effectPage.Widget(kind == EffectKind::reverb ? reverbSaveId : chorusSaveId));
    if (!button) return;
    // Removes every receiver of this button's clicked signal, not just one connected here. Without
    // it a second call would add to the first, and one click would run both functions.
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    // With the button as context object the connection, and the function it holds, ends when the
    // button is destroyed. An empty `save` is accepted: the click then does nothing, where calling
    // it would throw std::bad_function_call.
    QObject::connect(button, &QAbstractButton::clicked, button, [save = std::move(save)] {
        if (save) save();
    });
    button->setEnabled(true);
}

}  // namespace zendari
