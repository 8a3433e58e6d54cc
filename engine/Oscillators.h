// The voice's sound sources: OSC1..3 with hard sync to OSC1, pulse-width (WM)
// and phase (FM) modulation, the sub-harmonic generator "Osc1 sh", the six-
// oscillator MultiOsc, white and pink noise; their per-sample steps and the
// per-tick audio handoff that turns pitches and modulated values into ramps.
// Phases and increments are the low 24 bits of 32-bit words (2^24 = 1 cycle).
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Engine.h"
#include "Lanes.h"
#include "Rounding.h"

namespace zendari {

// Per-part settings the oscillators read, decoded once per block.
struct OscPartParams {
    int32_t osc2FmSource = sigNull;
    int32_t osc3FmSource = sigNull;
    bool osc1Wm = false, osc2Wm = false, multiWm = false;
    bool osc2Sync = false, osc3Sync = false;
};

OscPartParams ReadOscPartParams(const PartSlotArray& slots);

ZENDARI_LANES_BEGIN

// Pulse-width modulation: the band read at the offset phase minus the band
// read at the phase, a pulse whose width is the offset.
inline float PulseOf(const WaveBand& band, uint32_t phase, uint32_t offset, float direct) {
    return PhaseLookUp(band, (phase + offset) & phaseMask) - direct;
}

// What a sync buffer holds at a sample where OSC1 did not wrap (phases are
// 24-bit, so no wrapped phase can equal it).
constexpr uint32_t noSync = 0xFFFFFFFFu;

// Each module of the voice chain is a run: it takes its state and ramps out
// of the voice record when it begins, Sample(i) computes voice sample i
// (reading its inputs at [i], writing its outputs at [i]), and End puts the
// state back. A block is Sample(0) ... Sample(n - 1); modules that feed each
// other back interleave their samples (VoiceRender.h).

// OSC1. `sync` (may be null) receives, per sample, the wrapped phase or noSync.
struct Osc1Run {
    IntRamp inc, pulse;
    uint32_t phase = 0;
    const WaveBand* band = nullptr;
    bool wm = false;
    float* out = nullptr;
    uint32_t* sync = nullptr;
    uint32_t lastWrap = noSync;

    Osc1Run() = default;
    Osc1Run(const VoiceAudio& va, const EngineTables& t, const OscPartParams& p, float* output,
            uint32_t* syncOut)
        : inc(va.osc1Inc),
          pulse(va.osc1Pulse),
          phase(va.oscPhase[0]),
          band(&t.waveBands[va.oscBand[0]]),
          wm(p.osc1Wm),
          out(output),
          sync(syncOut) {}

    void Sample(int i) {
        inc.value += inc.inc;
        const uint32_t next = (phase + inc.value) & phaseMask;
        if (sync) {
            const bool wrapped = next < phase;  // the synced followers restart
            sync[i] = wrapped ? next : noSync;
            if (wrapped) lastWrap = next;
        }
        phase = next;
        float v = PhaseLookUp(*band, phase);
        if (wm) {
            v = PulseOf(*band, phase, pulse.value, v);
            pulse.value += pulse.inc;
        }
        out[i] = v;
    }

    void End(VoiceAudio& va) const {
        va.osc1Inc = inc;
        va.osc1Pulse = pulse;
        va.oscPhase[0] = phase;
    }
};

// OSC1 of up to four voices of a part side by side: each lane computes
// exactly what Osc1Run computes, its wraps included when followers take its
// sync.
struct Osc1Quad {
    LaneUInts inc = {}, incStep = {}, pulse = {}, pulseStep = {}, phase = {};
    LaneUInts lastWrap = BroadcastTo<LaneUInts>(noSync);
    const Segment* band[laneCount] = {};
    LaneOutput out = {};
    LaneSyncOut sync = {};

    void Set(int l, const Osc1Run& r) {
        inc[l] = r.inc.value;
        incStep[l] = r.inc.inc;
        pulse[l] = r.pulse.value;
        pulseStep[l] = r.pulse.inc;
        phase[l] = r.phase;
        lastWrap[l] = r.lastWrap;
        band[l] = r.band->data();
        out.Set(l, r.out);
        sync.Set(l, r.sync);
    }

    void Get(int l, Osc1Run& r) const {
        r.inc.value = inc[l];
        r.pulse.value = pulse[l];
        r.phase = phase[l];
        r.lastWrap = lastWrap[l];
    }

