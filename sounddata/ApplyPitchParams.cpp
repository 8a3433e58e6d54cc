// Pitch parameters: portamento time, master pitch, the three oscillators'
// tracking, detune/ratio switch, coarse and fine pitch, waveforms, WM and
// sync switches, the waveguide pitch, the shaper curve and the MultiOsc.
// Pitch values are in pitch units: 1/192 per semitone, 1.0 = 16 octaves.
#include <cmath>

#include "ControlRegistry.h"
#include "EngineTables.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundParamApply.h"
#include "ValueTexts.h"

namespace zendari {

namespace {

constexpr double semitone = 1.0 / 192.0;
constexpr double pitchOctaves = 16.0;
constexpr double masterPitchBase = 0.6470571;  // pitch of the master's centre position
constexpr double fineDivisor = 9600.0;         // shown fine value / this = pitch units
constexpr int reservedTrackingSwitch = 179;    // stored and applied, no control
constexpr int coarseCentre = 48;
constexpr int fineCentre = 50;
constexpr int ratioCoarseTop = 96;
constexpr int ratioFineTop = 100;

// The three oscillators' parameter indices.
// ratioN and ratioF hold the ratio-mode numbers: the ratio N and the fine
// amount F (percent of the way to N + 1).
struct OscillatorIds {
    int ratio, coarse, fine, ratioN, ratioF;
};
constexpr OscillatorIds oscillators[3] = {
    {slotOsc1Ratio, slotOsc1Coarse, slotOsc1Fine, slotOsc1RatioN, slotOsc1RatioFine},
    {slotOsc2Ratio, slotOsc2Coarse, slotOsc2Fine, slotOsc1RatioN + 2, slotOsc1RatioFine + 2},
    {slotOsc3Ratio, slotOsc3Coarse, slotOsc3Fine, slotOsc1RatioN + 4, slotOsc1RatioFine + 4},
};

// The oscillator (0..2) whose parameter `index` is `field`, or -1.
int OscillatorOf(int index, int OscillatorIds::*field) {
    for (int n = 0; n < 3; ++n)
        if (oscillators[n].*field == index) return n;
    return -1;
}

double DetuneFine(int g) {
    const double b = (fineCentre - g) * double(fineCentre - g) / fineCentre / fineDivisor;
    return (g > fineCentre ? -b : b) + valueEpsilon;
}

// Fine pitch of ratio mode: F percent of the step from ratio N to N + 1.
double RatioFine(int ratio, int fineAmount) {
    const double n = ratio < 1 ? 1.0 : ratio;
    return std::log2((n + 1.0) / n) * fineAmount / 100.0 / pitchOctaves + valueEpsilon;
}

bool RatioMode(const ParamChange& c, int osc) {
    return c.Current().I(oscillators[osc].ratio) != 0;
}

void ApplyCoarse(ParamChange& c, int osc) {
    const OscillatorIds& o = oscillators[osc];
    if (!RatioMode(c, osc)) {
        c.SetCurrent(o.coarse, (coarseCentre - c.g) * semitone + valueEpsilon);
        return;
    }
    const int n = RatioFor(c.g);
    c.SetCurrentInt(o.ratioN, n);
    c.SetCurrent(o.coarse, std::log2(double(n)) / pitchOctaves + valueEpsilon);
    c.SetCurrent(o.fine, RatioFine(n, c.Current().I(o.ratioF)));
}

void ApplyFine(ParamChange& c, int osc) {
    const OscillatorIds& o = oscillators[osc];
    if (!RatioMode(c, osc)) {
        c.SetCurrent(o.fine, DetuneFine(c.g));
        return;
    }
    const int f = ratioFineTop - c.g;
    c.SetCurrentInt(o.ratioF, f);
    c.SetCurrent(o.fine, RatioFine(c.Current().I(o.ratioN), f));
}

// Written even while suppressed: the editor reload must leave the engine in
// the mode its sliders are shown in.
void ApplyRatioSwitch(ParamChange& c, int osc) {
    const OscillatorIds& o = oscillators[osc];
    const int32_t on = c.g != 0 ? 1 : 0;
    const bool changed = c.Current().I(o.ratio) != on;
    c.SetCurrentInt(o.ratio, on);
    if (!c.wantText || !changed || !c.ControlsFollow()) return;
    SetControlPosition(c.data, spaceSound, o.coarse, on ? ratioCoarseTop : coarseCentre);
    SetControlPosition(c.data, spaceSound, o.fine, on ? ratioFineTop : fineCentre);
}

void ApplyTrackingSwitch(ParamChange& c) {
    if (c.write) c.SetCurrent(c.index, c.g != 0 ? 1.0 : 0.0);
    if (!c.wantText || !c.ControlsFollow()) return;
    if (c.index == slotOsc1Tracking) RefreshControl(c.data, spaceSound, slotOsc1Coarse);
    if (c.index == slotMultiOscTracking) RefreshControl(c.data, spaceSound, slotMultiOscPitch);
}

bool IsTrackingSwitch(int i) {
    return i == slotOsc1Tracking || i == slotOsc2Tracking || i == slotOsc3Tracking ||
           i == slotWaveDelayTracking || i == reservedTrackingSwitch || i == slotPhaseSync ||
           i == slotMultiOscTracking;
}

void ApplyWrittenPitch(ParamChange& c) {
    const int i = c.index;
    if (const int osc = OscillatorOf(i, &OscillatorIds::coarse); osc >= 0)
        return ApplyCoarse(c, osc);
    if (const int osc = OscillatorOf(i, &OscillatorIds::fine); osc >= 0) return ApplyFine(c, osc);
    switch (i) {
        case slotPortamentoCoef: {
            const double t = c.g == 128 ? valueEpsilon : SliderSeconds(c.V());
            return c.SetCurrent(i, GlideCoefficient(t, c.engine.msPerTick));
        }
        case slotMasterCoarse:
            return c.SetCurrent(i,
                                (coarseCentre - c.g) * semitone + masterPitchBase + valueEpsilon);
        case slotMasterFine:
        case slotWaveDelayFine:
            return c.SetCurrent(i, DetuneFine(c.g));
        case slotOsc1Waveform:
        case slotOsc2Waveform:
        case slotOsc3Waveform:
        case slotMultiOscWaveform:
            if (c.g >= 0 && c.g < waveShapeCount) c.SetCurrentInt(i, c.g);
            return;
        case slotOsc1WmRef:
            return c.SetCurrentInt(i, c.g != 0 ? sigOsc1 : sigNull);
        case slotOsc2WmRef:
            return c.SetCurrentInt(i, c.g != 0 ? sigOsc2 : sigNull);
        case slotOsc2Sync:
        case slotOsc3Sync:
        case slotMultiOscWmOn:
            return c.SetCurrentInt(i, c.g != 0 ? 1 : 0);
        case slotWaveDelayCoarse:
        case slotMultiOscPitch:
            return c.SetCurrent(i, (coarseCentre - c.g) * semitone + valueEpsilon);
        case slotWaveshape:
            if (c.g >= 0 && c.g < shaperCount) c.SetCurrentInt(i, c.g);
            return;
        default:
            return;
    }
}

bool OwnsPitch(int i) {
    switch (i) {
        case slotPortamentoCoef:
        case slotMasterCoarse:
        case slotMasterFine:
        case slotOsc1Coarse:
        case slotOsc1Fine:
        case slotOsc1Waveform:
        case slotOsc1WmRef:
        case slotOsc2Coarse:
        case slotOsc2Fine:
        case slotOsc2Waveform:
        case slotOsc2WmRef:
        case slotOsc2Sync:
        case slotOsc3Coarse:
        case slotOsc3Fine:
        case slotOsc3Waveform:
        case slotOsc3Sync:
        case slotWaveDelayCoarse:
        case slotWaveDelayFine:
        case slotWaveshape:
        case slotMultiOscPitch:
        case slotMultiOscWaveform:
        case slotMultiOscWmOn:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ApplyPitchParam(ParamChange& c) {
    const int i = c.index;
    if (const int osc = OscillatorOf(i, &OscillatorIds::ratio); osc >= 0) {
        ApplyRatioSwitch(c, osc);
        return true;
    }
    if (IsTrackingSwitch(i)) {
        ApplyTrackingSwitch(c);
        return true;
    }
    if (!OwnsPitch(i)) return false;
    if (c.write) ApplyWrittenPitch(c);
    return true;
}

}  // namespace zendari
