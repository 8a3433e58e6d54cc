// A literal model of a voice's audio path (sources, mixer, shaper, filters,
// waveguide, formant filter, amplifier) for the reference test: plain records
// of each module's ramps and state, `LookUp` on the engine's tables, and the
// per-tick audio handoff step by step. Written from the documented module
// definitions, not from the engine code; the engine's deliberate departures
// it keeps are marked "deliberate". Where a detail is left open the plain
// reading is taken.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "Engine.h"
#include "Rounding.h"
#include "SlotIds.h"

namespace zendari::model {

inline constexpr uint32_t mask24 = 0xFFFFFF;

// `LookUp`: index = x rounded to the nearest integer (ties to
// even) minus x_0, clamped to the table; value x * slope + offset.
template <int N>
inline float Look(const SegmentTable<N>& t, float x) {
    const double r = std::nearbyint(static_cast<double>(x)) - t.x0;
    const int index = std::isnan(r) ? 0 : static_cast<int>(std::clamp(r, 0.0, double(N - 1)));
    return x * t.seg[index].slope + t.seg[index].offset;
}

// Value of a wave band at a 24-bit phase: phi * slope[phi >> 16] + offset.
inline float Wave(const EngineTables& t, int band, uint32_t phase) {
    const Segment& s = t.waveBands[band][phase >> 16];
    return static_cast<float>(phase) * s.slope + s.offset;
}

// Band of a phase increment: j = (I >> 16) AND 127; band 0 for j = 0, band b
// for 2^(b-1) <= j < 2^b.
inline int BandOf(int shape, uint32_t increment) {
    const uint32_t j = (increment >> 16) & 127u;
    int band = 0;
    for (uint32_t limit = 1; band < 7 && j >= limit; limit <<= 1) ++band;
    return shape * 8 + band;
}

inline uint32_t Nearest(float x) {
    return static_cast<uint32_t>(RoundToInt(x));
}

struct Ramp {
    float value = 0.0f, inc = 0.0f;
    float Advance() { return value += inc; }
    void To(float target, float factor) { inc = (target - value) * factor; }
};

struct IntRampModel {
    uint32_t value = 0, inc = 0;
    void To(uint32_t target, int shift) { inc = (target - value) >> shift; }
};

struct FilterModel {
    Ramp input, feedback, output, g1, c1, c2, g2, c1b, c2b;
    float y1 = 0, y2 = 0, z1 = 0, z2 = 0;  // types 6, 7: t1 = y1, t2 = y2, t3 = z1, t4 = z2
    float feedbackValue = 0;
};

struct FormantBandModel {
    Ramp b, p, q;
    float out1 = 0, out2 = 0, in1 = 0, in2 = 0;
};

struct VoiceModel {
    IntRampModel inc[3], pulse1, pulse2;
    Ramp fm2, fm3;
    uint32_t phase[3] = {};
    int band[3] = {};
    int32_t subCounter[6] = {}, subPeriod[6] = {}, subThreshold[6] = {};
    float subOffset = 0;
    IntRampModel multiPulse, multiInc[6];
    uint32_t multiPhase[6] = {};
    int multiBand[6] = {};
    uint32_t seed = 0;
    float signal[signalWords] = {};
    Ramp mix[5], shaperGain;
    float shaperDc = 0;
    Ramp wgInput, wgDamping, wgFeedback;
    int32_t wgDelay = 0;
    float wgAllpass = 0, apIn = 0, apOut = 0, last = 0;
    int32_t writePos = 0;
    std::array<float, waveguideLength> line{};
    FilterModel filter[2];
    FormantBandModel formant[3];
    Ramp depth;
    Ramp overdrive, volume, pan;
    float ampDc = 0;
    int32_t silence = 0;
    bool filterSnap[2] = {}, formantSnap = false;
};

struct PeakModel {
    float filter1 = 0, filter2 = 0, amp = 0;
};

// The voices, the shared pink-noise states, the part buses of one block and
// the part peaks of one block.
struct Model {
    const EngineTables& t;
    std::array<VoiceModel, 8> voice{};
    std::array<float, 6> pink{};
    std::array<std::array<StereoFrame, blockFrames>, numParts> bus{};
    std::array<PeakModel, numParts> peak{};
};

// Audio handoff per tick.

inline void HandoffSources(const Model& m, VoiceModel& v, const PartSlotArray& s,
                           const VoiceControl& c) {
    const EngineTables& t = m.t;
    const uint32_t skip = s.U(slotSkipMask);
    const int shift = 5 - s.I(slotSubsamplingCode);
    const float factor = s.F(slotRampFactor);
    auto increment = [&](float p) { return Nearest(Look(t.pitchToIncrement, 4096.0f * p)); };
    auto pulse = [](float w) {
        const int32_t p = RoundToInt(w * 8388608.0f + 8388608.0f);
        return static_cast<uint32_t>(std::clamp(p, 167772, 16609443));
    };
    const int shapes[3] = {s.I(slotOsc1Waveform), s.I(slotOsc2Waveform), s.I(slotOsc3Waveform)};
    uint32_t target[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && (skip & (k == 1 ? skipOsc2 : skipOsc3))) continue;
        target[k] = increment(c[vc::osc1Pitch + k] + c[vc::pitchOffset]);
        v.inc[k].To(target[k], shift);
        v.band[k] = BandOf(shapes[k], target[k]);
    }
    v.pulse1.To(pulse(c[slotOsc1Wm]), shift);
    if (!(skip & skipOsc2)) v.pulse2.To(pulse(c[slotOsc2Wm]), shift);
    auto fmDepth = [](float a) { return std::max(a * 8388608.0f, 1e-13f) * 5.093066215515137f; };
    v.fm2.To(fmDepth(c[slotOsc2FmAmount]), factor);
    v.fm3.To(fmDepth(c[slotOsc3FmAmount]), factor);
    if (!(skip & skipOsc1Sub) && target[0] != 0) {
        const uint32_t p = 0x1000000u / target[0];
        const float w = c[slotOsc1Wm];
        const uint32_t u = (p * Nearest((w + 1.0f) * 256.0f)) >> 9;
        for (int k = 1; k <= 6; ++k) {
            v.subPeriod[k - 1] = static_cast<int32_t>(k * p);
            v.subThreshold[k - 1] = static_cast<int32_t>(k * u);
        }
        v.subOffset = w;
    }
    if (!(skip & skipMultiOsc)) {
        // The MultiOsc pitch plus the common pitch word, as for OSC1..3.
        const float base =
            Look(t.pitchToIncrement, 4096.0f * (c[vc::multiOscPitch] + c[vc::pitchOffset]));
        static constexpr float d[6] = {0.46757999f, 0.41637999f, 0.03584f,
                                       -0.04437f,   -0.15017f,   -0.42491f};
        for (int k = 0; k < 6; ++k) {
            const uint32_t multi = Nearest((c[slotMultiOscDetune] * d[k] + 1.0f) * base);
            v.multiInc[k].To(multi, shift);
            v.multiBand[k] = BandOf(s.I(slotMultiOscWaveform), multi);
        }
        v.multiPulse.To(pulse(c[slotMultiOscWm]), shift);
    }
}