    template <bool wm, bool synced>
    [[gnu::always_inline]] void SampleAs(int i) {
        inc += incStep;
        const LaneUInts next = (phase + inc) & phaseMask;
        if constexpr (synced) {
            const auto wrapped = next < phase;  // the synced followers restart
            Put(sync, i, wrapped ? next : BroadcastTo<LaneUInts>(noSync));
            lastWrap = wrapped ? next : lastWrap;
        }
        phase = next;
        Lanes v = PhaseLookUp(band, phase);
        if constexpr (wm) {
            v = PhaseLookUp(band, (phase + pulse) & phaseMask) - v;
            pulse += pulseStep;
        }
        Put(out, i, v);
    }

    template <typename F>
    static void WithSampler(const Osc1Run& r, F&& f) {
        WithFlags(
            [&](auto wm, auto synced) {
                f([](Osc1Quad& q, int i) {
                    q.SampleAs<decltype(wm)::value, decltype(synced)::value>(i);
                });
            },
            r.wm, r.sync != nullptr);
    }
};

// OSC2 (k = 1) or OSC3 (k = 2). The phase runs on all 32 bits (only the low
// 24 are read). `fm` null: no FM source (no offset, the depth ramp stays);
// `sync` null: not synced; `wm`: pulse-width modulation on (OSC2 only). The
// FM offset is the source times the depth, rounded; the pulse reading
// ignores it.
struct FollowerRun {
    int k = 1;
    IntRamp inc, pulse;
    FloatRamp depth;
    uint32_t phase = 0;
    const WaveBand* band = nullptr;
    bool wm = false;
    const float* fm = nullptr;
    const uint32_t* sync = nullptr;
    float* out = nullptr;

    FollowerRun() = default;
    FollowerRun(const VoiceAudio& va, int index, const EngineTables& t, bool pulseWidth,
                const float* fmIn, const uint32_t* syncIn, float* output)
        : k(index),
          inc(index == 1 ? va.osc2Inc : va.osc3Inc),
          pulse(index == 1 ? va.osc2Pulse : IntRamp{}),
          depth(index == 1 ? va.osc2Fm : va.osc3Fm),
          phase(va.oscPhase[index]),
          band(&t.waveBands[va.oscBand[index]]),
          wm(pulseWidth),
          fm(fmIn),
          sync(syncIn),
          out(output) {}

    void Sample(int i) {
        if (sync && sync[i] != noSync) phase = sync[i];
        inc.value += inc.inc;
        phase += inc.value;
        uint32_t offset = 0;
        if (fm) {
            offset = static_cast<uint32_t>(RoundToInt(fm[i] * depth.value));
            depth.value += depth.inc;
        }
        float v = PhaseLookUp(*band, (phase + offset) & phaseMask);
        if (wm) {
            pulse.value += pulse.inc;
            v = PulseOf(*band, phase, pulse.value, v);
        }
        out[i] = v;
    }

    void End(VoiceAudio& va) const {
        (k == 1 ? va.osc2Inc : va.osc3Inc) = inc;
        (k == 1 ? va.osc2Fm : va.osc3Fm) = depth;
        if (k == 1) va.osc2Pulse = pulse;
        va.oscPhase[k] = phase;
    }
};

// OSC2 or OSC3 of up to four voices of a part side by side: each lane
// computes exactly what FollowerRun computes for its voice.
struct FollowerQuad {
    LaneUInts inc = {}, incStep = {}, pulse = {}, pulseStep = {}, phase = {};
    LaneRamp depth = {};
    const Segment* band[laneCount] = {};
    LaneInput fm = {};
    LaneSyncIn sync = {};
    LaneOutput out = {};

    void Set(int l, const FollowerRun& r) {
        inc[l] = r.inc.value;
        incStep[l] = r.inc.inc;
        pulse[l] = r.pulse.value;
        pulseStep[l] = r.pulse.inc;
        depth.value[l] = r.depth.value;
        depth.inc[l] = r.depth.inc;
        phase[l] = r.phase;
        band[l] = r.band->data();
        fm.Set(l, r.fm);
        sync.Set(l, r.sync);
        out.Set(l, r.out);
    }

    void Get(int l, FollowerRun& r) const {
        r.inc.value = inc[l];
        r.pulse.value = pulse[l];
        r.depth.value = depth.value[l];
        r.phase = phase[l];
    }

    template <bool modulated, bool synced, bool wm>
    [[gnu::always_inline]] void SampleAs(int i) {
        if constexpr (synced) {
            const LaneUInts s = sync[i];
            phase = s != noSync ? s : phase;
        }
        inc += incStep;
        phase += inc;
        LaneUInts offset = {};
        if constexpr (modulated) {
            offset = reinterpret_cast<LaneUInts>(RoundToInt(fm[i] * depth.value));
            depth.value += depth.inc;
        }
        Lanes v = PhaseLookUp(band, (phase + offset) & phaseMask);
        if constexpr (wm) {
            pulse += pulseStep;
            v = PhaseLookUp(band, (phase + pulse) & phaseMask) - v;
        }
        Put(out, i, v);
    }

