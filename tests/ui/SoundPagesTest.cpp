// The sound editing pages "Wave mixer", "Formant", "Filter/Amp", "EG/LFO",
// "Effect" and "Part mixer" on real widgets: every bound control with its
// kind, address, range, default and tooltip; greying by the module-skip mask
// and by the effects' on switches; a slider move on each page reaching its
// engine slot; the effect bank's preset names and the "Save preset" buttons.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CParameterPage.h"
#include "CZendariBitmapSwitch.h"
#include "CZendariChannelField.h"
#include "CZendariSelector.h"
#include "CZendariSlider.h"
#include "CZendariSwitch.h"
#include "EffectPage.h"
#include "MenuFields.h"
#include "ParameterCatalogue.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

// Each value stands for one widget class that IsKind checks by dynamic_cast. The two slider kinds
// share CZendariSlider and differ only in orientation. A new value needs its own case in IsKind,
// because a kind without one falls through to false and fails the binding test.
enum class Kind {
    slider,
    lyingSlider,
    switchBox,
    bitmap,
    selector,
    source,
    destination,
    input,
    voices,
    channel
};

// One expected control. The id gives the object name "ctl<id>" by which the widget is found, the
// name is its exact tooltip, and the remaining fields are compared one by one with the control's
// ParameterBinding.
struct Binding {
    int id;
    Kind kind;
    std::string name;
    int space;
    int index;
    int range;  // sliders: the largest position; lists: the entries; switches 127
    // A widget position, not an engine value. Sliders run the other way round: position 0 is the
    // largest value, so a slider with range 128 and default 128 starts at its smallest.
    int defaultPosition;
    // Counted from 0, and set only for the rows PartMixerBindings makes for the single parts. The
    // tables leave it out and so expect -1, as do the mixer's master sliders.
    int part = -1;
};

// These numbers serve both SelectTab and Page, so a tab that moves must be renumbered here or the
// bindings are looked for on the wrong page.
constexpr int waveMixerTab = 2;
constexpr int formantTab = 3;
constexpr int filterAmpTab = 4;
constexpr int envelopeTab = 5;
constexpr int effectTab = 6;
constexpr int partMixerTab = 9;

// The bindings as the pages list them, with the catalogue's ranges and
// defaults (switches 127; input selectors 15, sources 20, destinations 54).
const std::vector<Binding> waveMixerBindings = {
    {1911, Kind::switchBox, "MultiOsc Tracking On/Off", 0, 323, 127, 1},
    {1977, Kind::switchBox, "MultiOsc Wave modulation on/off", 0, 326, 127, 0},
    {1913, Kind::slider, "MultiOsc Pitch", 0, 324, 96, 48},
    {1915, Kind::slider, "MultiOsc Detune", 0, 64, 128, 38},
    {1917, Kind::slider, "MultiOsc wave modulation", 0, 63, 128, 64},
    {1132, Kind::slider, "Mod.Amount 6", 0, 41, 128, 64},
    {1137, Kind::slider, "Mod.Amount 7", 0, 42, 128, 64},
    {1141, Kind::slider, "Mod.Amount 8", 0, 43, 128, 64},
    {1145, Kind::slider, "Mod.Amount 9", 0, 44, 128, 64},
    {1151, Kind::slider, "Mod.Amount 10", 0, 45, 128, 64},
    {1017, Kind::slider, "Mix Level 1", 0, 7, 128, 128},
    {1004, Kind::slider, "Mix Level 2", 0, 8, 128, 128},
    {1008, Kind::slider, "Mix Level 3", 0, 9, 128, 128},
    {1011, Kind::slider, "Mix Level 4", 0, 10, 128, 128},
    {1015, Kind::slider, "Mix Level 5", 0, 11, 128, 128},
    {1288, Kind::slider, "WaveShaper Level", 0, 15, 128, 128},
    {1975, Kind::selector, "MultiOsc waveform", 0, 325, 64, 0},
    {1086, Kind::selector, "Waveshapes", 0, 182, 16, 0},
    {1833, Kind::input, "Ringmodulator input source 1", 0, 240, 15, 0},
    {1843, Kind::input, "Ringmodulator input source 2", 0, 241, 15, 0},
    {1871, Kind::input, "WaveShaper Input source", 0, 248, 15, 0},
    {1851, Kind::input, "Mixer input source 1", 0, 242, 15, 0},
    {1853, Kind::input, "Mixer input source 2", 0, 243, 15, 0},
    {1859, Kind::input, "Mixer input source 3", 0, 244, 15, 0},
    {1865, Kind::input, "Mixer input source 4", 0, 245, 15, 0},
    {1868, Kind::input, "Mixer input source 5", 0, 246, 15, 0},
    {1675, Kind::source, "Modulation source 6", 0, 70, 20, 0},
    {1683, Kind::source, "Modulation source 7", 0, 71, 20, 0},
    {1693, Kind::source, "Modulation source 8", 0, 72, 20, 0},
    {1701, Kind::source, "Modulation source 9", 0, 73, 20, 0},
    {1707, Kind::source, "Modulation source 10", 0, 74, 20, 0},
    {1713, Kind::destination, "Modulation destination 6", 0, 90, 54, 0},
    {1722, Kind::destination, "Modulation destination 7", 0, 91, 54, 0},
    {1730, Kind::destination, "Modulation destination 8", 0, 92, 54, 0},
    {1748, Kind::destination, "Modulation destination 9", 0, 93, 54, 0},
    {1769, Kind::destination, "Modulation destination 10", 0, 94, 54, 0},
};