struct Targets {
    float g1, c1, c2, g2, c1b, c2b, output, feedback;
};

inline Targets FilterTargetsOf(const EngineTables& t, int type, float cutoff, float resonance,
                               float shift, float correction) {
    float c = cutoff + correction;
    if (c >= 0.99f) c = 0.99f;
    float c2 = c + shift;
    if (c2 >= 0.99f) c2 = 0.99f;
    const float r = std::min(std::max(resonance, 1e-13f), 1.0f);
    const float x1 = 4096.0f * c, x2 = 4096.0f * c2;
    auto R = [&](const SegmentTable<1024>& curve) { return Look(curve, 1024.0f * c); };
    auto section = [&](const BiquadCurves& gain, const BiquadCurves& poles, float x) {
        return std::array<float, 3>{Look(gain.gain, x), Look(poles.c1, x), Look(poles.c2, x)};
    };
    auto both = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return Targets{a[0], a[1], a[2], b[0], b[1], b[2], 1.0f, 0.0f};
    };
    const std::array<float, 3> none = {1e-13f, 1e-13f, 1e-13f};
    Targets f{};
    switch (type) {
        case 0:
            f = both(section(t.lp4A, t.lp4B, x1), section(t.lp4B, t.lp4A, x2));
            f.feedback = -1024.0f * r * R(t.resoCurveLP4);
            break;
        case 1:
            f = both(section(t.hp4A, t.hp4B, x1), section(t.hp4B, t.hp4A, x2));
            f.feedback = 1024.0f * r;
            break;
        case 2:
            f = both(section(t.lp2, t.lp2, x2), section(t.hp2, t.hp2, x1));
            f.feedback = 1024.0f * r;
            break;
        case 3:
            f = both(section(t.lp2, t.lp2, x1), section(t.hp2, t.hp2, x2));
            f.feedback = 1024.0f * r;
            break;
        case 4:
            f = both(section(t.lp2, t.lp2, x1), none);
            f.feedback = -1024.0f * r * R(t.resoCurveLP2);
            f.output = 1.0f + r * R(t.resoCurveLP2);
            break;
        case 5:
            f = both(section(t.hp2, t.hp2, x1), none);
            f.feedback = 1024.0f * r;
            break;
        case 6: {
            const float g = Look(t.onePoleGain, x1);
            const float pole = Look(t.onePolePole, x1);
            f = Targets{g * g * g * g, pole, 1e-13f, pole, pole, 1e-13f, 1.0f, 0.0f};
            f.feedback = -1024.0f * r * R(t.resoCurveCC24);
            break;
        }
        default: {
            const float g = Look(t.onePoleGain, x1);
            f = Targets{g * g * Look(t.onePoleGain, x2),
                        Look(t.onePolePole, x1),
                        1e-13f,
                        1e-13f,
                        Look(t.onePolePole, x2),
                        1e-13f,
                        0.0f,
                        0.0f};
            f.feedback = -1024.0f * r * R(t.resoCurveCC18);
            f.output = (1.0f + r * R(t.resoCurveCC18)) / 2.0f;
            break;
        }
    }
    return f;
}

