// Mixer and shaper per-part decoding and audio handoff. The voice's control
// words 1..64 are its copies of the same-numbered part slots.
#include "MixerShaper.h"

#include "AudioHandoff.h"
#include "SlotIds.h"

namespace zendari {

MixPartParams ReadMixPartParams(const PartSlotArray& slots) {
    MixPartParams p;
    p.ring1 = SignalIndexForCode(slots.I(slotRingSource1));
    p.ring2 = SignalIndexForCode(slots.I(slotRingSource2));
    for (int i = 0; i < 5; ++i) p.mix[i] = SignalIndexForCode(slots.I(slotMixSource1 + i));
    p.shaperSource = SignalIndexForCode(slots.I(slotShaperSource));
    p.shaper = ClampIndex(slots.I(slotWaveshape), 0, shaperCount - 1);
    return p;
}

void MixerShaperHandoff(Engine& e, int voice, int part) {
    const float factor = e.partSlots[part].F(slotRampFactor);
    const VoiceControl& vc = e.voiceControl[voice];
    VoiceAudio& va = e.voiceAudio[voice];
    for (int i = 0; i < 5; ++i) RampTo(va.mixGain[i], vc[slotMixLevel1 + i], factor);
    RampTo(va.shaperGain, vc[slotShaperLevel], factor);
}

}  // namespace zendari
