// The "Filter/Amp" page (dialog 106): the waveguide delay line, Filter 1 with
// its input meter, the amplifier with its output meter, subsampling and bit
// reduction, and modulation slots 16 to 20. The waveguide greys with
// module-skip bit 8, Filter 1 with bit 9.
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

enum Group { waveDelay = 0, filter1 = 1, amplifier = 2, modulation = 3 };

constexpr GroupRow groups[] = {
    {"WaveDelay", 0, 0, 1, 5},
    {"Filter 1", 0, 5, 1, 5},
    {"Amplifier", 1, 0, 1, 4},
    {"Modulation 16-20", 1, 4, 1, 6},
};

constexpr int filter1InputMeter = 1898;
constexpr int ampOutputMeter = 1900;
// The cutoff reads "   20480.000000" at most.
constexpr const char* cutoffSample = "   20480.000000";

// WaveDelay: row 0 input, feedback source and tracking, row 1 sliders.
// Filter 1: row 0 type and input, row 1 sliders. Amplifier: row 0 input,
// row 1 subsampling and bit reducer, row 2 sliders.
constexpr std::array<ControlRow, 21> moduleControls = {
    ListRow(1855, K::inputSelector, "WaveGuide input source", 253, 15, 0, "Input",
            Cell(waveDelay, 0, 0, 2)),
    ListRow(1861, K::inputSelector, "WaveGuide feedback source", 254, 15, 1, "Feedback source",
            Cell(waveDelay, 0, 2, 2)),
    SwitchRow(1293, "WaveDelay Tracking On/Off", 177, 1, "Track", "Track", Cell(waveDelay, 0, 4)),
    CoarseSlider(1276, "WaveDelay Pitch coarse", 180, "Coarse", Cell(waveDelay, 1, 0)),
    FineSlider(1278, "WaveDelay Pitch fine", 181, "Fine", Cell(waveDelay, 1, 1)),
    Slider128(1043, "WaveDelay Cutoff", 13, 64, "Cutoff", Cell(waveDelay, 1, 2)),
    Slider128(1048, "WaveDelay Feedback", 14, 64, "Feedback", Cell(waveDelay, 1, 3)),
    Slider128(1287, "WaveDelay Level", 12, 64, "Level", Cell(waveDelay, 1, 4)),
    ListRow(1134, K::selector, "Filter 1 Type", 229, 8, 0, "Type", Cell(filter1, 0, 0, 3)),
    ListRow(1866, K::inputSelector, "Filter 1 input source", 250, 15, 0, "Input",
            Cell(filter1, 0, 3, 2)),
    FieldFor(Slider128(1052, "Filter 1 Cutoff", 16, 64, "Cutoff", Cell(filter1, 1, 0)),
             cutoffSample),
    Slider128(1054, "Filter 1 Resonance", 17, 64, "Reso", Cell(filter1, 1, 1)),
    Slider128(1066, "Filter 1 Shift", 19, 128, "Shift", Cell(filter1, 1, 2)),
    WithMeters(Slider128(1071, "Filter 1 Drive", 18, 64, "Drive", Cell(filter1, 1, 3)),
               filter1InputMeter),
    Slider128(1077, "Filter 1 Tracking", 230, 64, "Track", Cell(filter1, 1, 4)),
    ListRow(1869, K::inputSelector, "Amplifier input source", 255, 15, 0, "Input",
            Cell(amplifier, 0, 0, 3)),
    ListRow(1150, K::selector, "Subsampling factor", 272, 3, 0, "Rate", Cell(amplifier, 1, 0)),
    ListRow(1152, K::selector, "Bit reducer", 271, 16, 0, "Bits", Cell(amplifier, 1, 1, 2)),
    WithMeters(Slider128(1283, "AMP Volume", 20, 64, "Volume", Cell(amplifier, 2, 0)),
               ampOutputMeter),
    Slider128(1060, "AMP Panning", 21, 64, "Pan", Cell(amplifier, 2, 1)),
    SliderRow(1296, "AMP Overdrive", 62, 64, 64, 8, 8, "Drive", Cell(amplifier, 2, 2)),
};

constexpr ModulationIds modulationIds{
    {1734, 1758, 1777, 1792, 1799}, {1806, 1817, 1829, 1841, 1849}, {1563, 1564, 1565, 1566, 1567}};

constexpr auto controls = Join(moduleControls, ModulationRows(16, modulation, modulationIds));

const SkipGroup skipGroups[] = {
    {8, {1855, 1861, 1293, 1276, 1278, 1043, 1048, 1287}},
    {9, {1134, 1866, 1052, 1054, 1066, 1071, 1077}},
};

const PageTable filterAmpPage{"Filter/Amp", 106, groups, controls, skipGroups};

}  // namespace

const PageTable& FilterAmpPageTable() {
    return filterAmpPage;
}

}  // namespace zendari