inline void HandoffFilters(const Model& m, VoiceModel& v, const PartSlotArray& s,
                           const VoiceControl& c) {
    const float factor = s.F(slotRampFactor);
    for (int n = 0; n < 2; ++n) {
        if (s.U(slotSkipMask) & (n == 0 ? skipFilter1 : skipFilter2)) continue;
        const int base =
            n == 0 ? slotFilter1Cutoff : slotFilter2Cutoff;  // cutoff, reso, drive, shift
        const Targets f =
            FilterTargetsOf(m.t, s.I(n == 0 ? slotFilter1Type : slotFilter2Type), c[base],
                            c[base + 1], c[base + 3], s.F(slotCutoffCorrection));
        FilterModel& r = v.filter[n];
        r.input.To(c[base + 2] * 1024.0f, factor);
        r.feedback.To(f.feedback, factor);
        // With the snap flag set the coefficients and the output gain take
        // their targets at once, with an increment of 1e-13.
        const bool snap = v.filterSnap[n];
        auto set = [&](Ramp& ramp, float target) {
            if (snap)
                ramp = Ramp{target, 1e-13f};
            else
                ramp.To(target, factor);
        };
        set(r.g1, f.g1);
        set(r.c1, f.c1);
        set(r.c2, f.c2);
        set(r.g2, f.g2);
        set(r.c1b, f.c1b);
        set(r.c2b, f.c2b);
        set(r.output, f.output);
        v.filterSnap[n] = false;
    }
}

inline void HandoffFormant(const Model& m, VoiceModel& v, const PartSlotArray& s,
                           const VoiceControl& c) {
    const EngineTables& t = m.t;
    const float factor = s.F(slotRampFactor);
    for (int n = 0; n < 3; ++n) {
        const float f = c[slotFormant1Frequency + 3 * n];
        const float r = c[slotFormant1Resonance + 3 * n];
        const float level = c[slotFormant1Level + 3 * n];
        float b, p, q;
        if (s.I(slotFormantMode) == 1) {
            q = Look(t.formantCos2, 4096.0f * f);
            b = Look(t.formantAllpassGain, 4096.0f * (f - r));
            p = Look(t.formantAllpassCoef, 4096.0f * (f - r));
        } else {
            const float radius = Look(t.formantDecay, 4096.0f * (f - r));
            p = 2.0f * Look(t.formantCos, 4096.0f * f) * radius;
            q = radius * radius;
            b = (1.0f - p + q) * level * Look(t.formantInvFreq, 4096.0f * f);
        }
        FormantBandModel& band = v.formant[n];
        if (v.formantSnap) {
            band.b = Ramp{b, 1e-13f};
            band.p = Ramp{p, 1e-13f};
            band.q = Ramp{q, 1e-13f};
        } else {
            band.b.To(b, factor);
            band.p.To(p, factor);
            band.q.To(q, factor);
        }
    }
    v.formantSnap = false;
    v.depth.To(c[slotFormantDepth], factor);
}

