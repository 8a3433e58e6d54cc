// Ring modulator, five-input mixer and wave shaper. The mixer keeps a sub-sum
// of inputs 1..3 and one of inputs 4..5 and zeroes its sum once |sum| >= 32
// (a runaway feedback guard); the shaper drives a signal through one of 16
// transfer curves (x = 2048 * signal * gain) and removes the DC it creates.
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <cstdint>

#include "Engine.h"
#include "Lanes.h"
#include "Rounding.h"

namespace zendari {

struct MixPartParams {
    int32_t ring1 = sigNull, ring2 = sigNull;
    int32_t mix[5] = {sigNull, sigNull, sigNull, sigNull, sigNull};
    int32_t shaperSource = sigNull;
    int32_t shaper = 0;  // shaper curve 0..15
};

MixPartParams ReadMixPartParams(const PartSlotArray& slots);

ZENDARI_LANES_BEGIN

// Runs of the modules (see Oscillators.h): begin, Sample(i) per voice
// sample, End.

struct RingmodRun {
    const float* a;
    const float* b;
    float* out;

    void Sample(int i) { out[i] = a[i] * b[i]; }
};

struct RingmodQuad {
    LaneInput a = {}, b = {};
    LaneOutput out = {};

    void Set(int l, const RingmodRun& r) {
        a.Set(l, r.a);
        b.Set(l, r.b);
        out.Set(l, r.out);
    }

    void Get(int, RingmodRun&) const {}

    template <typename F>
    static void WithSampler(const RingmodRun&, F&& f) {
        f([](RingmodQuad& q, int i) { Put(q.out, i, q.a[i] * q.b[i]); });
    }
};

struct MixerIo {
    const float* in[5];
    float* sub13;
    float* sub45;
    float* mixer;
};

// `inputs45`: mixer inputs 4 and 5 are in use (their skip bit is clear);
// otherwise Sub 4-5 keeps its last value and is left out of the sum. Each
// input's gain advances, then weights its signal.
struct MixerRun {
    FloatRamp g[5];
    MixerIo io = {};
    bool inputs45 = false;

    MixerRun() = default;
    MixerRun(const VoiceAudio& va, const MixerIo& signals, bool use45)
        : io(signals), inputs45(use45) {
        for (int k = 0; k < 5; ++k) g[k] = va.mixGain[k];
    }

    void Sample(int i) {
        constexpr float guardSquare = 1024.0f;
        float sub = 0.0f;
        for (int k = 0; k < 3; ++k) {
            g[k].value += g[k].inc;
            sub += g[k].value * io.in[k][i];
        }
        float sum = io.sub13[i] = sub;
        if (inputs45) {
            float sub45 = 0.0f;
            for (int k = 3; k < 5; ++k) {
                g[k].value += g[k].inc;
                sub45 += g[k].value * io.in[k][i];
            }
            sum += io.sub45[i] = sub45;
        }
        // A NaN fails the comparison, so the guard catches it as well.
        io.mixer[i] = (sum * sum < guardSquare) ? sum : 0.0f;
    }

    void End(VoiceAudio& va) const {
        for (int k = 0; k < 5; ++k) va.mixGain[k] = g[k];
    }
};

// The mixers of up to four voices of a part side by side: each lane computes
// exactly what MixerRun computes for its voice, reading inputs 4 and 5 after
// Sub 1-3 is written as it does.
struct MixerQuad {
    LaneRamp g[5] = {};
    LaneInput in[5] = {};
    LaneOutput sub13 = {}, sub45 = {}, mixer = {};

    void Set(int l, const MixerRun& r) {
        for (int k = 0; k < 5; ++k) {
            g[k].value[l] = r.g[k].value;
            g[k].inc[l] = r.g[k].inc;
            in[k].Set(l, r.io.in[k]);
        }
        sub13.Set(l, r.io.sub13);
        sub45.Set(l, r.io.sub45);
        mixer.Set(l, r.io.mixer);
    }

    void Get(int l, MixerRun& r) const {
        for (int k = 0; k < 5; ++k) r.g[k].value = g[k].value[l];
    }

