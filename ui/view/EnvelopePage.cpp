// The "EG/LFO" page (dialog 107): the four envelope generators (delay,
// attack, decay, sustain, release, trigger mode, attack punch) and the four
// LFOs (waveform, sync, rate). No module-skip bit greys them: envelopes and
// LFOs run for every voice.
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

constexpr int envelopeCount = 4;
constexpr int lfoCount = 4;
constexpr int envelopeRows = 7;
constexpr int lfoRows = 3;
// Sound indices of envelope n are these + 7n; of LFO n, these + 4n.
constexpr int envelopeIndexStride = 7;
constexpr int lfoIndexStride = 4;
constexpr int delayIndex = 185;
constexpr int triggerIndex = 191;
constexpr int punchIndex = 318;
constexpr int lfoWaveformIndex = 213;
constexpr int lfoRateIndex = 215;
constexpr int lfoSyncIndex = 216;

// Groups: EG 1, EG 2, LFO 1, LFO 2 above; EG 3, EG 4, LFO 3, LFO 4 below.
constexpr GroupRow groups[] = {
    {"EG 1", 0, 0, 1, 5}, {"EG 2", 0, 5, 1, 5}, {"LFO 1", 0, 10, 1, 2}, {"LFO 2", 0, 12, 1, 2},
    {"EG 3", 1, 0, 1, 5}, {"EG 4", 1, 5, 1, 5}, {"LFO 3", 1, 10, 1, 2}, {"LFO 4", 1, 12, 1, 2},
};
constexpr int envelopeGroup[envelopeCount] = {0, 1, 4, 5};
constexpr int lfoGroup[lfoCount] = {2, 3, 6, 7};

struct EnvelopeIds {
    int trigger, punch, delay, attack, decay, sustain, release;
};
constexpr EnvelopeIds envelopeIds[envelopeCount] = {
    {1185, 1902, 1215, 1223, 1226, 1041, 1047},
    {1237, 1904, 1051, 1053, 1055, 1065, 1070},
    {1241, 1906, 1076, 1079, 1082, 1097, 1103},
    {1244, 1908, 1109, 1112, 1115, 1127, 1133},
};

struct LfoIds {
    int waveform, sync, rate;
};
constexpr LfoIds lfoIds[lfoCount] = {
    {1164, 1248, 1146}, {1218, 1251, 1173}, {1201, 1255, 1189}, {1220, 1258, 1206}};

// Envelope times and levels read "   0.125".
constexpr const char* timeSample = "   0.000";

// An envelope group: row 0 trigger mode and punch, row 1 the five sliders.
constexpr std::array<ControlRow, envelopeCount * envelopeRows> EnvelopeRows() {
    std::array<ControlRow, envelopeCount * envelopeRows> rows{};
    for (int n = 0; n < envelopeCount; ++n) {
        const EnvelopeIds& id = envelopeIds[n];
        const int g = envelopeGroup[n];
        const int i = envelopeIndexStride * n;
        ControlRow* r = &rows[envelopeRows * n];
        r[0] = ListRow(id.trigger, K::selector, "EG %d trigger mode", triggerIndex + i, 7, 0,
                       "Trigger", Cell(g, 0, 0, 3));
        r[1] = SwitchRow(id.punch, "EG %d Attack punch on/off", punchIndex + n, 0, "Punch", "Punch",
                         Cell(g, 0, 3, 2));
        r[2] = Slider128(id.delay, "EG %d Delay time", delayIndex + i, 128, "Delay", Cell(g, 1, 0));
        r[3] = Slider128(id.attack, "EG %d Attack time", delayIndex + 1 + i, 128, "Attack",
                         Cell(g, 1, 1));
        r[4] = Slider128(id.decay, "EG %d Decay time", delayIndex + 2 + i, 128, "Decay",
                         Cell(g, 1, 2));
        r[5] = Slider128(id.sustain, "EG %d Sustain level", delayIndex + 3 + i, 0, "Sustain",
                         Cell(g, 1, 3));
        r[6] = Slider128(id.release, "EG %d Release time", delayIndex + 4 + i, 128, "Release",
                         Cell(g, 1, 4));
        for (int k = 0; k < envelopeRows; ++k) r[k] = FieldFor(Numbered(r[k], n + 1), timeSample);
    }
    return rows;
}

// An LFO group: waveform, sync and the rate slider, one above the other.
constexpr std::array<ControlRow, lfoCount * lfoRows> LfoRows() {
    std::array<ControlRow, lfoCount * lfoRows> rows{};
    for (int n = 0; n < lfoCount; ++n) {
        const LfoIds& id = lfoIds[n];
        const int g = lfoGroup[n];
        const int i = lfoIndexStride * n;
        ControlRow* r = &rows[lfoRows * n];
        r[0] = ListRow(id.waveform, K::selector, "LFO %d Waveform", lfoWaveformIndex + i, 7, 0,
                       "Waveform", Cell(g, 0, 0, 2));
        r[1] = ListRow(id.sync, K::selector, "LFO %d Wave sync", lfoSyncIndex + i, 4, 0, "Sync",
                       Cell(g, 1, 0, 2));
        r[2] = Slider128(id.rate, "LFO %d Rate", lfoRateIndex + i, 64, "Rate", Cell(g, 2, 0, 2));
        for (int k = 0; k < lfoRows; ++k) r[k] = Numbered(r[k], n + 1);
    }
    return rows;
}

constexpr auto controls = Join(EnvelopeRows(), LfoRows());

const PageTable envelopePage{"EG/LFO", 107, groups, controls, {}};

}  // namespace

const PageTable& EnvelopePageTable() {
    return envelopePage;
}

}  // namespace zendari
