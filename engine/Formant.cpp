// Formant per-part decoding and handoff. Band-pass: pole radius
// R = exp(-w(f - r)) at angle 2w(f), peak normalised by (1 - p + q) and by
// 660 / F(f), times the band level. Band-reject: a notch at F(f) built from
// the allpass of bandwidth F(f - r); the band levels are not used.
#include "Formant.h"

#include "AudioHandoff.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int formantWordStride = 3;  // frequency, resonance, level per band
constexpr int32_t modeReject = 1;

struct BandCoefs {
    float b, p, q;
};

BandCoefs BandpassCoefs(const EngineTables& t, float f, float r, float level) {
    const float x = 4096.0f * f;
    const float radius = LookUp(t.formantDecay, 4096.0f * (f - r));
    const float p = 2.0f * LookUp(t.formantCos, x) * radius;
    const float q = radius * radius;
    return {(1.0f - p + q) * level * LookUp(t.formantInvFreq, x), p, q};
}

BandCoefs BandrejectCoefs(const EngineTables& t, float f, float r) {
    const float xw = 4096.0f * (f - r);
    return {LookUp(t.formantAllpassGain, xw), LookUp(t.formantAllpassCoef, xw),
            LookUp(t.formantCos2, 4096.0f * f)};
}

}  // namespace

FormantPartParams ReadFormantPartParams(const PartSlotArray& slots) {
    FormantPartParams p;
    p.source = SignalIndexForCode(slots.I(slotFormantSource));
    p.reject = slots.I(slotFormantMode) == modeReject;
    return p;
}

void FormantHandoff(Engine& e, int voice, int part) {
    const PartSlotArray& slots = e.partSlots[part];
    const EngineTables& t = *e.tables;
    const VoiceControl& vcw = e.voiceControl[voice];  // words 1..64: modulated slot copies
    VoiceAudio& va = e.voiceAudio[voice];
    const float factor = slots.F(slotRampFactor);
    const bool reject = slots.I(slotFormantMode) == modeReject;
    const bool snap = va.formantSnap != 0;

    for (int n = 0; n < formantBands; ++n) {
        const float f = vcw[slotFormant1Frequency + formantWordStride * n];
        const float r = vcw[slotFormant1Resonance + formantWordStride * n];
        const float level = vcw[slotFormant1Level + formantWordStride * n];
        const BandCoefs c = reject ? BandrejectCoefs(t, f, r) : BandpassCoefs(t, f, r, level);
        FormantBandRamps& ramps = va.formant[n];
        if (snap) {
            SnapTo(ramps.b, c.b);
            SnapTo(ramps.p, c.p);
            SnapTo(ramps.q, c.q);
        } else {
            RampTo(ramps.b, c.b, factor);
            RampTo(ramps.p, c.p, factor);
            RampTo(ramps.q, c.q, factor);
        }
    }
    va.formantSnap = 0;
    RampTo(va.formantDepth, vcw[slotFormantDepth], factor);
}

}  // namespace zendari
