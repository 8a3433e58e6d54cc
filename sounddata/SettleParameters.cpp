// Working values onto their targets.
#include "SettleParameters.h"

#include "ParameterSmoothing.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// The part slots the control tick smooths.
constexpr int firstSmoothedSlot = 0;
// The bound is inclusive: SettlePartSlots copies every slot from 0 through slotMultiOscDetune, so
// a slot added inside that run is settled as well.
constexpr int lastSmoothedSlot = slotMultiOscDetune;
// Slots settled in addition to the run above; SettlePartSlots walks both sets.
constexpr int smoothedEffectSlots[] = {slotModFxDelay,    slotModFxDepth,      slotModFxFeedback,
                                       slotModFxLevel,    slotEchoFeedback,    slotEchoLevel,
                                       slotOverdriveTone, slotOverdriveOutput, slotOverdriveInput};
constexpr int smoothedGlobals[] = {globalMasterLevel, globalMasterPanning, globalReverbLevel,
                                   globalChorusLevel, globalChorusDelay,   globalChorusDepth};

// A muted part, or one silenced by another part's solo, sits at the
// silenced volume.
void SettleMixer(Engine& e, int p) {
    PartMix& mix = e.partMix[p];
    const PartMixTargets& t = e.mixTargets[p];
    mix.SetF(mixReverbSend, t.F(mixTargetReverb));
    mix.SetF(mixChorusSend, t.F(mixTargetChorus));
    mix.SetF(mixPan, t.F(mixTargetPan));
    // While the solo-active word is set, only the part's own solo flag counts, so a soloed part
    // sounds even if its mute flag is set.
    const bool silenced = mix.I(mixSoloActive) != 0 ? mix.I(mixSolo) == 0 : mix.I(mixMute) != 0;
    mix.SetF(mixVolume, silenced ? silencedVolume : t.F(mixTargetVolume));
}

}  // namespace

// The targets must already be written, since this only copies them. `p` must be 0..numParts - 1;
// it is not checked.
void SettlePartSlots(Engine& e, int p) {
    PartSlotArray& current = e.partSlots[p];
    const PartSlotArray& target = e.partTargets[p];
    for (int i = firstSmoothedSlot; i <= lastSmoothedSlot; ++i) current.SetU(i, target.U(i));
    for (int i : smoothedEffectSlots) current.SetU(i, target.U(i));
    // Axis targets lie in the current block itself, not in partTargets, so both reads and writes
    // go to `current`.
    for (int axis = 0; axis < morphAxisCount; ++axis)
        current.SetU(slotMorphCurrent + axis, current.U(slotMorphTarget + axis));
}

void SettleParameters(Engine& e) {
    for (int p = 0; p < numParts; ++p) {
        SettlePartSlots(e, p);
        SettleMixer(e, p);
    }
    // Globals exist once per engine, hence outside the part loop.
    for (int i : smoothedGlobals) e.globals.SetU(i, e.globalTargets.U(i));
}

}  // namespace zendari
