// The amplifier, last stage of every voice: DC blocker, overdrive through the
// clip curve (small-signal gain = overdrive value * 4/3, never beyond +-1),
// bit reducer, volume and pan into the part's bus frame, and the level check
// that counts the voice samples since the output was last audible (squared
// level >= 0.000001).
#pragma once

#include <algorithm>
#include <cstdint>

#include "Engine.h"
#include "Rounding.h"

namespace zendari {

struct AmpPartParams {
    int32_t source = sigNull;
    uint32_t bitMask = 0;  // 0: bit reducer off
};

AmpPartParams ReadAmpPartParams(const PartSlotArray& slots);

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
    float dc;
    FloatRamp drive, volume, pan;
    const EngineTables* tables;
    uint32_t bitMask;  // 0: bit reducer off
    bool overdrive;
    float* io;
    StereoFrame* frames;
    int step;
    int32_t quiet;
    float loudest;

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

inline void RenderAmplifier(VoiceAudio& va, const EngineTables& t, const AmpPartParams& p,
                            bool overdrive, StereoFrame& frame, int32_t& silence, float& peak) {
    AmplifierRun r(va, t, p, overdrive, &va.signal[p.source], &frame, 1, silence, peak);
    r.Sample(0);
    r.End(va, silence, peak);
}

// Overdrive, volume and pan ramps toward the voice's modulated values; the
// volume glides toward 0.00001 while the voice waits for its reset. Audio
// thread.
void AmplifierHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