// Each of the three formants takes three indexes in a row, for frequency, resonance and level: 22
// to 24, 25 to 27 and 28 to 30, with the shared depth at 31. The rows are grouped by function
// instead, so the index column jumps.
const std::vector<Binding> formantBindings = {
    {1571, Kind::slider, "Filter 2 Cutoff", 0, 32, 128, 64},
    {1572, Kind::slider, "Filter 2 Resonance", 0, 33, 128, 64},
    {1573, Kind::slider, "Filter 2 Shift", 0, 35, 128, 128},
    {1569, Kind::slider, "Filter 2 Drive", 0, 34, 128, 64},
    {1570, Kind::slider, "Filter 2 Tracking", 0, 234, 128, 64},
    {1061, Kind::slider, "Formant 1 Frequency", 0, 22, 128, 64},
    {1159, Kind::slider, "Formant 2 Frequency", 0, 25, 128, 64},
    {1182, Kind::slider, "Formant 3 Frequency", 0, 28, 128, 64},
    {1084, Kind::slider, "Formant 1 Resonance", 0, 23, 128, 64},
    {1168, Kind::slider, "Formant 2 Resonance", 0, 26, 128, 64},
    {1186, Kind::slider, "Formant 3 Resonance", 0, 29, 128, 64},
    {1091, Kind::slider, "Formant 1 Level", 0, 24, 128, 64},
    {1175, Kind::slider, "Formant 2 Level", 0, 27, 128, 64},
    {1191, Kind::slider, "Formant 3 Level", 0, 30, 128, 64},
    {1198, Kind::slider, "Formant Depth", 0, 31, 128, 64},
    {1240, Kind::slider, "Mod.Amount 11", 0, 46, 128, 64},
    {1253, Kind::slider, "Mod.Amount 12", 0, 47, 128, 64},
    {1262, Kind::slider, "Mod.Amount 13", 0, 48, 128, 64},
    {1267, Kind::slider, "Mod.Amount 14", 0, 49, 128, 64},
    {1272, Kind::slider, "Mod.Amount 15", 0, 50, 128, 64},
    {1847, Kind::bitmap, "Bandpass/Bandreject", 0, 327, 127, 0},
    {1568, Kind::selector, "Filter 2 type", 0, 233, 8, 0},
    {1867, Kind::input, "Filter 2 input source", 0, 257, 15, 0},
    {1863, Kind::input, "Formant filter input source", 0, 256, 15, 0},
    {1685, Kind::source, "Modulation source 11", 0, 75, 20, 0},
    {1695, Kind::source, "Modulation source 12", 0, 76, 20, 0},
    {1703, Kind::source, "Modulation source 13", 0, 77, 20, 0},
    {1709, Kind::source, "Modulation source 14", 0, 78, 20, 0},
    {1715, Kind::source, "Modulation source 15", 0, 79, 20, 0},
    {1724, Kind::destination, "Modulation destination 11", 0, 95, 54, 0},
    {1732, Kind::destination, "Modulation destination 12", 0, 96, 54, 0},
    {1754, Kind::destination, "Modulation destination 13", 0, 97, 54, 0},
    {1773, Kind::destination, "Modulation destination 14", 0, 98, 54, 0},
    {1788, Kind::destination, "Modulation destination 15", 0, 99, 54, 0},
};

// Not every slider here has 128 steps. Coarse pitch has 96 and fine pitch 100, both starting in
// the middle (48 and 50), while the overdrive has 64 and starts at 64, the end of its travel. The
// feedback source is the one input list here that starts on entry 1.
const std::vector<Binding> filterAmpBindings = {
    {1052, Kind::slider, "Filter 1 Cutoff", 0, 16, 128, 64},
    {1054, Kind::slider, "Filter 1 Resonance", 0, 17, 128, 64},
    {1066, Kind::slider, "Filter 1 Shift", 0, 19, 128, 128},
    {1071, Kind::slider, "Filter 1 Drive", 0, 18, 128, 64},
    {1077, Kind::slider, "Filter 1 Tracking", 0, 230, 128, 64},
    {1276, Kind::slider, "WaveDelay Pitch coarse", 0, 180, 96, 48},
    {1278, Kind::slider, "WaveDelay Pitch fine", 0, 181, 100, 50},
    {1043, Kind::slider, "WaveDelay Cutoff", 0, 13, 128, 64},
    {1048, Kind::slider, "WaveDelay Feedback", 0, 14, 128, 64},
    {1287, Kind::slider, "WaveDelay Level", 0, 12, 128, 64},
    {1283, Kind::slider, "AMP Volume", 0, 20, 128, 64},
    {1060, Kind::slider, "AMP Panning", 0, 21, 128, 64},
    {1296, Kind::slider, "AMP Overdrive", 0, 62, 64, 64},
    {1563, Kind::slider, "Mod.Amount 16", 0, 51, 128, 64},
    {1564, Kind::slider, "Mod.Amount 17", 0, 52, 128, 64},
    {1565, Kind::slider, "Mod.Amount 18", 0, 53, 128, 64},
    {1566, Kind::slider, "Mod.Amount 19", 0, 54, 128, 64},
    {1567, Kind::slider, "Mod.Amount 20", 0, 55, 128, 64},
    {1293, Kind::switchBox, "WaveDelay Tracking On/Off", 0, 177, 127, 1},
    {1134, Kind::selector, "Filter 1 Type", 0, 229, 8, 0},
    {1150, Kind::selector, "Subsampling factor", 0, 272, 3, 0},
    {1152, Kind::selector, "Bit reducer", 0, 271, 16, 0},
    {1855, Kind::input, "WaveGuide input source", 0, 253, 15, 0},
    {1861, Kind::input, "WaveGuide feedback source", 0, 254, 15, 1},
    {1866, Kind::input, "Filter 1 input source", 0, 250, 15, 0},
    {1869, Kind::input, "Amplifier input source", 0, 255, 15, 0},
    {1734, Kind::source, "Modulation source 16", 0, 80, 20, 0},
    {1758, Kind::source, "Modulation source 17", 0, 81, 20, 0},
    {1777, Kind::source, "Modulation source 18", 0, 82, 20, 0},
    {1792, Kind::source, "Modulation source 19", 0, 83, 20, 0},
    {1799, Kind::source, "Modulation source 20", 0, 84, 20, 0},
    {1806, Kind::destination, "Modulation destination 16", 0, 100, 54, 0},
    {1817, Kind::destination, "Modulation destination 17", 0, 101, 54, 0},
    {1829, Kind::destination, "Modulation destination 18", 0, 102, 54, 0},
    {1841, Kind::destination, "Modulation destination 19", 0, 103, 54, 0},
    {1849, Kind::destination, "Modulation destination 20", 0, 104, 54, 0},
};

