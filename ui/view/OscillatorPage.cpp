// The "Oscillator" page (dialog 104): the three oscillators with their pitch,
// wave modulation and FM, the master pitch and portamento, and modulation
// slots 1 to 5. Oscillator 1, 2 and 3 grey with module-skip bits 0, 1, 2.
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

// Each value is the position of its box in groups[] and goes into Place::group through At, so a
// group inserted in one must be inserted at the same position in the other. `common` is the master
// pitch and portamento box, whose controls belong to no single oscillator.
enum Group { osc1 = 0, osc2 = 1, osc3 = 2, common = 3, modulation = 4 };

// Both grid rows fill ten columns: 3 + 4 + 3 for the oscillators, 3 + 7 below. Oscillator 2 gets
// the fourth column because it has four sliders (coarse, fine, WM, FM) where the others have
// three. A changed span has to be balanced within its row, or boxes overlap or leave a gap. The
// doubled "&&" shows as one "&"; Qt would take a single one in a group box title as the mark of a
// shortcut key.
constexpr GroupRow groups[] = {
    {"Oscillator 1", 0, 0, 1, 3},   {"Oscillator 2", 0, 3, 1, 4},
    {"Oscillator 3", 0, 7, 1, 3},   {"Master pitch && portamento", 1, 0, 1, 3},
    {"Modulation 1-5", 1, 3, 1, 7},
};

// Does the work of Cell for controls one row high. The literal 1 fills Place::rowSpan, which comes
// before columnSpan: At(osc1, 0, 0, 3) becomes {0, 0, 0, 1, 3}, one row high and three columns
// wide. Without the 1, the 3 would land in rowSpan.
constexpr Place At(int group, int row, int column, int columnSpan = 1) {
    return {group, row, column, 1, columnSpan};
}