inline void HandoffWaveguide(const Model& m, VoiceModel& v, const PartSlotArray& s,
                             const VoiceControl& c) {
    const EngineTables& t = m.t;
    const float factor = s.F(slotRampFactor);
    float e = 1e-13f;
    if (s.I(slotSubsamplingCode) >= 1) e += 0.041666668f;
    if (s.I(slotSubsamplingCode) == 2) e += 0.041666668f;
    const float d = 1.0f - Look(t.decayTimeCoef, 128.0f * (c[slotWaveDelayCutoff] + e));
    const float fb = c[slotWaveDelayFeedback];
    float g = fb >= 1e-13f ? Look(t.decayTimeCoef, 128.0f * (fb + e))
                           : -Look(t.decayTimeCoef, -128.0f * (fb - e));
    g = std::min(std::max(g, -1.0f), 1.0f);
    v.wgInput.To(c[slotWaveDelayLevel], factor);
    v.wgDamping.To(d, factor);
    v.wgFeedback.To(g, factor);
    // Deliberate: the delay is capped at 2047 before d is taken off.
    auto delay = [&](float p) { return std::min(Look(t.pitchToDelay, 4096.0f * p), 2047.0f) - d; };
    const float D = delay(c[vc::waveguidePitch]);
    const float f = D + 0.5f - static_cast<float>(RoundToInt(D));
    v.wgAllpass = (1.0f - f) / (1.0f + f);
    v.wgDelay = RoundToInt(delay(c[vc::waveguidePitch] + c[vc::pitchOffset]));
}

// The whole handoff of one voice. The formant and waveguide steps run
// whether or not the module is skipped (no condition is named for them); while
// it is skipped nothing reads what they set.
inline void Handoff(const Model& m, VoiceModel& v, const PartSlotArray& s, const VoiceControl& c) {
    HandoffSources(m, v, s, c);
    HandoffFilters(m, v, s, c);
    HandoffFormant(m, v, s, c);
    const float factor = s.F(slotRampFactor);
    for (int k = 0; k < 5; ++k) v.mix[k].To(c[slotMixLevel1 + k], factor);
    v.shaperGain.To(c[slotShaperLevel], factor);
    HandoffWaveguide(m, v, s, c);
    v.overdrive.To(c[slotAmpOverdrive] * 2048.0f, factor);
    v.volume.To(c[slotAmpVolume], factor);
    v.pan.To(c[slotAmpPanning], factor);
}

// Changing "Filter 1 Type" / "Filter 2 type": the filter's state words,
// first-section output, feedback value and output and the shaper's DC
// blocker restart from 1e-12; Filter 1's change snaps both filters.
inline void RestartFilter(VoiceModel& v, int n) {
    FilterModel& f = v.filter[n];
    f.y1 = f.y2 = f.z1 = f.z2 = f.feedbackValue = 1e-12f;
    v.signal[n == 0 ? sigFilter1First : sigFilter2First] = 1e-12f;
    v.signal[n == 0 ? sigFilter1 : sigFilter2] = 1e-12f;
    v.shaperDc = 1e-12f;
    v.filterSnap[n] = true;
    if (n == 0) v.filterSnap[1] = true;
}

// Changing "Bandpass/Bandreject": every formant history word restarts from
// 1e-12 and the coefficients snap.
inline void RestartFormant(VoiceModel& v) {
    for (FormantBandModel& band : v.formant) band.out1 = band.out2 = band.in1 = band.in2 = 1e-12f;
    v.formantSnap = true;
}

}  // namespace zendari::model
