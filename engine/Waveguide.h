// The waveguide: a tuned feedback delay per voice. A 2048-sample line is read
// one pitch period back (integer delay of at most 2047 samples plus a first-
// order allpass for the fraction), damped by a two-tap lowpass, and written
// with the feedback signal times the loop gain (-1..1) plus the input.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

constexpr int32_t waveguideMask = waveguideLength - 1;
constexpr int32_t waveguideMaxDelay = waveguideLength - 1;

struct WaveguidePartParams {
    int32_t source = sigNull;
    int32_t feedbackSource = sigNull;
};

WaveguidePartParams ReadWaveguidePartParams(const PartSlotArray& slots);

// One voice sample; `line` is the voice's 2048-float line. Audio thread.
inline void RenderWaveguide(VoiceAudio& va, float* line, const WaveguidePartParams& p) {
    va.wgInput.value += va.wgInput.inc;
    va.wgDamping.value += va.wgDamping.inc;
    va.wgFeedback.value += va.wgFeedback.inc;
    const int32_t pos = va.wgWritePos & waveguideMask;
    const float x = line[(pos - va.wgDelay) & waveguideMask];
    // Fractional delay: first-order allpass.
    const float y = va.wgAllpass * (x - va.wgApOut) + va.wgApIn;
    va.wgApIn = x;
    va.wgApOut = y;
    // Damping: (1 - d) of this sample and d of the previous one.
    const float d = va.wgDamping.value;
    va.signal[sigWDelay] = (1.0f - d) * y + d * va.wgLast;
    va.wgLast = y;
    line[pos] =
        va.signal[p.feedbackSource] * va.wgFeedback.value + va.signal[p.source] * va.wgInput.value;
    va.wgWritePos = (pos + 1) & waveguideMask;
}

// Per-tick handoff: input gain, damping and loop gain ramps, the integer delay
// length and the allpass coefficient from the waveguide pitch. Audio thread.
void WaveguideHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
