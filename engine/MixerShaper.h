// Ring modulator, five-input mixer and wave shaper. The mixer keeps a sub-sum
// of inputs 1..3 and one of inputs 4..5 and zeroes its sum once |sum| >= 32
// (a runaway feedback guard); the shaper drives a signal through one of 16
// transfer curves (x = 2048 * signal * gain) and removes the DC it creates.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Engine.h"
#include "Rounding.h"

namespace zendari {

struct MixPartParams {
    int32_t ring1 = sigNull, ring2 = sigNull;
    int32_t mix[5] = {sigNull, sigNull, sigNull, sigNull, sigNull};
    int32_t shaperSource = sigNull;
    int32_t shaper = 0;  // shaper curve 0..15
};

MixPartParams ReadMixPartParams(const PartSlotArray& slots);

inline void RenderRingmod(VoiceAudio& va, const MixPartParams& p) {
    va.signal[sigRingmod] = va.signal[p.ring1] * va.signal[p.ring2];
}

// Mixer inputs first..last (gains advance, then weight their signals).
inline float MixInputs(VoiceAudio& va, const MixPartParams& p, int first, int last) {
    float sum = 0.0f;
    for (int i = first; i <= last; ++i) {
        FloatRamp& g = va.mixGain[i];
        g.value += g.inc;
        sum += g.value * va.signal[p.mix[i]];
    }
    return sum;
}

// `inputs45`: mixer inputs 4 and 5 are in use (their skip bit is clear);
// otherwise Sub 4-5 keeps its last value and is left out of the sum.
inline void RenderMixer(VoiceAudio& va, const MixPartParams& p, bool inputs45) {
    constexpr float guardSquare = 1024.0f;
    float sum = va.signal[sigSub13] = MixInputs(va, p, 0, 2);
    if (inputs45) sum += va.signal[sigSub45] = MixInputs(va, p, 3, 4);
    // A NaN fails the comparison, so the guard catches it as well.
    va.signal[sigMixer] = (sum * sum < guardSquare) ? sum : 0.0f;
}

// Segment index of a signal curve at x = 2048 * signal: rounded, + 2048,
// clamped. Abscissas beyond the table are limited first so that a huge input
// still reads the end on its own side.
inline int32_t SignalCurveIndex(float x) {
    constexpr float limit = 4096.0f;
    return ClampIndex(RoundToInt(std::clamp(x, -limit, limit)) + 2048, 0, 4095);
}

inline void RenderShaper(VoiceAudio& va, const EngineTables& t, const MixPartParams& p) {
    va.shaperGain.value += va.shaperGain.inc;
    const float x = 2048.0f * va.signal[p.shaperSource] * va.shaperGain.value;
    const float y = LookUpAt(t.shaper[p.shaper], SignalCurveIndex(x), x);
    va.shaperDc = 0.9995f * va.shaperDc + 0.0005f * y;
    va.signal[sigShaper] = y - va.shaperDc;
}

// Mixer and shaper gain ramps toward the voice's modulated levels. Audio thread.
void MixerShaperHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
