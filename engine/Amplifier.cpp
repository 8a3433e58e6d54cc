// Amplifier per-part decoding and audio handoff. The voice's control words
// 1..64 are its copies of the same-numbered part slots.
#include "Amplifier.h"

#include "AudioHandoff.h"
#include "SlotIds.h"

namespace zendari {

namespace {
constexpr float fadingVolume = 0.00001f;   // -100 dB while the reset is pending
constexpr float overdriveScale = 2048.0f;  // overdrive value to clip-curve index units
}  // namespace

AmpPartParams ReadAmpPartParams(const PartSlotArray& slots) {
    AmpPartParams p;
    p.source = SignalIndexForCode(slots.I(slotAmpSource));
    p.bitMask = slots.U(slotBitMask);
    return p;
}

void AmplifierHandoff(Engine& e, int voice, int part) {
    const float factor = e.partSlots[part].F(slotRampFactor);
    const VoiceControl& vc = e.voiceControl[voice];
    VoiceAudio& va = e.voiceAudio[voice];
    RampTo(va.overdriveGain, vc[slotAmpOverdrive] * overdriveScale, factor);
    const bool fading = va.resetRequest == resetRequested;
    RampTo(va.volume, fading ? fadingVolume : vc[slotAmpVolume], factor);
    RampTo(va.pan, vc[slotAmpPanning], factor);
}

}  // namespace zendari