// The indexes repeat with a fixed stride. Each EG's delay lies 7 after the one before (185, 192,
// 199, 206), followed by attack, decay, sustain and release, with the trigger mode at delay + 6.
// The LFOs repeat every 4: waveform 213, rate 215, sync 216, then 217, 219, 220. As position 0 is
// the largest value, the sustains start at full level and the times at their shortest setting.
const std::vector<Binding> envelopeBindings = {
    {1902, Kind::switchBox, "EG 1 Attack punch on/off", 0, 318, 127, 0},
    {1904, Kind::switchBox, "EG 2 Attack punch on/off", 0, 319, 127, 0},
    {1906, Kind::switchBox, "EG 3 Attack punch on/off", 0, 320, 127, 0},
    {1908, Kind::switchBox, "EG 4 Attack punch on/off", 0, 321, 127, 0},
    {1215, Kind::slider, "EG 1 Delay time", 0, 185, 128, 128},
    {1223, Kind::slider, "EG 1 Attack time", 0, 186, 128, 128},
    {1226, Kind::slider, "EG 1 Decay time", 0, 187, 128, 128},
    {1041, Kind::slider, "EG 1 Sustain level", 0, 188, 128, 0},
    {1047, Kind::slider, "EG 1 Release time", 0, 189, 128, 128},
    {1051, Kind::slider, "EG 2 Delay time", 0, 192, 128, 128},
    {1053, Kind::slider, "EG 2 Attack time", 0, 193, 128, 128},
    {1055, Kind::slider, "EG 2 Decay time", 0, 194, 128, 128},
    {1065, Kind::slider, "EG 2 Sustain level", 0, 195, 128, 0},
    {1070, Kind::slider, "EG 2 Release time", 0, 196, 128, 128},
    {1076, Kind::slider, "EG 3 Delay time", 0, 199, 128, 128},
    {1079, Kind::slider, "EG 3 Attack time", 0, 200, 128, 128},
    {1082, Kind::slider, "EG 3 Decay time", 0, 201, 128, 128},
    {1097, Kind::slider, "EG 3 Sustain level", 0, 202, 128, 0},
    {1103, Kind::slider, "EG 3 Release time", 0, 203, 128, 128},
    {1109, Kind::slider, "EG 4 Delay time", 0, 206, 128, 128},
    {1112, Kind::slider, "EG 4 Attack time", 0, 207, 128, 128},
    {1115, Kind::slider, "EG 4 Decay time", 0, 208, 128, 128},
    {1127, Kind::slider, "EG 4 Sustain level", 0, 209, 128, 0},
    {1133, Kind::slider, "EG 4 Release time", 0, 210, 128, 128},
    {1146, Kind::slider, "LFO 1 Rate", 0, 215, 128, 64},
    {1173, Kind::slider, "LFO 2 Rate", 0, 219, 128, 64},
    {1189, Kind::slider, "LFO 3 Rate", 0, 223, 128, 64},
    {1206, Kind::slider, "LFO 4 Rate", 0, 227, 128, 64},
    {1185, Kind::selector, "EG 1 trigger mode", 0, 191, 7, 0},
    {1237, Kind::selector, "EG 2 trigger mode", 0, 198, 7, 0},
    {1241, Kind::selector, "EG 3 trigger mode", 0, 205, 7, 0},
    {1244, Kind::selector, "EG 4 trigger mode", 0, 212, 7, 0},
    {1164, Kind::selector, "LFO 1 Waveform", 0, 213, 7, 0},
    {1218, Kind::selector, "LFO 2 Waveform", 0, 217, 7, 0},
    {1201, Kind::selector, "LFO 3 Waveform", 0, 221, 7, 0},
    {1220, Kind::selector, "LFO 4 Waveform", 0, 225, 7, 0},
    {1248, Kind::selector, "LFO 1 Wave sync", 0, 216, 4, 0},
    {1251, Kind::selector, "LFO 2 Wave sync", 0, 220, 4, 0},
    {1255, Kind::selector, "LFO 3 Wave sync", 0, 224, 4, 0},
    {1258, Kind::selector, "LFO 4 Wave sync", 0, 228, 4, 0},
};

