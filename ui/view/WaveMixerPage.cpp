// The "Wave mixer" page (dialog 105): the six-voice MultiOsc, the ring
// modulator, the wave shaper, the five-input mixer and modulation slots 6 to
// 10. The ring modulator greys with module-skip bit 3, mixer inputs 1-3 with
// bit 5 and 4-5 with bit 6, the wave shaper with bit 7 and the MultiOsc with
// bit 14.
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

enum Group { multiOsc = 0, ringmod = 1, shaper = 2, mixer = 3, modulation = 4 };

constexpr GroupRow groups[] = {
    {"MultiOsc", 0, 0, 1, 4}, {"Ring modulator", 0, 4, 1, 2},  {"Wave shaper", 0, 6, 1, 4},
    {"Mixer", 1, 0, 1, 5},    {"Modulation 6-10", 1, 5, 1, 5},
};

// Rows: 0 selectors, 1 switches, 2 sliders (MultiOsc); 0 and 1 inputs (ring
// modulator); 0 input and curve, 1 level (shaper); 0 inputs, 1 levels (mixer).
constexpr std::array<ControlRow, 21> moduleControls = {
    ListRow(1975, K::selector, "MultiOsc waveform", 325, 64, 0, "Waveform",
            Cell(multiOsc, 0, 0, 3)),
    SwitchRow(1911, "MultiOsc Tracking On/Off", 323, 1, "Track", "Track", Cell(multiOsc, 1, 0)),
    SwitchRow(1977, "MultiOsc Wave modulation on/off", 326, 0, "WM", "WM", Cell(multiOsc, 1, 2)),
    CoarseSlider(1913, "MultiOsc Pitch", 324, "Pitch", Cell(multiOsc, 2, 0)),
    Slider128(1915, "MultiOsc Detune", 64, 38, "Detune", Cell(multiOsc, 2, 1)),
    Slider128(1917, "MultiOsc wave modulation", 63, 64, "WM", Cell(multiOsc, 2, 2)),
    ListRow(1833, K::inputSelector, "Ringmodulator input source 1", 240, 15, 0, "Input 1",
            Cell(ringmod, 0, 0)),
    ListRow(1843, K::inputSelector, "Ringmodulator input source 2", 241, 15, 0, "Input 2",
            Cell(ringmod, 1, 0)),
    ListRow(1871, K::inputSelector, "WaveShaper Input source", 248, 15, 0, "Input",
            Cell(shaper, 0, 0)),
    ListRow(1086, K::selector, "Waveshapes", 182, 16, 0, "Curve", Cell(shaper, 0, 1)),
    Slider128(1288, "WaveShaper Level", 15, 128, "Level", Cell(shaper, 1, 0, 2)),
    ListRow(1851, K::inputSelector, "Mixer input source 1", 242, 15, 0, "Input 1",
            Cell(mixer, 0, 0)),
    ListRow(1853, K::inputSelector, "Mixer input source 2", 243, 15, 0, "Input 2",
            Cell(mixer, 0, 1)),
    ListRow(1859, K::inputSelector, "Mixer input source 3", 244, 15, 0, "Input 3",
            Cell(mixer, 0, 2)),
    ListRow(1865, K::inputSelector, "Mixer input source 4", 245, 15, 0, "Input 4",
            Cell(mixer, 0, 3)),
    ListRow(1868, K::inputSelector, "Mixer input source 5", 246, 15, 0, "Input 5",
            Cell(mixer, 0, 4)),
    Slider128(1017, "Mix Level 1", 7, 128, "Level 1", Cell(mixer, 1, 0)),
    Slider128(1004, "Mix Level 2", 8, 128, "Level 2", Cell(mixer, 1, 1)),
    Slider128(1008, "Mix Level 3", 9, 128, "Level 3", Cell(mixer, 1, 2)),
    Slider128(1011, "Mix Level 4", 10, 128, "Level 4", Cell(mixer, 1, 3)),
    Slider128(1015, "Mix Level 5", 11, 128, "Level 5", Cell(mixer, 1, 4)),
};

constexpr ModulationIds modulationIds{
    {1675, 1683, 1693, 1701, 1707}, {1713, 1722, 1730, 1748, 1769}, {1132, 1137, 1141, 1145, 1151}};

constexpr auto controls = Join(moduleControls, ModulationRows(6, modulation, modulationIds));

const SkipGroup skipGroups[] = {
    {3, {1833, 1843}},
    {5, {1851, 1853, 1859, 1017, 1004, 1008}},
    {6, {1865, 1868, 1011, 1015}},
    {7, {1871, 1086, 1288}},
    {14, {1975, 1911, 1977, 1913, 1915, 1917}},
};

const PageTable waveMixerPage{"Wave mixer", 105, groups, controls, skipGroups};

}  // namespace

const PageTable& WaveMixerPageTable() {
    return waveMixerPage;
}

}  // namespace zendari
