// Audio handoff: the sources' increments and the filter and formant
// coefficients, then the mixer, waveguide, shaper and amplifier ramps.
#include "AudioHandoff.h"

#include "Amplifier.h"
#include "Filters.h"
#include "Formant.h"
#include "MixerShaper.h"
#include "Oscillators.h"
#include "SlotIds.h"
#include "Waveguide.h"

namespace zendari {

void ClearVoiceRamps(VoiceAudio& va) {
    va.osc1Inc = va.osc1Pulse = va.osc2Inc = va.osc2Pulse = va.osc3Inc = IntRamp{};
    va.osc2Fm = va.osc3Fm = FloatRamp{};
    for (auto& g : va.mixGain) g = FloatRamp{};
    va.wgInput = va.wgDamping = va.wgFeedback = va.shaperGain = FloatRamp{};
    for (auto& f : va.filter) f = FilterRamps{};
    for (auto& b : va.formant) b = FormantBandRamps{};
    va.formantDepth = va.overdriveGain = va.volume = va.pan = FloatRamp{};
    va.multiPulse = IntRamp{};
    for (auto& m : va.multi) m.inc = IntRamp{};
}

bool HandoffMatters(const Engine& e, int voice) {
    if (e.voiceSilence[voice] < silenceLimit) return true;
    const VoiceAudio& va = e.voiceAudio[voice];
    if (va.resetRequest != resetIdle) return true;
    const int part = e.voicePart.I(voice);
    const uint32_t skip = part >= 0 && part < numParts ? e.partSlots[part].U(slotSkipMask) : 0u;
    return (va.filterSnap[0] != 0 && !(skip & skipFilter1)) ||
           (va.filterSnap[1] != 0 && !(skip & skipFilter2)) ||
           (va.formantSnap != 0 && !(skip & skipFormant));
}

void AudioHandoff(Engine& e, int voice) {
    const int part = e.voicePart.I(voice);
    if (part < 0) return;
    VoiceAudio& va = e.voiceAudio[voice];
    if (va.resetRequest == resetRestarted) {
        ClearVoiceRamps(va);
        va.resetRequest = resetIdle;
    }
    // A skipped module's ramps stay as they are (a pending formant snap
    // waits for the module to run again).
    const uint32_t skip = e.partSlots[part].U(slotSkipMask);
    OscillatorHandoff(e, voice, part);
    FilterHandoff(e, voice, part);
    if (!(skip & skipFormant)) FormantHandoff(e, voice, part);
    MixerShaperHandoff(e, voice, part);
    if (!(skip & skipWaveguide)) WaveguideHandoff(e, voice, part);
    AmplifierHandoff(e, voice, part);
}

}  // namespace zendari
