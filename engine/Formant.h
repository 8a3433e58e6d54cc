// The three-band formant filter: in band-pass mode three resonators on the
// same input, summed; in band-reject mode three notches in series. The wet
// signal is mixed with the dry input by the depth (0 = dry only). Band
// frequencies span 20 Hz to 20480 Hz over 0..1 at 44.1 kHz, as the tables do.
#pragma once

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

namespace formant_detail {

// One band's ramps and history while a block runs.
struct Band {
    FormantBandRamps r;
    FormantBandState st;
};

inline void Advance(FormantBandRamps& r) {
    r.b.value += r.b.inc;
    r.p.value += r.p.inc;
    r.q.value += r.q.inc;
}

// Notch: v = b u + (b u)[2 ago] - q (b u)[1 ago] + b q v[1 ago] - p v[2 ago].
inline float Notch(Band& band, float u) {
    FormantBandRamps& r = band.r;
    FormantBandState& st = band.st;
    Advance(r);
    const float b = r.b.value, q = r.q.value;
    const float bu = b * u;
    const float v = bu + st.in2 - q * st.in1 + b * q * st.out1 - r.p.value * st.out2;
    st.in2 = st.in1;
    st.in1 = bu;
    st.out2 = st.out1;
    st.out1 = v;
    return v;
}

// Band-reject: the notches in series.
inline void NotchLoop(FormantBandRamps (&r)[formantBands], FormantBandState (&st)[formantBands],
                      FloatRamp& depth, const float* in, float* out, int n) {
    Band band[formantBands];
    for (int k = 0; k < formantBands; ++k) band[k] = {r[k], st[k]};
    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        float wet = Notch(band[0], x);
        wet = Notch(band[1], wet);
        depth.value += depth.inc;
        wet = Notch(band[2], wet);
        const float d = depth.value;
        out[i] = (1.0f - d) * x + d * wet;
    }
    for (int k = 0; k < formantBands; ++k) {
        r[k] = band[k].r;
        st[k] = band[k].st;
    }
}

// Band-pass: the three resonators on the same input, one per lane (the
// fourth lane idles), each v = b x - (b x)[2 ago] + p v[1 ago] - q v[2 ago];
// their outputs summed in band order.
inline void ResonatorLoop(FormantBandRamps (&r)[formantBands], FormantBandState (&st)[formantBands],
                          FloatRamp& depth, const float* in, float* out, int n) {
    LaneRamp b = {}, p = {}, q = {};
    Lanes in1 = {}, in2 = {}, out1 = {}, out2 = {};
    for (int k = 0; k < formantBands; ++k) {
        b.value[k] = r[k].b.value;
        b.inc[k] = r[k].b.inc;
        p.value[k] = r[k].p.value;
        p.inc[k] = r[k].p.inc;
        q.value[k] = r[k].q.value;
        q.inc[k] = r[k].q.inc;
        in1[k] = st[k].in1;
        in2[k] = st[k].in2;
        out1[k] = st[k].out1;
        out2[k] = st[k].out2;
    }
    for (int i = 0; i < n; ++i) {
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
    for (int k = 0; k < formantBands; ++k) {
        r[k].b = {b.value[k], b.inc[k]};
        r[k].p = {p.value[k], p.inc[k]};
        r[k].q = {q.value[k], q.inc[k]};
        st[k] = {out1[k], out2[k], in1[k], in2[k]};
    }
}

}  // namespace formant_detail

// n voice samples of the formant filter; the depth ramp advances once per
// sample, before the third band. Audio thread.
inline void FormantBlock(VoiceAudio& va, const FormantPartParams& p, const float* in, float* out,
                         int n) {
    FloatRamp depth = va.formantDepth;
    if (p.reject)
        formant_detail::NotchLoop(va.formant, va.formantState, depth, in, out, n);
    else
        formant_detail::ResonatorLoop(va.formant, va.formantState, depth, in, out, n);
    va.formantDepth = depth;
}

inline void RenderFormant(VoiceAudio& va, const FormantPartParams& p) {
    FormantBlock(va, p, &va.signal[p.source], &va.signal[sigFormant], 1);
}

// Per-tick handoff: the nine band coefficients for the part's mode (snapped
// when the formant snap flag is set) and the depth ramp. Audio thread.
void FormantHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