    template <typename F>
    static void WithSampler(const FollowerRun& r, F&& f) {
        WithFlags(
            [&](auto modulated, auto synced, auto wm) {
                f([](FollowerQuad& q, int i) {
                    q.SampleAs<decltype(modulated)::value, decltype(synced)::value,
                               decltype(wm)::value>(i);
                });
            },
            r.fm != nullptr, r.sync != nullptr, r.wm);
    }
};

// Six pulse counters at 1/1 ... 1/6 of OSC1's period, each high (0.333) once
// it passes its threshold; the offset term removes most of their mean. The
// counters run side by side in two vectors (0..3 and 4, 5 with two idle
// lanes), without branches; the sum of the high ones is 1e-16 plus 0.333
// once per high counter in counter order, which depends only on how many are
// high (adding nothing for a low one changes no bit), so it is read from a
// table of those sums.
struct SubHarmonicRun {
    static constexpr int counters = 6;
    LaneInts counter[2] = {}, threshold[2] = {}, period[2] = {};
    float offset = 0.0f;
    float* out = nullptr;

    SubHarmonicRun() = default;
    SubHarmonicRun(const VoiceAudio& va, float* output) : offset(va.subOffset), out(output) {
        for (int m = 0; m < 2 * laneCount; ++m) {
            const int h = m / laneCount, l = m % laneCount;
            const bool real = m < counters;
            counter[h][l] = real ? va.subCounter[m] : 0;
            threshold[h][l] = real ? va.subThreshold[m] : INT32_MAX;  // never high
            period[h][l] = real ? va.subPeriod[m] : INT32_MAX;
        }
    }

    // highSum[n]: 1e-16 with 0.333 added n times, as the counters add it.
    static constexpr std::array<float, counters + 1> highSum = [] {
        std::array<float, counters + 1> t{};
        float acc = 1e-16f;
        for (int n = 0; n <= counters; ++n) {
            t[static_cast<std::size_t>(n)] = acc;
            acc += 0.333f;
        }
        return t;
    }();

    void Sample(int i) {
        int high = 0;
        for (int h = 0; h < 2; ++h) {
            LaneInts& c = counter[h];
            c += 1;
            const LaneInts above = c > threshold[h];
            c = c & ~(above & (c > period[h]));  // past its period: back to 0
            high += CountSet(above);
        }
        out[i] = highSum[static_cast<std::size_t>(high)] + offset - 1.0f;
    }

    void End(VoiceAudio& va) const {
        for (int m = 0; m < counters; ++m) va.subCounter[m] = counter[m / laneCount][m % laneCount];
    }
};

// The sub-harmonic generators of up to four voices of a part side by side,
// one voice per lane and one vector per counter: each lane computes exactly
// what SubHarmonicRun computes for its voice.
struct SubHarmonicQuad {
    static constexpr int counters = SubHarmonicRun::counters;
    LaneInts counter[counters] = {}, threshold[counters] = {}, period[counters] = {};
    Lanes offset = {};
    LaneOutput out = {};

    void Set(int l, const SubHarmonicRun& r) {
        for (int m = 0; m < counters; ++m) {
            counter[m][l] = r.counter[m / laneCount][m % laneCount];
            threshold[m][l] = r.threshold[m / laneCount][m % laneCount];
            period[m][l] = r.period[m / laneCount][m % laneCount];
        }
        offset[l] = r.offset;
        out.Set(l, r.out);
    }

    void Get(int l, SubHarmonicRun& r) const {
        for (int m = 0; m < counters; ++m) r.counter[m / laneCount][m % laneCount] = counter[m][l];
    }

    [[gnu::always_inline]] void Sample(int i) {
        LaneInts high = {};
        for (int m = 0; m < counters; ++m) {
            LaneInts& c = counter[m];
            c += 1;
            const LaneInts above = c > threshold[m];
            c = c & ~(above & (c > period[m]));
            high -= above;  // a set mask is -1
        }
        const auto& sum = SubHarmonicRun::highSum;
        Lanes h = {};
        for (int l = 0; l < laneCount; ++l) h[l] = sum[static_cast<std::size_t>(high[l])];
        Put(out, i, h + offset - 1.0f);
    }

