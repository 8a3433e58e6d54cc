// The amplifier, last stage of every voice: DC blocker, overdrive through the
// clip curve (small-signal gain = overdrive value * 4/3, never beyond +-1),
// bit reducer, volume and pan into the part's bus frame, and the level check
// that counts the voice samples since the output was last audible (squared
// level >= 0.000001).
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Engine.h"
#include "Lanes.h"
#include "Rounding.h"

namespace zendari {

struct AmpPartParams {
    int32_t source = sigNull;
    uint32_t bitMask = 0;  // 0: bit reducer off
};

AmpPartParams ReadAmpPartParams(const PartSlotArray& slots);

ZENDARI_LANES_BEGIN

// The clip curve at v (index units), with fixed values beyond its ends.
inline float Overdrive(const EngineTables& t, float v) {
    const int32_t i = RoundToInt(std::clamp(v, -4096.0f, 4096.0f)) + 2048;
    if (i >= 4096) return 1.0f + v * 1e-16f;
    if (i < 0) return -1.0f + v * 1e-16f;
    return LookUpAt(t.clipCurve, i, v);
}

// Keeps the bits of the 16-bit-scaled value that the mask leaves.
inline float BitReduce(float r, uint32_t mask) {
    const uint32_t bits = static_cast<uint32_t>(RoundToInt(r * 65536.0f + 1.0f)) & mask;
    return (static_cast<float>(static_cast<int32_t>(bits)) + 1e-13f) / 65536.0f;
}

// The amplifier of one voice as a run (see Oscillators.h): voice sample i is
// added into frames[(i + 1) * step - 1]. `io` is the source signal: each
// sample is read and overwritten with its DC-free value (a later reader of
// the source sees that). End passes on the silence counter and the largest
// squared level of the block. Audio thread.
struct AmplifierRun {
    float dc = 0.0f;
    FloatRamp drive, volume, pan;
    const EngineTables* tables = nullptr;
    uint32_t bitMask = 0;  // 0: bit reducer off
    bool overdrive = false;
    float* io = nullptr;
    StereoFrame* frames = nullptr;
    int step = 1;
    int32_t quiet = 0;
    float loudest = 0.0f;

    AmplifierRun() = default;
    AmplifierRun(const VoiceAudio& va, const EngineTables& t, const AmpPartParams& p,
                 bool overdriveOn, float* source, StereoFrame* bus, int frameStep, int32_t silence,
                 float peak)
        : dc(va.ampDc),
          drive(va.overdriveGain),
          volume(va.volume),
          pan(va.pan),
          tables(&t),
          bitMask(p.bitMask),
          overdrive(overdriveOn),
          io(source),
          frames(bus),
          step(frameStep),
          quiet(silence),
          loudest(peak) {}

    // Sample i into frames[frame].
    template <bool overdriveOn, bool bitReducer>
    void SampleAs(int i, int frame) {
        constexpr float audible = 0.000001f;
        dc = 0.9995f * dc + 0.0005f * io[i];
        const float clean = io[i] - dc;
        io[i] = clean;
        float out = clean;
        if constexpr (overdriveOn) {
            drive.value += drive.inc;
            out = Overdrive(*tables, drive.value * clean);
        }
        if constexpr (bitReducer) out = BitReduce(out, bitMask);
        volume.value += volume.inc;
        pan.value += pan.inc;
        const float g = volume.value * out;
        frames[frame].left += g * pan.value;
        frames[frame].right += g * (1.0f - pan.value);
        const float level = clean * volume.value;
        const float e = level * level;
        if (e > loudest) loudest = e;
        ++quiet;
        if (e >= audible) quiet = 0;
    }

    template <bool overdriveOn, bool bitReducer>
    void Loop(int n) {
        AmplifierRun local = *this;  // in registers for the loop
        for (int i = 0, f = step - 1; i < n; ++i, f += step)
            local.SampleAs<overdriveOn, bitReducer>(i, f);
        *this = local;
    }

    // Samples 0 .. n - 1 in the loop for the part's overdrive and bit reducer.
    void Block(int n) {
        if (overdrive) {
            if (bitMask != 0)
                Loop<true, true>(n);
            else
                Loop<true, false>(n);
        } else {
            if (bitMask != 0)
                Loop<false, true>(n);
            else
                Loop<false, false>(n);
        }
    }

    void Sample(int i) {
        const int f = (i + 1) * step - 1;
        if (overdrive) {
            if (bitMask != 0)
                SampleAs<true, true>(i, f);
            else
                SampleAs<true, false>(i, f);
        } else {
            if (bitMask != 0)
                SampleAs<false, true>(i, f);
            else
                SampleAs<false, false>(i, f);
        }
    }

