// The voice's sound sources: OSC1..3 with sync, WM and FM, the sub-harmonic
// generator "Osc1 sh", MultiOsc, white and pink noise; their per-sample steps
// and the per-tick audio handoff that turns pitches and modulated values into
// ramps. Phases are the low 24 bits of 32-bit words.
#pragma once

#include <array>
#include <cstdint>

#include "Engine.h"

namespace zendari {

// Per-part settings the oscillators read, decoded once per block.
struct OscPartParams {
    int32_t osc2FmSource = sigNull;
    int32_t osc3FmSource = sigNull;
    bool osc1Wm = false, osc2Wm = false, multiWm = false;
    bool osc2Sync = false, osc3Sync = false;
};

OscPartParams ReadOscPartParams(const PartSlotArray& slots);

inline void RenderOsc1(VoiceAudio&, const EngineTables&, const OscPartParams&) {}
inline void RenderOsc2(VoiceAudio&, const EngineTables&, const OscPartParams&) {}
inline void RenderOsc3(VoiceAudio&, const EngineTables&, const OscPartParams&) {}
inline void RenderSubHarmonic(VoiceAudio&) {}
inline void RenderMultiOsc(VoiceAudio&, const EngineTables&, const OscPartParams&) {}

// White noise and the null signal (never skipped).
inline void RenderNoise(VoiceAudio& va, uint32_t& seed) {
    constexpr float scale = 1.0f / 2147483648.0f;  // 2^-31
    seed *= 69069u;
    const float white = static_cast<float>(static_cast<int32_t>(seed)) * scale;
    va.signal[sigWhite] = white;
    va.signal[sigNull] = white * scale;
}

// Pink noise: six one-pole filters of the white noise whose states are shared
// by every voice of the engine.
inline void RenderPink(VoiceAudio& va, std::array<float, 6>& state) {
    static constexpr float a[6] = {0.997f, 0.985f, 0.95f, 0.85f, 0.62f, 0.25f};
    static constexpr float b[6] = {0.029591f, 0.032534f, 0.048056f,
                                   0.090579f, 0.10899f,  0.255784f};
    const float white = va.signal[sigWhite];
    float sum = 0.0f;
    for (int k = 0; k < 6; ++k) {
        state[k] = state[k] * a[k] + white * b[k];
        sum += state[k];
    }
    va.signal[sigPink] = sum;
}

// Audio handoff of the sources for one voice of `part`.
void OscillatorHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