    template <typename F>
    static void WithSampler(const SubHarmonicRun&, F&& f) {
        f([](SubHarmonicQuad& q, int i) { q.Sample(i); });
    }
};

// The six oscillators side by side in two vectors of four lanes (0..3 and
// 4, 5 with two idle lanes); the weighted values are summed in oscillator
// order.
struct MultiOscRun {
    static constexpr int oscillators = 6;
    IntRamp pulse;
    LaneUInts inc[2] = {}, step[2] = {}, phase[2] = {};
    const Segment* band[2][laneCount] = {};
    bool wm = false;
    float* out = nullptr;

    MultiOscRun() = default;
    MultiOscRun(const VoiceAudio& va, const EngineTables& t, const OscPartParams& p, float* output)
        : pulse(va.multiPulse), wm(p.multiWm), out(output) {
        for (int m = 0; m < 2 * laneCount; ++m) {
            const int h = m / laneCount, l = m % laneCount;
            const MultiOscVoice& o = va.multi[m < oscillators ? m : 0];
            inc[h][l] = m < oscillators ? o.inc.value : 0u;
            step[h][l] = m < oscillators ? o.inc.inc : 0u;
            phase[h][l] = m < oscillators ? o.phase : 0u;
            band[h][l] = t.waveBands[o.band].data();
        }
    }

    void Sample(int i) {
        static constexpr float weights[oscillators] = {1.0f, 0.91f, 0.87f, 1.05f, 0.95f, 0.97f};
        Lanes weight[2] = {};
        for (int m = 0; m < 2 * laneCount; ++m)
            weight[m / laneCount][m % laneCount] = m < oscillators ? weights[m] : 0.0f;
        const LaneUInts mask = BroadcastTo<LaneUInts>(phaseMask);
        pulse.value += pulse.inc;
        Lanes weighted[2];
        for (int h = 0; h < 2; ++h) {
            inc[h] += step[h];
            phase[h] += inc[h];
            const LaneUInts ph = phase[h] & mask;
            Lanes v = PhaseLookUp(band[h], ph);
            if (wm) v = PhaseLookUp(band[h], (ph + pulse.value) & mask) - v;
            weighted[h] = weight[h] * v;
        }
        float sum = 0.0f;
        for (int m = 0; m < oscillators; ++m) sum += weighted[m / laneCount][m % laneCount];
        out[i] = 0.333f * sum;
    }

    void End(VoiceAudio& va) const {
        va.multiPulse = pulse;
        for (int m = 0; m < oscillators; ++m) {
            va.multi[m].inc.value = inc[m / laneCount][m % laneCount];
            va.multi[m].phase = phase[m / laneCount][m % laneCount];
        }
    }
};

// The MultiOsc of up to four voices of a part side by side, one voice per
// lane and one vector per oscillator: each lane computes exactly what
// MultiOscRun computes for its voice (the weighted values summed in
// oscillator order, here without taking the lanes apart).
struct MultiOscQuad {
    static constexpr int oscillators = MultiOscRun::oscillators;
    LaneUInts pulse = {}, pulseStep = {};
    LaneUInts inc[oscillators] = {}, step[oscillators] = {}, phase[oscillators] = {};
    const Segment* band[oscillators][laneCount] = {};
    LaneOutput out = {};

    void Set(int l, const MultiOscRun& r) {
        pulse[l] = r.pulse.value;
        pulseStep[l] = r.pulse.inc;
        for (int m = 0; m < oscillators; ++m) {
            const int h = m / laneCount, k = m % laneCount;
            inc[m][l] = r.inc[h][k];
            step[m][l] = r.step[h][k];
            phase[m][l] = r.phase[h][k];
            band[m][l] = r.band[h][k];
        }
        out.Set(l, r.out);
    }

    void Get(int l, MultiOscRun& r) const {
        r.pulse.value = pulse[l];
        for (int m = 0; m < oscillators; ++m) {
            r.inc[m / laneCount][m % laneCount] = inc[m][l];
            r.phase[m / laneCount][m % laneCount] = phase[m][l];
        }
    }

    template <bool wm>
    [[gnu::always_inline]] void SampleAs(int i) {
        static constexpr float weight[oscillators] = {1.0f, 0.91f, 0.87f, 1.05f, 0.95f, 0.97f};
        pulse += pulseStep;
        Lanes sum = Broadcast(0.0f);
        for (int m = 0; m < oscillators; ++m) {
            inc[m] += step[m];
            phase[m] += inc[m];
            const LaneUInts ph = phase[m] & phaseMask;
            Lanes v = PhaseLookUp(band[m], ph);
            if constexpr (wm) v = PhaseLookUp(band[m], (ph + pulse) & phaseMask) - v;
            sum += weight[m] * v;
        }
        Put(out, i, 0.333f * sum);
    }

