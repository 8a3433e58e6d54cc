// The three-band formant filter: in band-pass mode three resonators on the
// same input, summed; in band-reject mode three notches in series. The wet
// signal is mixed with the dry input by the depth (0 = dry only). Band
// frequencies span 20 Hz to 20480 Hz over 0..1 at 44.1 kHz, as the tables do.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

constexpr int formantBands = 3;

struct FormantPartParams {
    int32_t source = sigNull;
    bool reject = false;  // "Bandpass/Bandreject" = 1
};

FormantPartParams ReadFormantPartParams(const PartSlotArray& slots);

namespace formant_detail {

inline void Advance(FormantBandRamps& r) {
    r.b.value += r.b.inc;
    r.p.value += r.p.inc;
    r.q.value += r.q.inc;
}

// Resonator: v = b x - (b x)[2 ago] + p v[1 ago] - q v[2 ago].
inline float Resonate(FormantBandRamps& r, FormantBandState& st, float x) {
    Advance(r);
    const float bx = r.b.value * x;
    const float v = bx - st.in2 + r.p.value * st.out1 - r.q.value * st.out2;
    st.in2 = st.in1;
    st.in1 = bx;
    st.out2 = st.out1;
    st.out1 = v;
    return v;
}

// Notch: v = b u + (b u)[2 ago] - q (b u)[1 ago] + b q v[1 ago] - p v[2 ago].
inline float Notch(FormantBandRamps& r, FormantBandState& st, float u) {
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

}  // namespace formant_detail

// One voice sample. The depth ramp advances once, before the third band.
// Audio thread.
inline void RenderFormant(VoiceAudio& va, const FormantPartParams& p) {
    using namespace formant_detail;
    const float x = va.signal[p.source];
    float wet;
    if (!p.reject) {
        wet = Resonate(va.formant[0], va.formantState[0], x);
        wet += Resonate(va.formant[1], va.formantState[1], x);
        va.formantDepth.value += va.formantDepth.inc;
        wet += Resonate(va.formant[2], va.formantState[2], x);
    } else {
        wet = Notch(va.formant[0], va.formantState[0], x);
        wet = Notch(va.formant[1], va.formantState[1], wet);
        va.formantDepth.value += va.formantDepth.inc;
        wet = Notch(va.formant[2], va.formantState[2], wet);
    }
    const float depth = va.formantDepth.value;
    va.signal[sigFormant] = (1.0f - depth) * x + depth * wet;
}

// Per-tick handoff: the nine band coefficients for the part's mode (snapped
// when the formant snap flag is set) and the depth ramp. Audio thread.
void FormantHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
