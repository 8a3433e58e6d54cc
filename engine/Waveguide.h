// The waveguide: a tuned feedback delay per voice. A 2048-sample line is read
// one pitch period back (integer delay of at most 2047 samples plus a first-
// order allpass for the fraction), damped by a two-tap lowpass, and written
// with the feedback signal times the loop gain (-1..1) plus the input.
#pragma once

#include "LaneIsa.h"

#include <cstdint>

#include "Engine.h"
#include "Lanes.h"

namespace zendari {

constexpr int32_t waveguideMask = waveguideLength - 1;
constexpr int32_t waveguideMaxDelay = waveguideLength - 1;

struct WaveguidePartParams {
    int32_t source = sigNull;
    int32_t feedbackSource = sigNull;
};

WaveguidePartParams ReadWaveguidePartParams(const PartSlotArray& slots);

ZENDARI_LANES_BEGIN

// The waveguide of one voice as a run (see Oscillators.h); `line` is the
// voice's 2048-float line. The output is written before the inputs are read,
// so the waveguide may take its own output as input or feedback in the same
// sample. Audio thread.
struct WaveguideRun {
    FloatRamp input, damping, feedback;
    int32_t delay = 0;
    float allpass = 0.0f;
    float apIn = 0.0f, apOut = 0.0f, last = 0.0f;
    int32_t pos = 0;
    float* line = nullptr;
    const float* source = nullptr;
    const float* feedbackSource = nullptr;
    float* out = nullptr;

    WaveguideRun() = default;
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

// The waveguides of up to four voices of a part side by side: each lane
// computes exactly what WaveguideRun computes for its voice, on its voice's
// line. A spare lane reads the line of the voice it copies and writes none.
struct WaveguideQuad {
    LaneRamp input = {}, damping = {}, feedback = {};
    LaneInts delay = {}, pos = {};
    Lanes allpass = {}, apIn = {}, apOut = {}, last = {};
    float* line[laneCount] = {};
    LaneInput source = {}, feedbackSource = {};
    LaneOutput out = {};
    int lanes = laneCount;  // the real ones, which write their lines

    void Set(int l, const WaveguideRun& r) {
        input.value[l] = r.input.value;
        input.inc[l] = r.input.inc;
        damping.value[l] = r.damping.value;
        damping.inc[l] = r.damping.inc;
        feedback.value[l] = r.feedback.value;
        feedback.inc[l] = r.feedback.inc;
        delay[l] = r.delay;
        pos[l] = r.pos;
        allpass[l] = r.allpass;
        apIn[l] = r.apIn;
        apOut[l] = r.apOut;
        last[l] = r.last;
        line[l] = r.line;
        source.Set(l, r.source);
        feedbackSource.Set(l, r.feedbackSource);
        out.Set(l, r.out);
    }

    void Get(int l, WaveguideRun& r) const {
        r.input.value = input.value[l];
        r.damping.value = damping.value[l];
        r.feedback.value = feedback.value[l];
        r.apIn = apIn[l];
        r.apOut = apOut[l];
        r.last = last[l];
        r.pos = pos[l];
    }

    [[gnu::always_inline]] void Sample(int i) {
        input.value += input.inc;
        damping.value += damping.inc;
        feedback.value += feedback.inc;
        const LaneInts at = (pos - delay) & waveguideMask;
        Lanes x = {};
        for (int l = 0; l < laneCount; ++l) x[l] = line[l][at[l]];
        const Lanes y = allpass * (x - apOut) + apIn;
        apIn = x;
        apOut = y;
        const Lanes d = damping.value;
        Put(out, i, (1.0f - d) * y + d * last);
        last = y;
        const Lanes w = feedbackSource[i] * feedback.value + source[i] * input.value;
        for (int l = 0; l < lanes; ++l) line[l][pos[l]] = w[l];
        pos = (pos + 1) & waveguideMask;
    }

    template <typename F>
    static void WithSampler(const WaveguideRun&, F&& f) {
        f([](WaveguideQuad& q, int i) { q.Sample(i); });
    }
};

inline void RenderWaveguide(VoiceAudio& va, float* line, const WaveguidePartParams& p) {
    WaveguideRun r(va, line, &va.signal[p.source], &va.signal[p.feedbackSource],
                   &va.signal[sigWDelay]);
    r.Sample(0);
    r.End(va);
}

ZENDARI_LANES_END

// Per-tick handoff: input gain, damping and loop gain ramps, the integer delay
// length and the allpass coefficient from the waveguide pitch. Audio thread.
void WaveguideHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