// Two spaces meet on this page. The reverb and chorus rows (space 2) are global and stay as they
// are when another part is selected; the rows in space 0 belong to the part being edited. Both
// preset lists start on entry 1, since entry 0 is "Project".
const std::vector<Binding> effectBindings = {
    {1885, Kind::bitmap, "Reverb on/off", 2, 23, 127, 0},
    {1886, Kind::bitmap, "Chorus on/off", 2, 24, 127, 0},
    {1894, Kind::bitmap, "Modulation effect on/off", 0, 317, 127, 0},
    {1890, Kind::bitmap, "Echo/Delay on/off", 0, 316, 127, 0},
    {1892, Kind::bitmap, "Sync to MIDI clock on/off", 0, 291, 127, 0},
    {1888, Kind::bitmap, "Overdrive on/off", 0, 315, 127, 0},
    {1630, Kind::slider, "Reverb Predelay", 2, 11, 128, 96},
    {1617, Kind::slider, "Reverb Time", 2, 12, 128, 64},
    {1619, Kind::slider, "Reverb Room size", 2, 13, 128, 96},
    {1621, Kind::slider, "Reverb Room structure", 2, 14, 128, 16},
    {1623, Kind::slider, "Reverb Diffusion", 2, 15, 128, 64},
    {1624, Kind::slider, "Reverb Damping", 2, 16, 128, 64},
    {1655, Kind::slider, "Chorus Speed", 2, 18, 128, 96},
    {1633, Kind::slider, "Chorus Spread", 2, 19, 128, 96},
    {1635, Kind::slider, "Chorus Delay", 2, 20, 128, 96},
    {1669, Kind::slider, "Chorus Depth", 2, 21, 128, 96},
    {1641, Kind::slider, "Global Chorus feedback", 2, 22, 128, 128},
    {1857, Kind::slider, "Modulation effect Speed", 0, 279, 128, 96},
    {1814, Kind::slider, "Modulation effect Delay", 0, 281, 128, 96},
    {1870, Kind::slider, "Modulation effect Depth", 0, 282, 128, 96},
    {1882, Kind::slider, "Modulation effect Level", 0, 284, 128, 96},
    {1837, Kind::slider, "Modulation effect Feedback", 0, 283, 128, 64},
    {1687, Kind::slider, "Echo/Delay Time 1", 0, 286, 128, 96},
    {1705, Kind::slider, "Echo/Delay Time 2", 0, 287, 128, 128},
    {1738, Kind::slider, "Echo/Delay Level", 0, 289, 128, 96},
    {1796, Kind::slider, "Echo/Delay HiCut", 0, 290, 128, 96},
    {1718, Kind::slider, "Echo/Delay Feedback", 0, 288, 128, 96},
    {1878, Kind::slider, "Overdrive input level", 0, 296, 128, 96},
    {1880, Kind::slider, "Overdrive cutoff", 0, 293, 128, 96},
    {1876, Kind::slider, "Overdrive tone control", 0, 294, 128, 96},
    {1874, Kind::slider, "Overdrive output level", 0, 295, 128, 128},
    {1873, Kind::selector, "Modulation effect type", 0, 278, 3, 0},
    {1781, Kind::selector, "Echo/Delay type", 0, 285, 3, 0},
    {1884, Kind::selector, "Overdrive type", 0, 292, 4, 0},
    {1615, Kind::selector, "Reverb presets", 2, 10, 25, 1},
    {1649, Kind::selector, "Chorus presets", 2, 17, 25, 1},
};

// The part mixer by rows, one control id per part, as its table lists them.
struct MixerRowIds {
    Kind kind;
    const char* name;  // "%1": the part number
    // Becomes the binding's index in spaceMixer. The part is kept in a separate field, so the
    // twelve controls of a row share one index.
    int column;
    int range;
    // Indexed by part from 0. The ids follow no common step, so they are written out. A row with
    // too few of them would be filled up with 0, and the test would then look for a control
    // "ctl0".
    std::array<int, numParts> ids;
};
// PartMixerBindings turns each row into one binding per part. The third id of the "Reverb Level
// %1" row, for example, gives control 1203 with index 0 and the tooltip "Reverb Level 3". The rows
// stand in no column order, so the column has to be read from the row and not from its place here.
const MixerRowIds mixerRows[] = {
    {Kind::slider,
     "Part Level %1",
     2,
     128,
     {1421, 1080, 1083, 1098, 1104, 1110, 1116, 1122, 1128, 1136, 1144, 1154}},
    {Kind::slider,
     "Reverb Level %1",
     0,
     128,
     {1190, 1197, 1203, 1208, 1212, 1217, 1222, 1228, 1233, 1239, 1246, 1252}},
    {Kind::slider,
     "Chorus Level %1",
     1,
     128,
     {1187, 1193, 1199, 1205, 1210, 1214, 1219, 1225, 1231, 1236, 1242, 1249}},
    {Kind::lyingSlider,
     "Panning %1",
     3,
     128,
     {1486, 1487, 1488, 1489, 1490, 1491, 1492, 1493, 1494, 1495, 1496, 1497}},
    {Kind::switchBox,
     "Mute Part %1",
     9,
     127,
     {1498, 1500, 1502, 1504, 1506, 1508, 1510, 1512, 1514, 1516, 1518, 1520}},
    {Kind::switchBox,
     "Solo Part %1",
     11,
     127,
     {1499, 1501, 1503, 1505, 1507, 1509, 1511, 1513, 1515, 1517, 1519, 1521}},
    {Kind::voices,
     "max. Voices for Part %1",
     10,
     16,
     {1452, 1474, 1475, 1476, 1477, 1478, 1480, 1481, 1482, 1483, 1484, 1485}},
    {Kind::channel,
     "MIDI channel and key range of Part %1",
     4,
     16,
     {1449, 1463, 1464, 1465, 1466, 1467, 1468, 1469, 1470, 1471, 1472, 1473}},
};