    template <typename F>
    static void WithSampler(const MultiOscRun& r, F&& f) {
        WithFlags([&](auto wm) { f([](MultiOscQuad& q, int i) { q.SampleAs<decltype(wm)::value>(i); }); },
                  r.wm);
    }
};

// The generator's multiplier raised to the n-th power (mod 2^32), n <= 32:
// n steps of the generator at once.
constexpr uint32_t NoiseStepsFactor(int n) {
    uint32_t f = 1u;
    for (int i = 0; i < n; ++i) f *= 69069u;
    return f;
}

// White noise and the null signal (white scaled by 2^-31); never skipped.
struct NoiseRun {
    static constexpr float scale = 1.0f / 2147483648.0f;  // 2^-31
    uint32_t x = 0;
    float* white = nullptr;
    float* null = nullptr;

    NoiseRun() = default;
    NoiseRun(uint32_t seed, float* whiteOut, float* nullOut)
        : x(seed), white(whiteOut), null(nullOut) {}

    void Sample(int i) {
        x *= 69069u;
        const float w = static_cast<float>(static_cast<int32_t>(x)) * scale;
        white[i] = w;
        null[i] = w * scale;
    }

    void End(uint32_t& seed) const { seed = x; }
};

// White noise and the null signal of up to four voices side by side.
struct NoiseQuad {
    LaneUInts x = {};
    LaneOutput white = {}, null = {};

    void Set(int l, const NoiseRun& r) {
        x[l] = r.x;
        white.Set(l, r.white);
        null.Set(l, r.null);
    }

    void Get(int l, NoiseRun& r) const { r.x = x[l]; }

    [[gnu::always_inline]] void Sample(int i) {
        x *= 69069u;
        const Lanes w = __builtin_convertvector(reinterpret_cast<LaneInts>(x), Lanes) * NoiseRun::scale;
        Put(white, i, w);
        Put(null, i, w * NoiseRun::scale);
    }

    template <typename F>
    static void WithSampler(const NoiseRun&, F&& f) {
        f([](NoiseQuad& q, int i) { q.Sample(i); });
    }
};

// n samples of white noise that nothing reads: the seed goes n steps on
// and the last sample's white noise is returned (the value the signal keeps
// after the block; the null signal keeps it times 2^-31), as n Sample calls
// would leave them.
inline float SkipNoise(uint32_t& seed, int n) {
    static constexpr auto factor = [] {
        std::array<uint32_t, blockFrames + 1> t{};
        for (int k = 0; k <= blockFrames; ++k) t[static_cast<std::size_t>(k)] = NoiseStepsFactor(k);
        return t;
    }();
    seed *= factor[static_cast<std::size_t>(std::clamp(n, 0, blockFrames))];
    return static_cast<float>(static_cast<int32_t>(seed)) * NoiseRun::scale;
}

inline void RenderNoise(VoiceAudio& va, uint32_t& seed) {
    NoiseRun r(seed, &va.signal[sigWhite], &va.signal[sigNull]);
    r.Sample(0);
    r.End(seed);
}

// Pink noise: six one-pole filters of the white noise whose states are shared
// by every voice of the engine (so voices must pass through in order).
// `stride`: the distance between samples in the signals (a voice group keeps
// them lane-interleaved).
struct PinkRun {
    float state[6] = {};
    const float* white = nullptr;
    float* pink = nullptr;
    int stride = 1;

    PinkRun() = default;
    PinkRun(const std::array<float, 6>& shared, const float* whiteIn, float* pinkOut,
            int sampleStride = 1)
        : white(whiteIn), pink(pinkOut), stride(sampleStride) {
        for (int k = 0; k < 6; ++k) state[k] = shared[k];
    }

    void Sample(int i) {
        static constexpr float a[6] = {0.997f, 0.985f, 0.95f, 0.85f, 0.62f, 0.25f};
        static constexpr float b[6] = {0.029591f, 0.032534f, 0.048056f,
                                       0.090579f, 0.10899f,  0.255784f};
        const float w = white[i * stride];
        float sum = 0.0f;
        for (int k = 0; k < 6; ++k) {
            state[k] = state[k] * a[k] + w * b[k];
            sum += state[k];
        }
        pink[i * stride] = sum;
    }

    void End(std::array<float, 6>& shared) const {
        for (int k = 0; k < 6; ++k) shared[k] = state[k];
    }
};

ZENDARI_LANES_END

// Audio handoff of the sources for one voice of `part`. Audio thread.
void OscillatorHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
