// The value texts of the sound parameters, formatted exactly as the editor
// shows them (leading blanks included). Texts that depend on other settings
// (ratio mode, tracking, LFO and echo sync, the modulation pair) read the
// part's slots or the editor's positions as they stand after the write.
#include <cmath>

#include "AmountCurves.h"
#include "ModulationRouting.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundParamApply.h"
#include "ValueTexts.h"

namespace zendari {

namespace {

constexpr double lfoRateDivisor = 32.0;  // rate words advance once per 32-frame tick
constexpr double lfoLengthScale = 23.0;
constexpr double echoLengthScale = 10.0;
constexpr int formantBandStride = 3;
constexpr int lfoSyncMidi = 1;

// Holds a reference to the part's slots, so it is meant to live no longer than the SoundParamText
// call that builds it. The same position is kept as given (b), cut to an integer (g) and converted
// by SliderValue (v) and SliderX (x).
struct TextInput {
    const PartSlotArray& slots;
    int index;
    double b;
    int g;
    double v;
    double x;
    int sampleRate;
};

bool IsSelectorKind(ControlKind k) {
    return k == ControlKind::selector || k == ControlKind::source ||
           k == ControlKind::destination || k == ControlKind::input;
}

// Base 188, stride 7 and count 4 accept 188, 195, 202 and 209. The sign is tested first because a
// negative offset could also divide evenly.
bool InGroup(int index, int base, int stride, int count) {
    const int offset = index - base;
    return offset >= 0 && offset % stride == 0 && offset / stride < count;
}

// Oscillator 0..2 of a coarse or fine index (153/154, 161/162, 170/171).
int OscillatorOfPitch(int index) {
    switch (index) {
        case slotOsc1Coarse:
        case slotOsc1Fine:
            return 0;
        case slotOsc2Coarse:
        case slotOsc2Fine:
            return 1;
        case slotOsc3Coarse:
        case slotOsc3Fine:
            return 2;
        default:
            return -1;
    }
}
// Ordered by the oscillator number that OscillatorOfPitch returns.
constexpr int ratioSwitches[3] = {slotOsc1Ratio, slotOsc2Ratio, slotOsc3Ratio};

// The MultiOsc pitch yields -1 as oscillator, so the test for osc >= 0 must come before the ratio
// switch is read. Ratio mode takes precedence over tracking.
void PitchText(const TextInput& in, TextBuffer& t) {
    const int osc = OscillatorOfPitch(in.index);
    const bool ratio = osc >= 0 && in.slots.I(ratioSwitches[osc]) != 0;
    const bool fine =
        in.index == slotOsc1Fine || in.index == slotOsc2Fine || in.index == slotOsc3Fine;
    if (fine) {
        // The fine ratio text also needs the coarse ratio number, kept two slots apart per
        // oscillator: OSC3 reads slotOsc1RatioN + 4.
        if (ratio)
            RatioFineText(t, in.slots.I(slotOsc1RatioN + 2 * osc), in.b);
        else
            FinePitchText(t, in.b);
        return;
    }
    if (ratio) return CoarseRatioText(t, in.b);
    // Tracking is consulted for OSC1 and MultiOsc only; the coarse pitch of OSC2 and OSC3 reads in
    // semitones outside ratio mode.
    const bool untracked =
        (in.index == slotOsc1Coarse && in.slots.F(slotOsc1Tracking) == 0.0f) ||
        (in.index == slotMultiOscPitch && in.slots.F(slotMultiOscTracking) == 0.0f);
    if (untracked) return FixedFrequencyText(t, in.b, in.slots.F(slotMasterCoarse));
    CoarseSemitoneText(t, in.b);
}

// Sustain and LFO rate are picked out first; whatever is left is formatted as a time, with
// position 128 shown as exactly 0.
void EnvelopeLfoText(const TextInput& in, TextBuffer& t) {
    const int i = in.index;
    if (InGroup(i, slotEgSustain, egSlotStride, 4)) return Format(t, "   %5.3f", in.x);
    if (InGroup(i, slotLfoRate, lfoSlotStride, 4)) {
        // Moves from the rate slot to the sync slot of the same LFO: with rates from 215 and syncs
        // from 216, index 219 reads 220. When synced, position 64 passes 23 * 64 / 128 = 11.5 to
        // the note-length lookup.
        if (in.slots.I(i - slotLfoRate + slotLfoSync) == lfoSyncMidi)
            return t.Set(NoteLengthAt(NoteLengthIndex(lfoLengthScale * in.g / 128.0)).name);
        return Format(t, " %5.2f", PitchToHertz(in.x) / lfoRateDivisor);
    }
    // Delay, attack, decay and release times.
    Format(t, "   %5.3f", in.g == 128 ? 0.0 : SliderSeconds(in.v));
}

void EffectText(const TextInput& in, TextBuffer& t) {
    const double x = in.x;
    switch (in.index) {
        case slotModFxSpeed:
            return ModSpeedText(t, x);
        case slotModFxDelay:
            return ModDelayText(t, x, in.sampleRate);
        case slotModFxDepth:
            return Format(t, " %5.4f", x);
        case slotModFxFeedback:
            // Bipolar around position 64: 0 shows 0.99, 64 shows 0.00 and 128 shows -0.99.
            return Format(t, " %3.2f", 0.99 * (64 - in.g) / 64.0);
        case slotModFxLevel:
        case slotEchoLevel:
            return Format(t, " %3.2f", x);
        case slotEchoTime1:
        case slotEchoTime2:
            // Under sync the time is a note length, so the same position shows a different text
            // once the switch changes.
            if (in.slots.I(slotEchoSync) != 0)
                return t.Set(NoteLengthAt(NoteLengthIndex(echoLengthScale * x)).name);
            // The time grows with the square of x: at 44100 Hz, x = 1 gives about 728 ms and x =
            // 0.5 about 182 ms.
            return Format(t, " %4.0f ms", (0.99 * x) * (0.99 * x) * 32767000.0 / in.sampleRate);
        case slotEchoFeedback:
            return Format(t, " %3.2f", 0.99 * x);
        case slotEchoHiCut:
            // Exponential in x: 0 gives 345 Hz and 1 gives 345 * 64 = 22080 Hz.
            return HertzText(t, 345.0 * std::exp2(6.0 * x));
        case slotOverdriveCutoff:
            return HertzText(t, 40.0 * std::exp2(8.0 * x));
        case slotOverdriveTone:
            return Format(t, "  %5.3f", x);
        case slotOverdriveOutput:
            // Cutting before the offset decides the shown step: v = 100 gives 15.625, cut to 15,
            // so -5 dB; rounding the finished value would show -4.
            return Format(t, " %+3.0f dB", std::trunc(20.0 * in.v / 128.0) - 20.0);
        case slotOverdriveInput:
            return Format(t, " %+3.0f dB", std::trunc(60.0 * in.v / 128.0) - 12.0);
        case slotMorphFactor:
            // Position 0 shows 100.00, 64 shows 1.00 and 128 shows 0.01.
            return Format(t, " %4.2f", std::pow(10.0, (64 - in.g) / 32.0));
        default:
            return t.Clear();
    }
}

void LevelText(const TextInput& in, TextBuffer& t) {
    const double v = in.v;
    const double x = in.x;
    switch (in.index) {
        case slotOsc1Wm:
        case slotOsc2Wm:
        case slotMultiOscWm:
            return Format(t, "   %6.2f", v / 1.28);
        case slotOsc2FmAmount:
        case slotOsc3FmAmount:
            return Format(t, "   %5.2f", v / 8.0);
        case slotMixLevel1:
        case slotMixLevel1 + 1:
        case slotMixLevel1 + 2:
        case slotMixLevel1 + 3:
        case slotMixLevel1 + 4:
        case slotShaperLevel:
            return Format(t, "   %03.2f", x);
        case slotWaveDelayLevel:
        case slotFilter1Shift:
        case slotFilter2Shift:
            return Format(t, "   %+3d", 128 - in.g);
        case slotWaveDelayCutoff:
        case slotFilter1Resonance:
        case slotFilter2Resonance:
            return Format(t, "   %+5.3f", x);
        case slotWaveDelayFeedback: {
            // The sign factor makes the centre exactly 0, where the exponential alone would leave
            // 0.05. Position 32 gives 0.05 * 2^6 = 3.2, and position 96 gives -3.2.
            const double y = (64 - in.g) / 64.0;
            const double sign = y > 0.0 ? 1.0 : (y < 0.0 ? -1.0 : 0.0);
            return Format(t, " %+5.3f", sign * 0.05 * std::exp2(12.0 * std::abs(y)));
        }
        case slotFilter1Cutoff:
        case slotFormant1Frequency:
        case slotFormant1Frequency + formantBandStride:
        case slotFormant1Frequency + 2 * formantBandStride:
        case slotFilter2Cutoff:
            // x = 0 gives 20 and x = 1 gives 20480; %5f sets a minimum width and still prints six
            // decimals.
            return Format(t, "   %5f", 20.0 * std::exp2(10.0 * x));
        case slotFilter1Drive:
        case slotFilter2Drive:
            return Format(t, " %+3.0f dB", std::trunc(40.0 * v / 128.0) - 10.0);
        case slotAmpVolume:
            // The end position has its own text, since the formula below would give -40 dB there.
            if (in.g == 128) return t.Set(" -100dB");
            return Format(t, " %+3d dB", static_cast<int>(80.0 * v / 128.0) - 40);
        case slotAmpPanning:
            return Format(t, "   %+3d", 64 - in.g);
        case slotFormant1Resonance:
        case slotFormant1Resonance + formantBandStride:
        case slotFormant1Resonance + 2 * formantBandStride: {
            // The square spreads the low end: v = 0 gives r = -0.1 and shows 0.5, v = 64 gives
            // 0.15 and about 2.83, v = 128 gives 0.9 and 512.
            const double r = (v * v / 128.0 - 12.8) / 128.0;
            return Format(t, "   %5f", std::exp2(10.0 * r));
        }
        case slotFormant1Level:
        case slotFormant1Level + formantBandStride:
        case slotFormant1Level + 2 * formantBandStride:
            // Not cut like the drive texts, so printf rounds: v = 100 gives 4.6875 and shows +5
            // dB.
            return Format(t, " %+3.0f dB", 70.0 * v / 128.0 - 50.0);
        case slotFormantDepth:
            return Format(t, "   %3.2f", x);
        case slotAmpOverdrive:
            // This slider ends at 64, not 128, so its off position is 64 and position 0 shows +64
            // dB.
            if (in.g == 64) return t.Set(" Off ");
            return Format(t, " %+3d dB", 64 - in.g);
        case slotMultiOscDetune:
            return Format(t, "   %6.5f", 2.0 * x * x);
        default:
            return t.Clear();
    }
}

}  // namespace

// The order of the tests matters: list and switch kinds leave first, so the index ranges further
// down meet only parameters with a computed text. Ratio, tracking and sync are read from the
// slots, so the change must already be written when this runs.
void SoundParamText(const SoundData& data, int part, int index, double position, TextBuffer& t) {
    const Engine& e = data.synth->engine;
    const TextInput in{
        e.partSlots[part], index,       position, static_cast<int>(position), SliderValue(position),
        SliderX(position), e.sampleRate};
    const ControlKind kind = KindOf(spaceSound, index);
    if (kind == ControlKind::none || kind == ControlKind::onOff) return t.Clear();
    if (IsSelectorKind(kind)) return t.Set(EntryName(ValueList(spaceSound, index), in.g));
    // The curve depends on the slot's source and destination: index 38 is k = 2 and looks up 67
    // and 87. Their positions come from CurrentSoundPosition because the engine slots of those
    // numbers hold derived routing.
    if (index >= paramModAmount1 && index < paramModAmount1 + modSlotCount) {
        const int k = index - paramModAmount1;
        const AmountCurve curve =
            ModulationCurve(CurrentSoundPosition(data, part, paramModSource1 + k),
                            CurrentSoundPosition(data, part, paramModDestination1 + k));
        return AmountText(curve, position, t);
    }
    // Must precede the range tests: the MultiOsc pitch at 324 lies above slotModFxType and would
    // otherwise end in EffectText without a text.
    switch (index) {
        case slotPortamentoCoef:
            return Format(t, "   %5.3f", in.g == 128 ? 0.0 : SliderSeconds(in.v));
        case slotMasterCoarse:
        case slotWaveDelayCoarse:
            return Format(t, "   %+3d", 48 - in.g);
        case slotMasterFine:
        case slotWaveDelayFine:
            return FinePitchText(t, position);
        case slotOsc1Coarse:
        case slotOsc1Fine:
        case slotOsc2Coarse:
        case slotOsc2Fine:
        case slotOsc3Coarse:
        case slotOsc3Fine:
        case slotMultiOscPitch:
            return PitchText(in, t);
        case slotFilter1Tracking:
        case slotFilter2Tracking:
            return Format(t, "  %4.2f", in.v / 64.0);
        default:
            break;
    }
    // The upper bound is the sync slot of the fourth LFO, so the range spans all envelope and LFO
    // blocks.
    if (index >= slotEgDelay && index <= slotLfoSync + 3 * lfoSlotStride)
        return EnvelopeLfoText(in, t);
    if (index >= slotModFxType) return EffectText(in, t);
    LevelText(in, t);
}

}  // namespace zendari