// Mixer defaults: levels 36, sends 128, pan 64, switches off, 4 voices for
// part 1 and none for the others, channel = part.
int MixerDefault(int column, int part) {
    // The part counts from 0, so part 1 starts on entry 0 of its channel list and part 12 on entry
    // 11. The mute and solo columns, 9 and 11, have no case of their own and get 0, switched off,
    // from the default branch; a new column with another start value needs a case.
    switch (column) {
        case 0:
        case 1:
            return 128;
        case 2:
            return 36;
        case 3:
            return 64;
        case 4:
            return part;
        case 10:
            return part == 0 ? 4 : 0;
        default:
            return 0;
    }
}

// Builds the mixer's expectations: first the four master sliders, which are global (space 2) and
// belong to no part, then the table rows multiplied by the parts. With twelve parts that makes 4 +
// 8 x 12 = 100 bindings, the number the page's ControlCount must report.
std::vector<Binding> PartMixerBindings() {
    std::vector<Binding> bindings = {
        {1161, Kind::slider, "Master Level", 2, 6, 128, 36},
        {1522, Kind::lyingSlider, "Master Panning", 2, 7, 128, 64},
        {1259, Kind::slider, "Reverb Master Level", 2, 8, 128, 128},
        {1256, Kind::slider, "Chorus Master Level", 2, 9, 128, 128},
    };
    for (const MixerRowIds& row : mixerRows) {
        for (int p = 0; p < numParts; ++p) {
            // The tooltip counts parts from 1, while the binding and MixerDefault count from 0.
            // For the panning row and p = 4 this adds control 1490, "Panning 5", column 3, range
            // 128, default 64, part 4.
            bindings.push_back({row.ids[p], row.kind,
                                QString::fromUtf8(row.name).arg(p + 1).toStdString(), spaceMixer,
                                row.column, row.range, MixerDefault(row.column, p), p});
        }
    }
    return bindings;
}

struct PageBindings {
    int tab;
    std::vector<Binding> bindings;
};

// Each call builds a new list with copies of the tables. The callers loop straight over the
// result, which keeps it alive until their loop ends; a reference to one of its rows must not be
// kept any longer.
std::vector<PageBindings> AllPages() {
    return {{waveMixerTab, waveMixerBindings}, {formantTab, formantBindings},
            {filterAmpTab, filterAmpBindings}, {envelopeTab, envelopeBindings},
            {effectTab, effectBindings},       {partMixerTab, PartMixerBindings()}};
}

// A null widget or one of another class gives false, and a class derived from the expected one
// passes. For the two slider kinds the static_cast runs only after the dynamic_cast has succeeded,
// so the orientation is read from a real slider.
bool IsKind(QWidget* w, Kind kind) {
    switch (kind) {
        case Kind::slider:
            return dynamic_cast<CZendariSlider*>(w) &&
                   static_cast<QSlider*>(w)->orientation() == Qt::Vertical;
        case Kind::lyingSlider:
            return dynamic_cast<CZendariSlider*>(w) &&
                   static_cast<QSlider*>(w)->orientation() == Qt::Horizontal;
        case Kind::switchBox:
            return dynamic_cast<CZendariSwitch*>(w) != nullptr;
        case Kind::bitmap:
            return dynamic_cast<CZendariBitmapSwitch*>(w) != nullptr;
        case Kind::selector:
            return dynamic_cast<CZendariSelector*>(w) != nullptr;
        case Kind::source:
            return dynamic_cast<CZendariSourceSelector*>(w) != nullptr;
        case Kind::destination:
            return dynamic_cast<CZendariDestinationSelector*>(w) != nullptr;
        case Kind::input:
            return dynamic_cast<CZendariInputSelector*>(w) != nullptr;
        case Kind::voices:
            return dynamic_cast<CZendariVoicesField*>(w) != nullptr;
        case Kind::channel:
            return dynamic_cast<CZendariChannelField*>(w) != nullptr;
    }
    // Reached only for a value that has no case above, which then counts as a mismatch.
    return false;
}

class SoundPagesTest : public UiTest {
protected:
    // The controls of every page but the effect page (greyed by its on
    // switches) are enabled, except those listed.
    void ExpectOnlyGreyed(const std::set<int>& greyed, const std::string& why) {
        // The check works in both directions: a listed control must be greyed and an unlisted one
        // enabled, so a module that greys too much fails just like one that greys too little. The
        // pages need not be shown for this, because isEnabled does not depend on visibility. The
        // loop follows the bindings, so an id in the set counts only if it is bound on one of
        // these pages.
        for (const PageBindings& page : AllPages()) {
            if (page.tab == effectTab) continue;
            for (const Binding& b : page.bindings)
                EXPECT_EQ(Find<QWidget>(b.id)->isEnabled(), greyed.count(b.id) == 0)
                    << why << ": " << b.id;
        }
    }
};

