// Waveguide per-part decoding and handoff. The loop delay is one period of
// the waveguide pitch: the delay table gives the period minus half a sample,
// the allpass supplies the fraction plus half a sample, and the damping
// lowpass's own delay d is taken off. Periods are capped at 2047 samples.
#include "Waveguide.h"

#include <algorithm>

#include "AudioHandoff.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr float decayEpsilon = 1e-13f;
constexpr float subsamplingDecayTerm = 1.0f / 24.0f;  // per halving of the voice rate
constexpr float maxDelay = static_cast<float>(waveguideMaxDelay);

// Delay in samples for pitch p before rounding. The table is capped at 2047,
// but its rounded lookup extends the first uncapped segment backwards to
// about 2049.5 just below the cap; limiting the value keeps the length below
// the line length (a longer one would wrap to a one- or two-sample delay).
float DelayFor(const EngineTables& t, float pitch, float damping) {
    return std::min(LookUp(t.pitchToDelay, 4096.0f * pitch), maxDelay) - damping;
}

// Loop gain for the feedback control v: its magnitude sets the decay time,
// its sign the polarity.
float LoopGain(const EngineTables& t, float v, float e) {
    const float g = v >= decayEpsilon ? LookUp(t.decayTimeCoef, 128.0f * (v + e))
                                      : -LookUp(t.decayTimeCoef, -128.0f * (v - e));
    return std::clamp(g, -1.0f, 1.0f);
}

}  // namespace

WaveguidePartParams ReadWaveguidePartParams(const PartSlotArray& slots) {
    WaveguidePartParams p;
    p.source = SignalIndexForCode(slots.I(slotWaveguideSource));
    p.feedbackSource = SignalIndexForCode(slots.I(slotWaveguideFeedbackSource));
    return p;
}

void WaveguideHandoff(Engine& e, int voice, int part) {
    const PartSlotArray& slots = e.partSlots[part];
    const EngineTables& t = *e.tables;
    const VoiceControl& vcw = e.voiceControl[voice];  // words 1..64: modulated slot copies
    VoiceAudio& va = e.voiceAudio[voice];
    const float factor = slots.F(slotRampFactor);
    const int32_t code = slots.I(slotSubsamplingCode);

    float eps = decayEpsilon;
    if (code >= 1) eps += subsamplingDecayTerm;
    if (code >= 2) eps += subsamplingDecayTerm;
    const float damping = 1.0f - LookUp(t.decayTimeCoef, 128.0f * (vcw[slotWaveDelayCutoff] + eps));

    RampTo(va.wgInput, vcw[slotWaveDelayLevel], factor);
    RampTo(va.wgDamping, damping, factor);
    RampTo(va.wgFeedback, LoopGain(t, vcw[slotWaveDelayFeedback], eps), factor);

    // The allpass follows the waveguide pitch alone; the integer length also
    // follows the common pitch modulation.
    const float pitch = vcw[vc::waveguidePitch];
    const float delay = DelayFor(t, pitch, damping);
    const float fraction = delay + 0.5f - static_cast<float>(RoundToInt(delay));
    va.wgAllpass = (1.0f - fraction) / (1.0f + fraction);
    va.wgDelay = RoundToInt(DelayFor(t, pitch + vcw[vc::pitchOffset], damping));
}

}  // namespace zendari
