// The voice's sound sources: OSC1..3 with hard sync to OSC1, pulse-width (WM)
// and phase (FM) modulation, the sub-harmonic generator "Osc1 sh", the six-
// oscillator MultiOsc, white and pink noise; their per-sample steps and the
// per-tick audio handoff that turns pitches and modulated values into ramps.
// Phases and increments are the low 24 bits of 32-bit words (2^24 = 1 cycle).
#pragma once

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
    LaneUInts lastWrap = {noSync, noSync, noSync, noSync};
    const Segment* band[laneCount] = {};
    LaneOutput out = {};
    uint32_t* sync[laneCount] = {};

    // Lane `l` takes the run's state and writes to `output` and `syncOut`.
    void Set(int l, const Osc1Run& r, float* output, uint32_t* syncOut) {
        inc[l] = r.inc.value;
        incStep[l] = r.inc.inc;
        pulse[l] = r.pulse.value;
        pulseStep[l] = r.pulse.inc;
        phase[l] = r.phase;
        lastWrap[l] = r.lastWrap;
        band[l] = r.band->data();
        out.at[l] = output;
        sync[l] = syncOut;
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
            const LaneUInts at = wrapped ? next : LaneUInts{noSync, noSync, noSync, noSync};
            for (int l = 0; l < laneCount; ++l) sync[l][i] = at[l];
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
};

namespace osc_detail {

template <bool wm, bool synced, int... j>
void Osc1QuadLoop(Osc1Quad* quads, int n, std::integer_sequence<int, j...>) {
    Osc1Quad q[] = {quads[j]...};  // in registers for the loop
    for (int i = 0; i < n; ++i) (q[j].template SampleAs<wm, synced>(i), ...);
    ((quads[j] = q[j]), ...);
}

template <int k>
void Osc1QuadBlock(Osc1Quad* quads, bool wm, bool synced, int n) {
    constexpr auto each = std::make_integer_sequence<int, k>{};
    if (synced) {
        if (wm)
            Osc1QuadLoop<true, true>(quads, n, each);
        else
            Osc1QuadLoop<false, true>(quads, n, each);
    } else {
        if (wm)
            Osc1QuadLoop<true, false>(quads, n, each);
        else
            Osc1QuadLoop<false, false>(quads, n, each);
    }
}

}  // namespace osc_detail

// Samples 0 .. n - 1 of the OSC1 runs of `count` (2 .. 8) voices of one part,
// in one or two quads. Spare lanes copy voice 0 and write to spare buffers.
inline void Osc1QuadBlock(Osc1Run* runs, int count, int n) {
    float spare[blockFrames];
    uint32_t spareSync[blockFrames];
    Osc1Quad q[2];
    const int quads = count > laneCount ? 2 : 1;
    const bool synced = runs[0].sync != nullptr;
    for (int j = 0; j < quads; ++j)
        for (int l = 0; l < laneCount; ++l) {
            const int v = laneCount * j + l;
            const bool real = v < count;
            q[j].Set(l, runs[real ? v : 0], real ? runs[v].out : spare,
                     real && synced ? runs[v].sync : spareSync);
        }
    if (quads == 2)
        osc_detail::Osc1QuadBlock<2>(q, runs[0].wm, synced, n);
    else
        osc_detail::Osc1QuadBlock<1>(q, runs[0].wm, synced, n);
    for (int v = 0; v < count; ++v) q[v / laneCount].Get(v % laneCount, runs[v]);
}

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
// computes exactly what FollowerRun computes for its voice. A spare lane
// writes to `spare`.
struct FollowerQuad {
    LaneUInts inc = {}, incStep = {}, pulse = {}, pulseStep = {}, phase = {};
    LaneRamp depth = {};
    const Segment* band[laneCount] = {};
    LaneInput fm = {};
    const uint32_t* sync[laneCount] = {};
    LaneOutput out = {};

    void Set(int l, const FollowerRun& r, float* spare) {
        inc[l] = r.inc.value;
        incStep[l] = r.inc.inc;
        pulse[l] = r.pulse.value;
        pulseStep[l] = r.pulse.inc;
        depth.value[l] = r.depth.value;
        depth.inc[l] = r.depth.inc;
        phase[l] = r.phase;
        band[l] = r.band->data();
        fm.at[l] = r.fm;
        sync[l] = r.sync;
        out.at[l] = spare ? spare : r.out;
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
            const LaneUInts s = {sync[0][i], sync[1][i], sync[2][i], sync[3][i]};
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
};

// Samples 0 .. n - 1 of the OSC2 or OSC3 runs of `count` (2 .. 8) voices of
// one part, four voices at a time.
inline void FollowerQuadBlock(FollowerRun* runs, int count, int n) {
    const FollowerRun& r = runs[0];
    auto loop = [&](auto modulated, auto synced, auto wm) {
        RunInQuads<FollowerQuad>(runs, count, [&](FollowerQuad& q) {
            for (int i = 0; i < n; ++i) q.SampleAs<decltype(modulated)::value, decltype(synced)::value,
                                     decltype(wm)::value>(i);
        });
    };
    WithFlags(loop, r.fm != nullptr, r.sync != nullptr, r.wm);
}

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
// what SubHarmonicRun computes for its voice. A spare lane writes to `spare`.
struct SubHarmonicQuad {
    static constexpr int counters = SubHarmonicRun::counters;
    LaneInts counter[counters] = {}, threshold[counters] = {}, period[counters] = {};
    Lanes offset = {};
    LaneOutput out = {};