// Table and page are compared from both sides. Each row must find its widget, and the equal count
// together with the duplicate check means that no further control is bound on the page. Adding a
// control to a page therefore needs a row in its table as well.
TEST_F(SoundPagesTest, EveryBindingHasItsKindAddressRangeDefaultAndTooltip) {
    for (const PageBindings& page : AllPages()) {
        CParameterPage& shown = frame->View().Page(page.tab);
        EXPECT_EQ(shown.ControlCount(), int(page.bindings.size())) << "page of tab " << page.tab;
        std::set<int> ids;
        for (const Binding& b : page.bindings) {
            SCOPED_TRACE(b.id);
            EXPECT_TRUE(ids.insert(b.id).second) << "duplicate id";
            // Searched below this page and not in the whole window, so a control with the right id
            // on the wrong page is reported as missing.
            auto* widget = shown.findChild<QWidget*>(QStringLiteral("ctl%1").arg(b.id));
            ASSERT_NE(widget, nullptr) << "on the page of tab " << page.tab;
            EXPECT_TRUE(IsKind(widget, b.kind));
            CParameterControl* control = ParameterControlOf(widget);
            // Has to be an ASSERT, as the lines below use the pointer.
            ASSERT_NE(control, nullptr);
            const ParameterBinding& bound = control->Binding();
            EXPECT_EQ(bound.space, b.space);
            EXPECT_EQ(bound.index, b.index);
            EXPECT_EQ(bound.range, b.range);
            EXPECT_EQ(bound.defaultPosition, b.defaultPosition);
            EXPECT_EQ(bound.part, b.part);
            EXPECT_EQ(control->Position(), b.defaultPosition);
            EXPECT_EQ(widget->toolTip(), QString::fromStdString(b.name));
            // The range means different things here. A slider's is its largest position, so 128
            // gives the 129 positions 0 to 128; a list's is its number of entries, so 128 would
            // give positions 0 to 127.
            if (auto* slider = dynamic_cast<QSlider*>(widget)) {
                EXPECT_EQ(slider->maximum(), b.range);
            }
            if (auto* list = dynamic_cast<QComboBox*>(widget)) {
                EXPECT_EQ(list->count(), b.range);
            }
            // Mixer controls are left out of this lookup, which takes a space and an index but no
            // part: the controls of one mixer row have both in common and could not be told apart.
            // Elsewhere the pair must lead back to this very control.
            if (b.space != spaceMixer) {
                EXPECT_EQ(ControlFor(*data, b.space, b.index), control)
                    << "registered for values from outside";
            }
        }
    }
}

TEST_F(SoundPagesTest, ModuleSkipBitsGreyExactlyTheirModules) {
    struct Case {
        // The bit number in the skip mask, not the mask itself: bit 3 becomes 1u << 3 = 8.
        int bit;
        std::set<int> greyed;
    };
    // The modulation amounts, sources and destinations appear in none of these lists, so they must
    // stay enabled whichever module is skipped. The empty lists matter too: they require that
    // these bits grey nothing on the pages checked.
    const Case cases[] = {
        {3, {1833, 1843}},                                      // ring modulator
        {5, {1851, 1853, 1859, 1017, 1004, 1008}},              // mixer, inputs 1-3
        {6, {1865, 1868, 1011, 1015}},                          // mixer, inputs 4-5
        {7, {1871, 1086, 1288}},                                // wave shaper
        {14, {1975, 1911, 1977, 1913, 1915, 1917}},             // MultiOsc
        {8, {1855, 1861, 1293, 1276, 1278, 1043, 1048, 1287}},  // waveguide
        {9, {1134, 1866, 1052, 1054, 1066, 1071, 1077}},        // Filter 1
        {12, {1568, 1867, 1571, 1572, 1573, 1569, 1570}},       // Filter 2
        {13, {1863, 1847, 1061, 1159, 1182, 1084, 1168, 1186, 1091, 1175, 1191, 1198}},  // formant
        {0, {}},   // oscillators: their own page only
        {4, {}},   // pink noise has no controls
        {10, {}},  // nor has the overdrive: "AMP Overdrive" switches it on
    };
    // SetU replaces the whole mask, so a case does not inherit the bit of the one before, and the
    // controls greyed by that one must have come back. The mask is written straight into the
    // engine slot of part 1, so RefreshPartFlags has to run before the widgets are checked.
    for (const Case& c : cases) {
        E().partSlots[0].SetU(slotSkipMask, 1u << c.bit);
        frame->View().RefreshPartFlags(false);
        ExpectOnlyGreyed(c.greyed, "bit " + std::to_string(c.bit));
    }
    // Several bits at once, then all clear again.
    E().partSlots[0].SetU(slotSkipMask, (1u << 3) | (1u << 7));
    // The mask is now 8 + 128 = 136, and the expected set is the union of the lists for bits 3 and
    // 7.
    frame->View().RefreshPartFlags(false);
    ExpectOnlyGreyed({1833, 1843, 1871, 1086, 1288}, "bits 3 and 7");
    E().partSlots[0].SetU(slotSkipMask, 0);
    // An empty mask has to undo the greying, not merely add none.
    frame->View().RefreshPartFlags(false);
    ExpectOnlyGreyed({}, "no bit");
}

