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

namespace amp_detail {

template <bool overdrive, bool bitReducer>
inline void AmplifierLoop(VoiceAudio& va, const EngineTables& t, uint32_t bitMask, float* io,
                          StereoFrame* frames, int step, int n, int32_t& silence, float& peak) {
    constexpr float audible = 0.000001f;
    float dc = va.ampDc;
    FloatRamp drive = va.overdriveGain, volume = va.volume, pan = va.pan;
    int32_t quiet = silence;
    float loudest = peak;
    for (int i = 0, f = step - 1; i < n; ++i, f += step) {
        dc = 0.9995f * dc + 0.0005f * io[i];
        const float clean = io[i] - dc;
        io[i] = clean;
        float out = clean;
        if constexpr (overdrive) {
            drive.value += drive.inc;
            out = Overdrive(t, drive.value * clean);
        }
        if constexpr (bitReducer) out = BitReduce(out, bitMask);
        volume.value += volume.inc;
        pan.value += pan.inc;
        const float g = volume.value * out;
        frames[f].left += g * pan.value;
        frames[f].right += g * (1.0f - pan.value);
        const float level = clean * volume.value;
        const float e = level * level;
        if (e > loudest) loudest = e;
        ++quiet;
        if (e >= audible) quiet = 0;
    }
    va.ampDc = dc;
    va.overdriveGain = drive;
    va.volume = volume;
    va.pan = pan;
    silence = quiet;
    peak = loudest;
}

}  // namespace amp_detail

// n voice samples added into every step-th frame from frames[step - 1] on.
// `io` is the source signal: each sample is read and overwritten with its
// DC-free value (a later reader of the source sees that). Updates the silence
// counter and the largest squared level of the block. Audio thread.
inline void AmplifierBlock(VoiceAudio& va, const EngineTables& t, const AmpPartParams& p,
                           bool overdrive, float* io, StereoFrame* frames, int step, int n,
                           int32_t& silence, float& peak) {
    using namespace amp_detail;
    const uint32_t mask = p.bitMask;
    if (overdrive) {
        if (mask != 0)
            AmplifierLoop<true, true>(va, t, mask, io, frames, step, n, silence, peak);
        else
            AmplifierLoop<true, false>(va, t, mask, io, frames, step, n, silence, peak);
    } else {
        if (mask != 0)
            AmplifierLoop<false, true>(va, t, mask, io, frames, step, n, silence, peak);
        else
            AmplifierLoop<false, false>(va, t, mask, io, frames, step, n, silence, peak);
    }
}

inline void RenderAmplifier(VoiceAudio& va, const EngineTables& t, const AmpPartParams& p,
                            bool overdrive, StereoFrame& frame, int32_t& silence, float& peak) {
    AmplifierBlock(va, t, p, overdrive, &va.signal[p.source], &frame, 1, 1, silence, peak);
}

// Overdrive, volume and pan ramps toward the voice's modulated values; the
// volume glides toward 0.00001 while the voice waits for its reset. Audio
// thread.
void AmplifierHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