    void Set(int l, const SubHarmonicRun& r, float* spare) {
        for (int m = 0; m < counters; ++m) {
            counter[m][l] = r.counter[m / laneCount][m % laneCount];
            threshold[m][l] = r.threshold[m / laneCount][m % laneCount];
            period[m][l] = r.period[m / laneCount][m % laneCount];
        }
        offset[l] = r.offset;
        out.at[l] = spare ? spare : r.out;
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
        const Lanes h = {sum[static_cast<std::size_t>(high[0])], sum[static_cast<std::size_t>(high[1])],
                         sum[static_cast<std::size_t>(high[2])], sum[static_cast<std::size_t>(high[3])]};
        Put(out, i, h + offset - 1.0f);
    }
};

inline void SubHarmonicQuadBlock(SubHarmonicRun* runs, int count, int n) {
    RunInQuads<SubHarmonicQuad>(runs, count, [&](SubHarmonicQuad& q) {
        for (int i = 0; i < n; ++i) q.Sample(i);
    });
}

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
        static constexpr Lanes weight[2] = {{1.0f, 0.91f, 0.87f, 1.05f},
                                            {0.95f, 0.97f, 0.0f, 0.0f}};
        const LaneUInts mask = {phaseMask, phaseMask, phaseMask, phaseMask};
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

    // A spare lane writes to `spare`.
    void Set(int l, const MultiOscRun& r, float* spare) {
        pulse[l] = r.pulse.value;
        pulseStep[l] = r.pulse.inc;
        for (int m = 0; m < oscillators; ++m) {
            const int h = m / laneCount, k = m % laneCount;
            inc[m][l] = r.inc[h][k];
            step[m][l] = r.step[h][k];
            phase[m][l] = r.phase[h][k];
            band[m][l] = r.band[h][k];
        }
        out.at[l] = spare ? spare : r.out;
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
};

// Samples 0 .. n - 1 of the MultiOsc runs of `count` (2 .. 8) voices of one
// part, four voices at a time.
inline void MultiOscQuadBlock(MultiOscRun* runs, int count, int n) {
    RunInQuads<MultiOscQuad>(runs, count, [&](MultiOscQuad& q) {
        if (runs[0].wm)
            for (int i = 0; i < n; ++i) q.SampleAs<true>(i);
        else
            for (int i = 0; i < n; ++i) q.SampleAs<false>(i);
    });
}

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
    uint32_t x;
    float* white;
    float* null;

    NoiseRun(uint32_t seed, float* whiteOut, float* nullOut)
        : x(seed), white(whiteOut), null(nullOut) {}

    void Sample(int i) {
        x *= 69069u;
        const float w = static_cast<float>(static_cast<int32_t>(x)) * scale;
        white[i] = w;
        null[i] = w * scale;
    }

    // Samples 0 .. n - 1, four at a time: the seeds of four samples are the
    // seed times the first four powers of the multiplier, which is what four
    // Sample calls compute one after the other.
    void Block(int n) {
        constexpr uint32_t four = NoiseStepsFactor(4);
        int i = 0;
        if (n >= laneCount) {
            LaneUInts s = LaneUInts{NoiseStepsFactor(1), NoiseStepsFactor(2), NoiseStepsFactor(3),
                                    four} * x;
            for (; i + laneCount <= n; i += laneCount) {
                const Lanes w = __builtin_convertvector(reinterpret_cast<LaneInts>(s), Lanes) * scale;
                const Lanes z = w * scale;
                __builtin_memcpy(white + i, &w, sizeof w);
                __builtin_memcpy(null + i, &z, sizeof z);
                x = s[laneCount - 1];
                s *= four;
            }
        }
        for (; i < n; ++i) Sample(i);
    }

    void End(uint32_t& seed) const { seed = x; }
};

// n samples of white noise and the null signal that nothing reads: the seed
// goes n steps on and only the last sample is written (the value the
// signals keep after the block), as n Sample calls would leave them.
inline void SkipNoise(uint32_t& seed, float* white, float* null, int n) {
    static constexpr auto factor = [] {
        std::array<uint32_t, blockFrames + 1> t{};
        for (int k = 0; k <= blockFrames; ++k) t[static_cast<std::size_t>(k)] = NoiseStepsFactor(k);
        return t;
    }();
    if (n <= 0 || n > blockFrames) return;
    NoiseRun r(seed * factor[static_cast<std::size_t>(n - 1)], white, null);
    r.Sample(n - 1);
    r.End(seed);
}

inline void RenderNoise(VoiceAudio& va, uint32_t& seed) {
    NoiseRun r(seed, &va.signal[sigWhite], &va.signal[sigNull]);
    r.Sample(0);
    r.End(seed);
}

// Pink noise: six one-pole filters of the white noise whose states are shared
// by every voice of the engine (so voices must pass through in order).
struct PinkRun {
    float state[6];
    const float* white;
    float* pink;

    PinkRun(const std::array<float, 6>& shared, const float* whiteIn, float* pinkOut)
        : white(whiteIn), pink(pinkOut) {
        for (int k = 0; k < 6; ++k) state[k] = shared[k];
    }

    void Sample(int i) {
        static constexpr float a[6] = {0.997f, 0.985f, 0.95f, 0.85f, 0.62f, 0.25f};
        static constexpr float b[6] = {0.029591f, 0.032534f, 0.048056f,
                                       0.090579f, 0.10899f,  0.255784f};
        const float w = white[i];
        float sum = 0.0f;
        for (int k = 0; k < 6; ++k) {
            state[k] = state[k] * a[k] + w * b[k];
            sum += state[k];
        }
        pink[i] = sum;
    }

    void End(std::array<float, 6>& shared) const {
        for (int k = 0; k < 6; ++k) shared[k] = state[k];
    }
};

// Audio handoff of the sources for one voice of `part`. Audio thread.
void OscillatorHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