TEST_F(SoundPagesTest, EachEffectsControlsGreyWithItsOnSwitch) {
    struct Group {
        int onSwitch;
        std::vector<int> controls;
    };
    // The five switches and their 7 + 6 + 6 + 7 + 5 = 31 controls make up the 36 rows of
    // effectBindings, so a control added to the page belongs in one of these groups too. The MIDI
    // sync (1892) is a switch itself but depends on the echo, so it is listed as a control.
    const Group groups[] = {
        {1885, {1615, 1630, 1617, 1619, 1621, 1623, 1624}},
        {1886, {1649, 1655, 1633, 1635, 1669, 1641}},
        {1894, {1873, 1857, 1814, 1870, 1837, 1882}},
        {1890, {1781, 1892, 1687, 1705, 1718, 1796, 1738}},
        {1888, {1884, 1878, 1880, 1876, 1874}},
    };
    frame->View().SelectTab(effectTab);
    // Takes the ids of the switches expected to be on and checks all five groups each time, so an
    // effect that changes along with another one is noticed. The switches themselves must stay
    // enabled in either state, or an effect could not be switched on again.
    const auto expectGroups = [&](const std::set<int>& on, const char* how) {
        for (const Group& g : groups) {
            EXPECT_TRUE(Find<QWidget>(g.onSwitch)->isEnabled()) << how;
            for (int id : g.controls)
                EXPECT_EQ(Find<QWidget>(id)->isEnabled(), on.count(g.onSwitch) > 0)
                    << how << ": " << id << " of switch " << g.onSwitch;
        }
    };
    expectGroups({}, "all effects start off");

    QTest::mouseClick(Find<QAbstractButton>(1890), Qt::LeftButton);
    QTest::mouseClick(Find<QAbstractButton>(1885), Qt::LeftButton);
    expectGroups({1890, 1885}, "clicked on");
    // The echo's switch is in space 0, so its value lands in the slots of the edited part, here
    // part 1, while the reverb's goes to the globals.
    EXPECT_EQ(E().partSlots[0].I(316), 1) << "the echo's switch reached the engine";
    EXPECT_EQ(E().globals.I(23), 1) << "the reverb's switch reached the engine";

    // Loaded from the records: part 2's program has the overdrive on and the
    // echo off; the reverb switch is global and stays.
    data->currentProgram[1][315] = 1;
    // Both record values are set before SelectPart, which loads the part's program into the
    // controls. Indexes 315 and 316 are the on switches of the overdrive and the echo, so the echo
    // clicked on for part 1 must show as off again.
    data->currentProgram[1][316] = 0;
    frame->SelectPart(1);
    expectGroups({1888, 1885}, "loaded with part 2");

    // From outside (a MIDI controller): the posted value switches the chorus on.
    SetFromOutside(*data, 1, spaceGlobal, 24, 100);
    // The value waits in Qt's event queue until this call delivers it; without it the chorus
    // controls would still be greyed in the check below.
    QCoreApplication::sendPostedEvents();
    expectGroups({1888, 1885, 1886}, "chorus on from outside");
}

// A slider moved to position 0 (its largest value) from the keyboard.
void MoveToPositionZero(QSlider* slider) {
    // The Home key takes a QSlider to its minimum through its own key handling, as a user would,
    // where setValue would bypass that. The slider must be enabled, because a greyed one does not
    // react to keys.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
}

