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

}  // namespace formant_detail

// The formant filter of one voice as a run (see Oscillators.h), in the
// band-reject mode: the notches in series. The depth ramp advances once per
// sample, before the third band.
struct NotchRun {
    formant_detail::Band band[formantBands];
    FloatRamp depth;
    const float* in;
    float* out;

    NotchRun(const VoiceAudio& va, const float* input, float* output)
        : depth(va.formantDepth), in(input), out(output) {
        for (int k = 0; k < formantBands; ++k) band[k] = {va.formant[k], va.formantState[k]};
    }

    void Sample(int i) {
        using formant_detail::Notch;
        const float x = in[i];
        float wet = Notch(band[0], x);
        wet = Notch(band[1], wet);
        depth.value += depth.inc;
        wet = Notch(band[2], wet);
        const float d = depth.value;
        out[i] = (1.0f - d) * x + d * wet;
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
    const float* in;
    float* out;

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

// Per-tick handoff: the nine band coefficients for the part's mode (snapped
// when the formant snap flag is set) and the depth ramp. Audio thread.
void FormantHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
