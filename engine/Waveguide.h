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

// The waveguide of one voice as a run (see Oscillators.h); `line` is the
// voice's 2048-float line. The output is written before the inputs are read,
// so the waveguide may take its own output as input or feedback in the same
// sample. Audio thread.
struct WaveguideRun {
    FloatRamp input, damping, feedback;
    int32_t delay;
    float allpass;
    float apIn, apOut, last;
    int32_t pos;
    float* line;
    const float* source;
    const float* feedbackSource;
    float* out;

    WaveguideRun(const VoiceAudio& va, float* voiceLine, const float* sourceIn,
                 const float* feedbackIn, float* output)
        : input(va.wgInput),
          damping(va.wgDamping),
          feedback(va.wgFeedback),
          delay(va.wgDelay),
          allpass(va.wgAllpass),
          apIn(va.wgApIn),
          apOut(va.wgApOut),
          last(va.wgLast),
          pos(va.wgWritePos & waveguideMask),
          line(voiceLine),
          source(sourceIn),
          feedbackSource(feedbackIn),
          out(output) {}

    void Sample(int i) {
        input.value += input.inc;
        damping.value += damping.inc;
        feedback.value += feedback.inc;
        const float x = line[(pos - delay) & waveguideMask];
        // Fractional delay: first-order allpass.
        const float y = allpass * (x - apOut) + apIn;
        apIn = x;
        apOut = y;
        // Damping: (1 - d) of this sample and d of the previous one.
        const float d = damping.value;
        out[i] = (1.0f - d) * y + d * last;
        last = y;
        line[pos] = feedbackSource[i] * feedback.value + source[i] * input.value;
        pos = (pos + 1) & waveguideMask;
    }

    void End(VoiceAudio& va) const {
        va.wgInput = input;
        va.wgDamping = damping;
        va.wgFeedback = feedback;
        va.wgApIn = apIn;
        va.wgApOut = apOut;
        va.wgLast = last;
        va.wgWritePos = pos;
    }
};

inline void RenderWaveguide(VoiceAudio& va, float* line, const WaveguidePartParams& p) {
    WaveguideRun r(va, line, &va.signal[p.source], &va.signal[p.feedbackSource],
                   &va.signal[sigWDelay]);
    r.Sample(0);
    r.End(va);
}

// Per-tick handoff: input gain, damping and loop gain ramps, the integer delay
// length and the allpass coefficient from the waveguide pitch. Audio thread.
void WaveguideHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
