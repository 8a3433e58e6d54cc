// The three-band formant filter: in band-pass mode three resonators on the
// same input, summed; in band-reject mode three notches in series. The wet
// signal is mixed with the dry input by the depth (0 = dry only). Band
// frequencies span 20 Hz to 20480 Hz over 0..1 at 44.1 kHz, as the tables do.
#pragma once

#include "LaneIsa.h"

#include <cstdint>

#include "Engine.h"
#include "Lanes.h"

namespace zendari {

constexpr int formantBands = 3;

struct FormantPartParams {
    int32_t source = sigNull;
    bool reject = false;  // "Bandpass/Bandreject" = 1
};

FormantPartParams ReadFormantPartParams(const PartSlotArray& slots);

ZENDARI_LANES_BEGIN

namespace formant_detail {

// One band's ramps and history while a block runs.
struct Band {
    FormantBandRamps r;
    FormantBandState st;
};

// Notch: v = b u + (b u)[2 ago] - q (b u)[1 ago] + b q v[1 ago] - p v[2 ago],
// for one voice (float) or lane by lane (Lanes), the ramps advanced first.
template <typename Ramp, typename Value>
[[gnu::always_inline]] inline Value NotchStep(Ramp& b, Ramp& p, Ramp& q, Value& in1, Value& in2,
                                              Value& out1, Value& out2, Value u) {
    b.value += b.inc;
    p.value += p.inc;
    q.value += q.inc;
    const Value bu = b.value * u;
    const Value v = bu + in2 - q.value * in1 + b.value * q.value * out1 - p.value * out2;
    in2 = in1;
    in1 = bu;
    out2 = out1;
    out1 = v;
    return v;
}

// The notches in series (notch(k, u) for band k), the depth ramp advanced
// before the third band, the wet signal mixed with the dry input.
template <typename Value, typename Ramp, typename Step>
[[gnu::always_inline]] inline Value NotchSeries(Value x, Ramp& depth, Step&& notch) {
    Value wet = notch(0, x);
    wet = notch(1, wet);
    depth.value += depth.inc;
    wet = notch(2, wet);
    const Value d = depth.value;
    return (1.0f - d) * x + d * wet;
}

inline float Notch(Band& band, float u) {
    FormantBandRamps& r = band.r;
    FormantBandState& st = band.st;
    return NotchStep(r.b, r.p, r.q, st.in1, st.in2, st.out1, st.out2, u);
}

}  // namespace formant_detail

// The formant filter of one voice as a run (see Oscillators.h), in the
// band-reject mode: the notches in series. The depth ramp advances once per
// sample, before the third band.
struct NotchRun {
    formant_detail::Band band[formantBands];
    FloatRamp depth;
    const float* in = nullptr;
    float* out = nullptr;

    NotchRun() = default;
    NotchRun(const VoiceAudio& va, const float* input, float* output)
        : depth(va.formantDepth), in(input), out(output) {
        for (int k = 0; k < formantBands; ++k) band[k] = {va.formant[k], va.formantState[k]};
    }

    void Sample(int i) {
        out[i] = formant_detail::NotchSeries(
            in[i], depth, [this](int k, float u) { return formant_detail::Notch(band[k], u); });
    }

    void End(VoiceAudio& va) const {
        for (int k = 0; k < formantBands; ++k) {
            va.formant[k] = band[k].r;
            va.formantState[k] = band[k].st;
        }
        va.formantDepth = depth;
    }
};

// The band-pass mode: the three resonators on the same input, one per lane
// (the fourth lane idles), each v = b x - (b x)[2 ago] + p v[1 ago] -
// q v[2 ago]; their outputs summed in band order.
struct ResonatorRun {
    LaneRamp b = {}, p = {}, q = {};
    Lanes in1 = {}, in2 = {}, out1 = {}, out2 = {};
    FloatRamp depth;
    const float* in = nullptr;
    float* out = nullptr;

    ResonatorRun() = default;
    ResonatorRun(const VoiceAudio& va, const float* input, float* output)
        : depth(va.formantDepth), in(input), out(output) {
        for (int k = 0; k < formantBands; ++k) {
            const FormantBandRamps& r = va.formant[k];
            const FormantBandState& st = va.formantState[k];
            b.value[k] = r.b.value;
            b.inc[k] = r.b.inc;
            p.value[k] = r.p.value;
            p.inc[k] = r.p.inc;
            q.value[k] = r.q.value;
            q.inc[k] = r.q.inc;
            in1[k] = st.in1;
            in2[k] = st.in2;
            out1[k] = st.out1;
            out2[k] = st.out2;
        }
    }

    void Sample(int i) {
        const float x = in[i];
        b.value += b.inc;
        p.value += p.inc;
        q.value += q.inc;
        const Lanes bx = b.value * x;
        const Lanes v = bx - in2 + p.value * out1 - q.value * out2;
        in2 = in1;
        in1 = bx;
        out2 = out1;
        out1 = v;
        float wet = v[0];
        wet += v[1];
        depth.value += depth.inc;
        wet += v[2];
        const float d = depth.value;
        out[i] = (1.0f - d) * x + d * wet;
    }

