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

// Resonator: v = b x - (b x)[2 ago] + p v[1 ago] - q v[2 ago].
inline float Resonate(Band& band, float x) {
    FormantBandRamps& r = band.r;
    FormantBandState& st = band.st;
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

// The depth ramp advances once per sample, before the third band.
template <bool reject>
inline void FormantLoop(Band (&band)[formantBands], FloatRamp& depth, const float* in, float* out,
                        int n) {
    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        float wet;
        if (!reject) {
            wet = Resonate(band[0], x);
            wet += Resonate(band[1], x);
            depth.value += depth.inc;
            wet += Resonate(band[2], x);
        } else {
            wet = Notch(band[0], x);
            wet = Notch(band[1], wet);
            depth.value += depth.inc;
            wet = Notch(band[2], wet);
        }
        const float d = depth.value;
        out[i] = (1.0f - d) * x + d * wet;
    }
}

}  // namespace formant_detail

// n voice samples of the formant filter. Audio thread.
inline void FormantBlock(VoiceAudio& va, const FormantPartParams& p, const float* in, float* out,
                         int n) {
    using namespace formant_detail;
    Band band[formantBands];
    for (int k = 0; k < formantBands; ++k) band[k] = {va.formant[k], va.formantState[k]};
    FloatRamp depth = va.formantDepth;
    if (p.reject)
        FormantLoop<true>(band, depth, in, out, n);
    else
        FormantLoop<false>(band, depth, in, out, n);
    for (int k = 0; k < formantBands; ++k) {
        va.formant[k] = band[k].r;
        va.formantState[k] = band[k].st;
    }
    va.formantDepth = depth;
}

inline void RenderFormant(VoiceAudio& va, const FormantPartParams& p) {
    FormantBlock(va, p, &va.signal[p.source], &va.signal[sigFormant], 1);
}

// Per-tick handoff: the nine band coefficients for the part's mode (snapped
// when the formant snap flag is set) and the depth ramp. Audio thread.
void FormantHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