    template <bool inputs45>
    [[gnu::always_inline]] void SampleAs(int i) {
        Lanes sub = Broadcast(0.0f);
        for (int k = 0; k < 3; ++k) {
            g[k].value += g[k].inc;
            sub += g[k].value * in[k][i];
        }
        Put(sub13, i, sub);
        Lanes sum = sub;
        if constexpr (inputs45) {
            Lanes sub2 = Broadcast(0.0f);
            for (int k = 3; k < 5; ++k) {
                g[k].value += g[k].inc;
                sub2 += g[k].value * in[k][i];
            }
            Put(sub45, i, sub2);
            sum += sub2;
        }
        Put(mixer, i, sum * sum < 1024.0f ? sum : Broadcast(0.0f));
    }

    template <typename F>
    static void WithSampler(const MixerRun& r, F&& f) {
        WithFlags([&](auto use45) { f([](MixerQuad& q, int i) { q.SampleAs<decltype(use45)::value>(i); }); },
                  r.inputs45);
    }
};

inline void RenderMixer(VoiceAudio& va, const MixPartParams& p, bool inputs45) {
    MixerIo io{};
    for (int k = 0; k < 5; ++k) io.in[k] = &va.signal[p.mix[k]];
    io.sub13 = &va.signal[sigSub13];
    io.sub45 = &va.signal[sigSub45];
    io.mixer = &va.signal[sigMixer];
    MixerRun r(va, io, inputs45);
    r.Sample(0);
    r.End(va);
}

// Segment index of a signal curve at x = 2048 * signal: rounded, + 2048,
// clamped. Abscissas beyond the table are limited first so that a huge input
// still reads the end on its own side.
inline int32_t SignalCurveIndex(float x) {
    constexpr float limit = 4096.0f;
    return ClampIndex(RoundToInt(std::clamp(x, -limit, limit)) + 2048, 0, 4095);
}

struct ShaperRun {
    const SignalCurve* curve = nullptr;
    FloatRamp gain;
    float dc = 0.0f;
    const float* in = nullptr;
    float* out = nullptr;

    ShaperRun() = default;
    ShaperRun(const VoiceAudio& va, const EngineTables& t, const MixPartParams& p,
              const float* input, float* output)
        : curve(&t.shaper[p.shaper]),
          gain(va.shaperGain),
          dc(va.shaperDc),
          in(input),
          out(output) {}

    void Sample(int i) {
        gain.value += gain.inc;
        const float x = 2048.0f * in[i] * gain.value;
        const float y = LookUpAt(*curve, SignalCurveIndex(x), x);
        dc = 0.9995f * dc + 0.0005f * y;
        out[i] = y - dc;
    }

    void End(VoiceAudio& va) const {
        va.shaperGain = gain;
        va.shaperDc = dc;
    }
};

// The shapers of up to four voices of a part side by side: each lane
// computes exactly what ShaperRun computes for its voice.
struct ShaperQuad {
    const SignalCurve* curve = nullptr;
    LaneRamp gain = {};
    Lanes dc = {};
    LaneInput in = {};
    LaneOutput out = {};

    void Set(int l, const ShaperRun& r) {
        curve = r.curve;
        gain.value[l] = r.gain.value;
        gain.inc[l] = r.gain.inc;
        dc[l] = r.dc;
        in.Set(l, r.in);
        out.Set(l, r.out);
    }

    void Get(int l, ShaperRun& r) const {
        r.gain.value = gain.value[l];
        r.dc = dc[l];
    }

    [[gnu::always_inline]] void Sample(int i) {
        constexpr float limit = 4096.0f;
        gain.value += gain.inc;
        const Lanes x = 2048.0f * in[i] * gain.value;
        const LaneInts k = ClampIndex(RoundToInt(Clamp(x, -limit, limit)) + 2048, 0, 4095);
        const Lanes y = LookUpAt(*curve, k, x);
        dc = 0.9995f * dc + 0.0005f * y;
        Put(out, i, y - dc);
    }

    template <typename F>
    static void WithSampler(const ShaperRun&, F&& f) {
        f([](ShaperQuad& q, int i) { q.Sample(i); });
    }
};

inline void RenderShaper(VoiceAudio& va, const EngineTables& t, const MixPartParams& p) {
    ShaperRun r(va, t, p, &va.signal[p.shaperSource], &va.signal[sigShaper]);
    r.Sample(0);
    r.End(va);
}

ZENDARI_LANES_END

// Mixer and shaper gain ramps toward the voice's modulated levels. Audio thread.
void MixerShaperHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