    void End(VoiceAudio& va) const {
        for (int k = 0; k < formantBands; ++k) {
            va.formant[k].b = {b.value[k], b.inc[k]};
            va.formant[k].p = {p.value[k], p.inc[k]};
            va.formant[k].q = {q.value[k], q.inc[k]};
            va.formantState[k] = {out1[k], out2[k], in1[k], in2[k]};
        }
        va.formantDepth = depth;
    }
};

// The formant filters of up to four voices of a part side by side, one voice
// per lane and one set of vectors per band: each lane computes exactly what
// NotchRun or ResonatorRun computes for its voice.
struct FormantQuad {
    struct Band {
        LaneRamp b, p, q;
        Lanes in1, in2, out1, out2;
    };
    Band band[formantBands] = {};
    LaneRamp depth = {};
    LaneInput in = {};
    LaneOutput out = {};

    void Set(int l, const NotchRun& r) {
        for (int k = 0; k < formantBands; ++k) {
            const FormantBandRamps& ramps = r.band[k].r;
            const FormantBandState& st = r.band[k].st;
            SetBand(l, k, ramps.b, ramps.p, ramps.q);
            band[k].in1[l] = st.in1;
            band[k].in2[l] = st.in2;
            band[k].out1[l] = st.out1;
            band[k].out2[l] = st.out2;
        }
        SetIo(l, r.depth, r.in, r.out);
    }

    void Get(int l, NotchRun& r) const {
        for (int k = 0; k < formantBands; ++k) {
            const Band& b = band[k];
            r.band[k].r.b.value = b.b.value[l];
            r.band[k].r.p.value = b.p.value[l];
            r.band[k].r.q.value = b.q.value[l];
            r.band[k].st = {b.out1[l], b.out2[l], b.in1[l], b.in2[l]};
        }
        r.depth.value = depth.value[l];
    }

    void Set(int l, const ResonatorRun& r) {
        for (int k = 0; k < formantBands; ++k) {
            SetBand(l, k, {r.b.value[k], r.b.inc[k]}, {r.p.value[k], r.p.inc[k]},
                    {r.q.value[k], r.q.inc[k]});
            band[k].in1[l] = r.in1[k];
            band[k].in2[l] = r.in2[k];
            band[k].out1[l] = r.out1[k];
            band[k].out2[l] = r.out2[k];
        }
        SetIo(l, r.depth, r.in, r.out);
    }

    void Get(int l, ResonatorRun& r) const {
        for (int k = 0; k < formantBands; ++k) {
            const Band& b = band[k];
            r.b.value[k] = b.b.value[l];
            r.p.value[k] = b.p.value[l];
            r.q.value[k] = b.q.value[l];
            r.in1[k] = b.in1[l];
            r.in2[k] = b.in2[l];
            r.out1[k] = b.out1[l];
            r.out2[k] = b.out2[l];
        }
        r.depth.value = depth.value[l];
    }

    // NotchRun::Sample lane by lane.
    [[gnu::always_inline]] void NotchSample(int i) {
        Put(out, i, formant_detail::NotchSeries(in[i], depth, [this](int k, Lanes u) {
                Band& bd = band[k];
                return formant_detail::NotchStep(bd.b, bd.p, bd.q, bd.in1, bd.in2, bd.out1,
                                                 bd.out2, u);
            }));
    }

    // ResonatorRun::Sample lane by lane.
    [[gnu::always_inline]] void ResonatorSample(int i) {
        const Lanes x = in[i];
        Lanes v[formantBands];
        for (int k = 0; k < formantBands; ++k) {
            Band& bd = band[k];
            bd.b.value += bd.b.inc;
            bd.p.value += bd.p.inc;
            bd.q.value += bd.q.inc;
            const Lanes bx = bd.b.value * x;
            v[k] = bx - bd.in2 + bd.p.value * bd.out1 - bd.q.value * bd.out2;
            bd.in2 = bd.in1;
            bd.in1 = bx;
            bd.out2 = bd.out1;
            bd.out1 = v[k];
        }
        Lanes wet = v[0];
        wet += v[1];
        depth.value += depth.inc;
        wet += v[2];
        const Lanes d = depth.value;
        Put(out, i, (1.0f - d) * x + d * wet);
    }

    template <typename F>
    static void WithSampler(const NotchRun&, F&& f) {
        f([](FormantQuad& q, int i) { q.NotchSample(i); });
    }

    template <typename F>
    static void WithSampler(const ResonatorRun&, F&& f) {
        f([](FormantQuad& q, int i) { q.ResonatorSample(i); });
    }

private:
    void SetBand(int l, int k, FloatRamp b, FloatRamp p, FloatRamp q) {
        band[k].b.value[l] = b.value;
        band[k].b.inc[l] = b.inc;
        band[k].p.value[l] = p.value;
        band[k].p.inc[l] = p.inc;
        band[k].q.value[l] = q.value;
        band[k].q.inc[l] = q.inc;
    }

    void SetIo(int l, FloatRamp d, const float* input, float* output) {
        depth.value[l] = d.value;
        depth.inc[l] = d.inc;
        in.Set(l, input);
        out.Set(l, output);
    }
};

// One voice sample in the voice's signal words. Audio thread.
inline void RenderFormant(VoiceAudio& va, const FormantPartParams& p) {
    const float* in = &va.signal[p.source];
    float* out = &va.signal[sigFormant];
    if (p.reject) {
        NotchRun r(va, in, out);
        r.Sample(0);
        r.End(va);
    } else {
        ResonatorRun r(va, in, out);
        r.Sample(0);
        r.End(va);
    }
}

ZENDARI_LANES_END

// Per-tick handoff: the nine band coefficients for the part's mode (snapped
// when the formant snap flag is set) and the depth ramp. Audio thread.
void FormantHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