TEST_F(SoundPagesTest, ASliderMoveOnEachPageReachesItsEngineSlot) {
    // Far below the resolution of a float near 1, so 1.0f + eps is 1.0f again. It keeps the
    // expected values in the form of the engine's formulas without changing them.
    constexpr float eps = 1e-12f;
    E().partSlots[2].SetU(slotSkipMask, 0);  // every module in use: nothing greyed
    // Comes before the echo is clicked on, because that switch belongs to the part being edited
    // and would otherwise be set for another one.
    frame->SelectPart(2);                    // the sound pages edit part 3
    // The same index that the first case changes for part 3. Comparing it at the end shows that
    // the move did not reach part 1 as well.
    const float part1MixLevel = E().partTargets[0].F(7);
    // The echo and the reverb on, so their controls can be moved.
    QTest::mouseClick(Find<QAbstractButton>(1890), Qt::LeftButton);
    QTest::mouseClick(Find<QAbstractButton>(1885), Qt::LeftButton);
    struct Case {
        int tab;
        int id;
        // A function and not a value, because the slot is read twice, before and after the move.
        std::function<float()> slot;
        float expected;  // at position 0 (x = 1)
    };
    // The cases differ in where the value lands: in the part's target block, directly in its
    // slots, in the globals, or in the mixer's targets. For the room size, x = 1 gives 99 x 1 + 1
    // = 100. The last case moves a control of part 5 while part 3 is edited, so its slot has index
    // 4 and not 2.
    const Case cases[] = {
        {waveMixerTab, 1017, [&] { return E().partTargets[2].F(7); }, 1.0f + eps},  // x + eps
        {formantTab, 1198, [&] { return E().partTargets[2].F(31); }, 1.0f + eps},
        {filterAmpTab, 1054, [&] { return E().partTargets[2].F(17); }, 1.0f + eps},
        {envelopeTab, 1055, [&] { return E().partSlots[2].F(194); }, 1.0f},  // x
        // 0.99 x + eps into the target block.
        {effectTab, 1718, [&] { return E().partTargets[2].F(288); }, 0.99f + eps},
        // Room size: 99 (x + eps) + 1 metres, global.
        {effectTab, 1619, [&] { return E().globals.F(13); }, 100.0f},
        // Chorus send of part 5 whatever part is edited: x + eps.
        {partMixerTab, 1210, [&] { return E().mixTargets[4].F(mixTargetChorus); }, 1.0f + eps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        frame->View().SelectTab(c.tab);
        // Needed for the check that the move changed something. This works because the sliders
        // chosen start at 64, 96 or 128; one whose default is already 0, such as a sustain level,
        // would fail it.
        const float before = c.slot();
        MoveToPositionZero(Find<QSlider>(c.id));
        // Checked apart from the slot, so that a key press without effect can be told from a wrong
        // conversion on the way to the engine.
        EXPECT_EQ(Find<QSlider>(c.id)->value(), 0);
        EXPECT_NE(c.slot(), before);
        EXPECT_FLOAT_EQ(c.slot(), c.expected);
    }
    EXPECT_EQ(E().partTargets[0].F(7), part1MixLevel) << "part 1 untouched";
}

// A preset name as the effect bank file keeps it: Windows-1252 bytes.
void SetPresetName(EffectPreset& preset, std::string_view bytes) {
    // Copies the bytes alone: no terminator is added and what follows them in the name is left as
    // it was. The text must not be longer than the name, since std::copy does not check the room.
    std::copy(bytes.begin(), bytes.end(), preset.name.begin());
}

TEST_F(SoundPagesTest, PresetListsTakeTheEffectBankNamesAndKeepTheirEntry) {
    auto* reverb = Find<QComboBox>(1615);
    auto* chorus = Find<QComboBox>(1649);
    for (QComboBox* list : {reverb, chorus}) {
        // One entry for "Project" and 24 for the bank, so preset i of the bank appears as entry i
        // + 1: reverb[0] as entry 1 and chorus[23] as entry 24.
        ASSERT_EQ(list->count(), 25);
        EXPECT_EQ(list->itemText(0), QStringLiteral("Project"));
        for (int i = 1; i < 25; ++i) EXPECT_TRUE(list->itemText(i).isEmpty()) << i;
        EXPECT_EQ(list->currentIndex(), 1) << "the presets start on entry 1";
    }
    frame->View().SelectTab(effectTab);
    // An entry other than the starting one, chosen before the names arrive. If the list were
    // cleared and filled again without restoring its choice, the index would no longer be 3
    // afterwards.
    ParameterControlOf(reverb)->SetPosition(3);

    EffectBank bank;
    SetPresetName(bank.reverb[0], "Hall");
    SetPresetName(bank.reverb[1], "Caf\xe9 room");
    // In Windows-1252 the byte 0x80 is the euro sign, while in Latin-1 it is a control character,
    // so this name tells the two apart where the 0xe9 above, the same letter in both, cannot. A \x
    // escape takes in all hex digits that follow; here the "u" ends it.
    SetPresetName(bank.reverb[2], "\x80uro plate");
    SetPresetName(bank.chorus[23], "Last chorus");
    ShowEffectPresetNames(frame->View().Page(effectTab), bank);

    EXPECT_EQ(reverb->count(), 25);
    EXPECT_EQ(reverb->itemText(0), QStringLiteral("Project"));
    EXPECT_EQ(reverb->itemText(1), QStringLiteral("Hall"));
    EXPECT_EQ(reverb->itemText(2), QString::fromUtf8("Caf\u00e9 room")) << "Windows-1252 text";
    EXPECT_EQ(reverb->itemText(3), QString::fromUtf8("\u20acuro plate"));
    EXPECT_EQ(reverb->currentIndex(), 3) << "the chosen preset stays chosen";
    EXPECT_EQ(chorus->itemText(24), QStringLiteral("Last chorus"));
    EXPECT_EQ(chorus->currentIndex(), 1);
}

TEST_F(SoundPagesTest, SavePresetButtonsWaitForTheirWork) {
    frame->View().SelectTab(effectTab);
    QTest::mouseClick(Find<QAbstractButton>(1885), Qt::LeftButton);  // reverb on
    QTest::mouseClick(Find<QAbstractButton>(1886), Qt::LeftButton);  // chorus on
    auto* saveReverb = Find<QPushButton>(1632);
    auto* saveChorus = Find<QPushButton>(1663);
    ASSERT_NE(saveReverb, nullptr);
    ASSERT_NE(saveChorus, nullptr);
    // Both effects are on at this point, so the buttons are greyed only because no work has been
    // connected to them yet.
    EXPECT_FALSE(saveReverb->isEnabled());
    EXPECT_FALSE(saveChorus->isEnabled());

    // The callbacks hold references to these counters, so they must not run once the test body has
    // ended.
    int reverbSaves = 0;
    int chorusSaves = 0;
    ConnectSavePreset(frame->View().Page(effectTab), EffectKind::reverb, [&] { ++reverbSaves; });
    ConnectSavePreset(frame->View().Page(effectTab), EffectKind::chorus, [&] { ++chorusSaves; });
    // Adds 10 so that the one click below shows which callbacks ran: 10 means only the later one,
    // 1 only the earlier, and 11 both.
    ConnectSavePreset(frame->View().Page(effectTab), EffectKind::chorus,
                      [&] { chorusSaves += 10; });
    EXPECT_TRUE(saveReverb->isEnabled());
    QTest::mouseClick(saveReverb, Qt::LeftButton);
    QTest::mouseClick(saveChorus, Qt::LeftButton);
    EXPECT_EQ(reverbSaves, 1);
    EXPECT_EQ(chorusSaves, 10) << "a later connection replaces the earlier";

    // The second click switches the reverb off again. The button's work is still connected, so it
    // needs both: its effect on and something to do.
    QTest::mouseClick(Find<QAbstractButton>(1885), Qt::LeftButton);  // reverb off
    EXPECT_FALSE(saveReverb->isEnabled()) << "greyed with the reverb";
}

}  // namespace
}  // namespace zendari::test
