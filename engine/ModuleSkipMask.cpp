// Module-skip mask: start from all bits set; every routing slot clears the
// bit of the module whose signal it references; a "Random" LFO needs the pink
// noise; "AMP Overdrive" above 0.7 needs the overdrive.
#include "ModuleSkipMask.h"

#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int lfoRandom = 6;
constexpr float overdriveOff = 0.7f;

// Routing slots 238..250 and 253..257 (247 and 249 are spare slots).
constexpr int routingSlots[] = {238, 239, 240, 241, 242, 243, 244, 245, 246,
                                247, 248, 249, 250, 253, 254, 255, 256, 257};

bool Mixer45InUse(const PartSlotArray& slots) {
    return slots.I(slotMixSource1 + 3) != sigNull || slots.I(slotMixSource1 + 4) != sigNull;
}

uint32_t BitsFor(int32_t signal, bool mixer45InUse) {
    switch (signal) {
        case sigOsc1: return skipOsc1;
        case sigOsc2: return skipOsc2;
        case sigOsc3: return skipOsc3;
        case sigRingmod: return skipRingmod;
        case sigPink:
        case sigWhite: return skipPink;
        case sigMixer: return skipMixer | (mixer45InUse ? skipMixer45 : 0u);
        case sigSub13: return skipMixer;
        case sigSub45: return skipMixer | skipMixer45;
        case sigShaper: return skipShaper;
        case sigWDelay: return skipWaveguide;
        case sigFilter1: return skipFilter1;
        case sigOsc1Sub: return skipOsc1Sub;
        case sigFilter2: return skipFilter2;
        case sigFormant: return skipFormant;
        case sigMultiOsc: return skipMultiOsc;
        default: return 0u;
    }
}

}  // namespace

uint32_t ComputeSkipMask(const PartSlotArray& slots, const PartSlotArray& targets) {
    uint32_t mask = skipAll;
    const bool mixer45 = Mixer45InUse(slots);
    for (int slot : routingSlots) mask &= ~BitsFor(slots.I(slot), mixer45);
    for (int n = 0; n < 4; ++n)
        if (slots.I(slotLfoWaveform + lfoSlotStride * n) == lfoRandom) mask &= ~skipPink;
    if (targets.F(slotAmpOverdrive) > overdriveOff) mask &= ~skipOverdrive;
    return mask;
}

}  // namespace zendari