// Rows: 0 waveform and FM source, 1 switches, 2 sliders (oscillators);
// 0 and 1 selectors, 2 sliders (common); 0 source, 1 destination, 2 amount
// (modulation).
constexpr ControlRow controls[] = {
    SwitchRow(1147, "OSC/NOISE sync'd to Note ON", 260, 0, "Phase", "Phase", At(common, 0, 0)),
    SwitchRow(1105, "OSC1 tracking on/off", 151, 1, "Track", "Track", At(osc1, 1, 0)),
    SwitchRow(1108, "OSC1 WM on/off", 156, 0, "WM", "WM", At(osc1, 1, 2)),
    SwitchRow(1135, "OSC1 detune/ratio", 152, 0, "Detune", "Ratio", At(osc1, 1, 1)),
    SwitchRow(1085, "OSC2 tracking on/off", 159, 1, "Track", "Track", At(osc2, 1, 0)),
    SwitchRow(1096, "OSC2 sync to OSC1 on/off", 166, 0, "Sync", "Sync", At(osc2, 1, 3)),
    SwitchRow(1114, "OSC2 WM on/off", 164, 0, "WM", "WM", At(osc2, 1, 2)),
    SwitchRow(1139, "OSC2 detune/ratio", 160, 0, "Detune", "Ratio", At(osc2, 1, 1)),
    SwitchRow(1092, "OSC3 tracking on/off", 168, 1, "Track", "Track", At(osc3, 1, 0)),
    SwitchRow(1099, "OSC3 sync to OSC1 on/off", 175, 0, "Sync", "Sync", At(osc3, 1, 2)),
    SwitchRow(1142, "OSC3 detune/ratio", 169, 0, "Detune", "Ratio", At(osc3, 1, 1)),
    SliderRow(1032, "Portamento time [seconds]", 145, 128, 128, 8, 8, "Glide", At(common, 2, 2)),
    SliderRow(1075, "Modulation amount 1", 36, 128, 0, 8, 8, "Amount", At(modulation, 2, 0)),
    SliderRow(1069, "Modulation amount 2", 37, 128, 64, 8, 8, "Amount", At(modulation, 2, 1)),
    SliderRow(1102, "Modulation amount 3", 38, 128, 64, 8, 8, "Amount", At(modulation, 2, 2)),
    SliderRow(1117, "Modulation amount 4", 39, 128, 64, 8, 8, "Amount", At(modulation, 2, 3)),
    SliderRow(1123, "Modulation amount 5", 40, 128, 64, 8, 8, "Amount", At(modulation, 2, 4)),
    SliderRow(1028, "Master pitch coarse [semitones/Hz]", 148, 96, 48, 12, 12, "Coarse",
              At(common, 2, 0)),
    SliderRow(1029, "Master pitch fine [cent]", 149, 100, 50, 5, 5, "Fine", At(common, 2, 1)),
    SliderRow(1020, "OSC1 pitch coarse", 153, 96, 48, 12, 12, "Coarse", At(osc1, 2, 0)),
    SliderRow(1021, "OSC1 pitch fine", 154, 100, 50, 5, 5, "Fine", At(osc1, 2, 1)),
    SliderRow(1022, "OSC1 WM", 1, 128, 64, 8, 4, "WM", At(osc1, 2, 2)),
    SliderRow(1001, "OSC2 pitch coarse", 161, 96, 48, 12, 12, "Coarse", At(osc2, 2, 0)),
    SliderRow(1003, "OSC2 pitch fine", 162, 100, 50, 5, 5, "Fine", At(osc2, 2, 1)),
    SliderRow(1023, "OSC2 WM", 3, 128, 64, 8, 8, "WM", At(osc2, 2, 2)),
    SliderRow(1007, "OSC2 FM amount", 4, 128, 128, 8, 8, "FM", At(osc2, 2, 3)),
    SliderRow(1035, "OSC3 pitch coarse", 170, 96, 48, 12, 12, "Coarse", At(osc3, 2, 0)),
    SliderRow(1036, "OSC3 pitch fine", 171, 100, 50, 5, 5, "Fine", At(osc3, 2, 1)),
    SliderRow(1037, "OSC3 FM amount", 6, 128, 128, 8, 8, "FM", At(osc3, 2, 2)),
    ListRow(1156, K::selector, "Key priority (monophonic only)", 269, 2, 0, "Key priority",
            At(common, 0, 1, 2)),
    ListRow(1160, K::selector, "Portamento type", 268, 1, 0, "Portamento", At(common, 1, 0, 2)),
    ListRow(1166, K::selector, "Portamento mode", 267, 1, 0, "Mode", At(common, 1, 2)),
    ListRow(1810, K::inputSelector, "OSC2 FM source", 238, 15, 0, "FM source", At(osc2, 0, 2, 2)),
    ListRow(1821, K::inputSelector, "OSC3 FM source", 239, 15, 0, "FM source", At(osc3, 0, 2)),
    ListRow(1019, K::selector, "OSC1 waveform", 155, 64, 0, "Waveform", At(osc1, 0, 0, 3)),
    ListRow(1129, K::selector, "OSC2 waveform", 163, 64, 0, "Waveform", At(osc2, 0, 0, 2)),
    ListRow(1034, K::selector, "OSC3 waveform", 172, 64, 0, "Waveform", At(osc3, 0, 0, 2)),
    ListRow(1720, K::sourceSelector, "Modulation source 1", 65, 20, 5, "Source 1",
            At(modulation, 0, 0)),
    ListRow(1728, K::sourceSelector, "Modulation source 2", 66, 20, 0, "Source 2",
            At(modulation, 0, 1)),
    ListRow(1742, K::sourceSelector, "Modulation source 3", 67, 20, 0, "Source 3",
            At(modulation, 0, 2)),
    ListRow(1765, K::sourceSelector, "Modulation source 4", 68, 20, 0, "Source 4",
            At(modulation, 0, 3)),
    ListRow(1784, K::sourceSelector, "Modulation source 5", 69, 20, 0, "Source 5",
            At(modulation, 0, 4)),
    ListRow(1667, K::destinationSelector, "Modulation destination 1", 85, 54, 22, nullptr,
            At(modulation, 1, 0)),
    ListRow(1673, K::destinationSelector, "Modulation destination 2", 86, 54, 0, nullptr,
            At(modulation, 1, 1)),
    ListRow(1681, K::destinationSelector, "Modulation destination 3", 87, 54, 0, nullptr,
            At(modulation, 1, 2)),
    ListRow(1691, K::destinationSelector, "Modulation destination 4", 88, 54, 0, nullptr,
            At(modulation, 1, 3)),
    ListRow(1699, K::destinationSelector, "Modulation destination 5", 89, 54, 0, nullptr,
            At(modulation, 1, 4)),
};

// The first number is a bit number, not a mask, and the controls grey while the bit is set, the
// reverse of a SwitchGroup, which greys while its switch is off. Each list holds all controls of
// its oscillator, the FM source selector included, sorted by id rather than by place. Master
// pitch, portamento and the modulation slots are in no list, so no skip bit greys them. A control
// added to an oscillator must be entered here too.
const SkipGroup skipGroups[] = {
    {0, {1019, 1020, 1021, 1022, 1105, 1108, 1135}},
    {1, {1001, 1003, 1007, 1023, 1085, 1096, 1114, 1129, 1139, 1810}},
    {2, {1034, 1035, 1036, 1037, 1092, 1099, 1142, 1821}},
};

// The extension and switch groups keep their defaults, none. The modulation rows in `controls` are
// written out, unlike on the pages that use ModulationRows, and slot 1 differs from what that
// builder gives: its source, destination and amount default to 5, 22 and 0 instead of 0, 0 and 64.
// The indices follow the same rule, first index + slot - 1, so slot 5 has source 65 + 4 = 69,
// destination 89 and amount 40.
const PageTable oscillatorPage{"Oscillator", 104, groups, controls, skipGroups};

}  // namespace

// The table has internal linkage, so other files reach it only through this function. The
// reference stays valid for the whole run, as the table and the arrays its spans view are
// namespace-scope objects.
const PageTable& OscillatorPageTable() {
    return oscillatorPage;
}

}  // namespace zendari
