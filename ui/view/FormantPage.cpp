// The "Formant" page (dialog 177): the three-band formant filter, Filter 2
// with its input meter, and modulation slots 11 to 15. Filter 2 greys with
// module-skip bit 12, the formant filter with bit 13.
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

enum Group { formant = 0, filter2 = 1, modulation = 2 };

constexpr GroupRow groups[] = {
    {"Formant filter", 0, 0, 1, 10},
    {"Filter 2", 1, 0, 1, 5},
    {"Modulation 11-15", 1, 5, 1, 5},
};

constexpr int filter2InputMeter = 1896;
// Frequencies read "   20480.000000" at most, band resonances "   2.828427"
// about the middle.
constexpr const char* frequencySample = "   20480.000000";
constexpr const char* resonanceSample = "   2.828427";

// Formant filter: row 0 input and band switch, row 1 the bands' frequency,
// resonance and level sliders and the depth. Filter 2: row 0 type and input,
// row 1 sliders.
constexpr std::array<ControlRow, 19> moduleControls = {
    ListRow(1863, K::inputSelector, "Formant filter input source", 256, 15, 0, "Input",
            Cell(formant, 0, 0, 2)),
    BitmapSwitchRow(1847, "Bandpass/Bandreject", 327, ":/resources/icons/bandpass.svg",
                    ":/resources/icons/bandreject.svg", "Bands", Cell(formant, 0, 2)),
    FieldFor(Slider128(1061, "Formant 1 Frequency", 22, 64, "Freq 1", Cell(formant, 1, 0)),
             frequencySample),
    FieldFor(Slider128(1159, "Formant 2 Frequency", 25, 64, "Freq 2", Cell(formant, 1, 1)),
             frequencySample),
    FieldFor(Slider128(1182, "Formant 3 Frequency", 28, 64, "Freq 3", Cell(formant, 1, 2)),
             frequencySample),
    FieldFor(Slider128(1084, "Formant 1 Resonance", 23, 64, "Reso 1", Cell(formant, 1, 3)),
             resonanceSample),
    FieldFor(Slider128(1168, "Formant 2 Resonance", 26, 64, "Reso 2", Cell(formant, 1, 4)),
             resonanceSample),
    FieldFor(Slider128(1186, "Formant 3 Resonance", 29, 64, "Reso 3", Cell(formant, 1, 5)),
             resonanceSample),
    Slider128(1091, "Formant 1 Level", 24, 64, "Level 1", Cell(formant, 1, 6)),
    Slider128(1175, "Formant 2 Level", 27, 64, "Level 2", Cell(formant, 1, 7)),
    Slider128(1191, "Formant 3 Level", 30, 64, "Level 3", Cell(formant, 1, 8)),
    Slider128(1198, "Formant Depth", 31, 64, "Depth", Cell(formant, 1, 9)),
    ListRow(1568, K::selector, "Filter 2 type", 233, 8, 0, "Type", Cell(filter2, 0, 0, 3)),
    ListRow(1867, K::inputSelector, "Filter 2 input source", 257, 15, 0, "Input",
            Cell(filter2, 0, 3, 2)),
    FieldFor(Slider128(1571, "Filter 2 Cutoff", 32, 64, "Cutoff", Cell(filter2, 1, 0)),
             frequencySample),
    Slider128(1572, "Filter 2 Resonance", 33, 64, "Reso", Cell(filter2, 1, 1)),
    Slider128(1573, "Filter 2 Shift", 35, 128, "Shift", Cell(filter2, 1, 2)),
    WithMeters(Slider128(1569, "Filter 2 Drive", 34, 64, "Drive", Cell(filter2, 1, 3)),
               filter2InputMeter),
    Slider128(1570, "Filter 2 Tracking", 234, 64, "Track", Cell(filter2, 1, 4)),
};

constexpr ModulationIds modulationIds{
    {1685, 1695, 1703, 1709, 1715}, {1724, 1732, 1754, 1773, 1788}, {1240, 1253, 1262, 1267, 1272}};

constexpr auto controls = Join(moduleControls, ModulationRows(11, modulation, modulationIds));

const SkipGroup skipGroups[] = {
    {12, {1568, 1867, 1571, 1572, 1573, 1569, 1570}},
    {13, {1863, 1847, 1061, 1159, 1182, 1084, 1168, 1186, 1091, 1175, 1191, 1198}},
};

const PageTable formantPage{"Formant", 177, groups, controls, skipGroups};

}  // namespace

const PageTable& FormantPageTable() {
    return formantPage;
}

}  // namespace zendari