    // `peak` keeps the larger of its value and this run's: the runs of a
    // part's voices may have begun from the same value (a feedback loop runs
    // its voices side by side).
    void End(VoiceAudio& va, int32_t& silence, float& peak) const {
        va.ampDc = dc;
        va.overdriveGain = drive;
        va.volume = volume;
        va.pan = pan;
        silence = quiet;
        peak = std::max(peak, loudest);
    }
};

// The clip curve and the bit reducer lane by lane, exactly as above.
inline Lanes Overdrive(const EngineTables& t, Lanes v) {
    const LaneInts i = RoundToInt(Clamp(v, -4096.0f, 4096.0f)) + 2048;
    const Lanes curve = LookUpAt(t.clipCurve, ClampIndex(i, 0, 4095), v);
    const Lanes tail = v * 1e-16f;
    return i >= 4096 ? 1.0f + tail : (i < 0 ? -1.0f + tail : curve);
}

inline Lanes BitReduce(Lanes r, uint32_t mask) {
    const LaneInts bits = RoundToInt(r * 65536.0f + 1.0f) & static_cast<int32_t>(mask);
    return (__builtin_convertvector(bits, Lanes) + 1e-13f) / 65536.0f;
}

// Adds lanes 0 .. lanes - 1 of (left, right) into the frame one lane after
// the other: the frame receives the voices' contributions in voice order.
[[gnu::always_inline]] inline void AddInLaneOrder(StereoFrame& frame, Lanes left, Lanes right,
                                                  int lanes) {
#if defined(__SSE2__) && !defined(ZENDARI_LANES_AVX2)
    // The (left, right) pair of each lane, added to the frame's pair at once.
    const __m128 l = reinterpret_cast<__m128>(left), r = reinterpret_cast<__m128>(right);
    const __m128 low = _mm_unpacklo_ps(l, r), high = _mm_unpackhi_ps(l, r);
    auto* at = reinterpret_cast<__m64*>(&frame);
    __m128 sum = _mm_add_ps(_mm_loadl_pi(_mm_setzero_ps(), at), low);
    if (lanes > 1) sum = _mm_add_ps(sum, _mm_movehl_ps(low, low));
    if (lanes > 2) sum = _mm_add_ps(sum, high);
    if (lanes > 3) sum = _mm_add_ps(sum, _mm_movehl_ps(high, high));
    _mm_storel_pi(at, sum);
#else
    for (int k = 0; k < lanes; ++k) {
        frame.left += left[k];
        frame.right += right[k];
    }
#endif
}

// The amplifiers of up to four voices of a part side by side: each lane
// computes exactly what AmplifierRun computes for its voice, so the DC
// blocker recursions of four voices overlap. Only the real lanes add into
// the bus, in voice order. Audio thread.
struct AmplifierQuad {
    Lanes dc = {};
    LaneRamp drive = {}, volume = {}, pan = {};
    LaneInts quiet = {};
    Lanes loudest = {};
    LaneOutput io = {};
    const EngineTables* tables = nullptr;
    StereoFrame* frames = nullptr;
    int step = 1;
    uint32_t bitMask = 0;
    int lanes = laneCount;  // the real ones, 1 .. 4

    void Set(int l, const AmplifierRun& r) {
        dc[l] = r.dc;
        drive.value[l] = r.drive.value;
        drive.inc[l] = r.drive.inc;
        volume.value[l] = r.volume.value;
        volume.inc[l] = r.volume.inc;
        pan.value[l] = r.pan.value;
        pan.inc[l] = r.pan.inc;
        quiet[l] = r.quiet;
        loudest[l] = r.loudest;
        io.Set(l, r.io);
        tables = r.tables;
        frames = r.frames;
        step = r.step;
        bitMask = r.bitMask;
    }

    void Get(int l, AmplifierRun& r) const {
        r.dc = dc[l];
        r.drive = {drive.value[l], drive.inc[l]};
        r.volume = {volume.value[l], volume.inc[l]};
        r.pan = {pan.value[l], pan.inc[l]};
        r.quiet = quiet[l];
        r.loudest = loudest[l];
    }

    // Sample i into frames[(i + 1) * step - 1].
    template <bool overdriveOn, bool bitReducer>
    [[gnu::always_inline]] void SampleAs(int i) {
        const Lanes x = io[i];
        dc = 0.9995f * dc + 0.0005f * x;
        const Lanes clean = x - dc;
        Put(io, i, clean);
        Lanes out = clean;
        if constexpr (overdriveOn) {
            drive.value += drive.inc;
            out = Overdrive(*tables, drive.value * clean);
        }
        if constexpr (bitReducer) out = BitReduce(out, bitMask);
        volume.value += volume.inc;
        pan.value += pan.inc;
        const Lanes g = volume.value * out;
        AddInLaneOrder(frames[(i + 1) * step - 1], g * pan.value, g * (1.0f - pan.value), lanes);
        const Lanes level = clean * volume.value;
        const Lanes e = level * level;
        loudest = MaxPs(e, loudest);  // e > loudest ? e : loudest
        quiet = e >= 0.000001f ? LaneInts{} : quiet + 1;
    }

    template <typename F>
    static void WithSampler(const AmplifierRun& r, F&& f) {
        WithFlags(
            [&](auto overdriveOn, auto bitReducer) {
                f([](AmplifierQuad& q, int i) {
                    q.SampleAs<decltype(overdriveOn)::value, decltype(bitReducer)::value>(i);
                });
            },
            r.overdrive, r.bitMask != 0);
    }
};

inline void RenderAmplifier(VoiceAudio& va, const EngineTables& t, const AmpPartParams& p,
                            bool overdrive, StereoFrame& frame, int32_t& silence, float& peak) {
    AmplifierRun r(va, t, p, overdrive, &va.signal[p.source], &frame, 1, silence, peak);
    r.Sample(0);
    r.End(va, silence, peak);
}

ZENDARI_LANES_END

// Overdrive, volume and pan ramps toward the voice's modulated values; the
// volume glides toward 0.00001 while the voice waits for its reset. Audio
// thread.
void AmplifierHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
