// Parameter smoothing.
#include "ParameterSmoothing.h"

#include "SlotIds.h"

namespace zendari {

namespace {

template <typename Words>
void Follow(Words& current, const Words& target, int i, float k) {
    // With k = 0.25 a word at 0 heading for 1 moves to 0.25, then 0.4375; the steps shrink as the
    // gap closes, and k = 1 lands at once.
    const float c = current.F(i);
    current.SetF(i, c + (target.F(i) - c) * k);
}

void SmoothGlobals(Engine& e, float k) {
    for (int i : {globalMasterLevel, globalMasterPanning, globalReverbLevel, globalChorusLevel,
                  globalChorusDelay, globalChorusDepth})
        Follow(e.globals, e.globalTargets, i, k);
}

void SmoothMixer(Engine& e, int p, float k) {
    PartMix& mix = e.partMix[p];
    const PartMixTargets& t = e.mixTargets[p];
    auto follow = [&](int word, float target) {
        const float c = mix.F(word);
        mix.SetF(word, c + (target - c) * k);
    };
    follow(mixReverbSend, t.F(mixTargetReverb));
    follow(mixChorusSend, t.F(mixTargetChorus));
    follow(mixPan, t.F(mixTargetPan));
    const bool soloActive = mix.I(mixSoloActive) != 0;
    // While mixSoloActive is set the solo flag alone decides, so a part that is both soloed and
    // muted is heard.
    const bool silenced = soloActive ? mix.I(mixSolo) == 0 : mix.I(mixMute) != 0;
    // Silencing swaps the goal and leaves the stored target volume alone, so unmuting glides back
    // to the set level.
    follow(mixVolume, silenced ? silencedVolume : t.F(mixTargetVolume));
}

void SmoothPartSlots(PartSlotArray& slots, const PartSlotArray& targets, float k) {
    for (int i = 1; i <= 64; ++i) Follow(slots, targets, i, k);
    for (int i : {281, 282, 283, 284, 288, 289, 294, 295, 296}) Follow(slots, targets, i, k);
}

}  // namespace

void UpdateDerivedSlots(PartSlotArray& s) {
    // The mask keeps the shift count in 0..31, as a larger one would be undefined; code 3 gives a
    // step of 8, and so does 35.
    s.SetI(slotSubsamplingStep, 1 << (s.I(slotSubsamplingCode) & 31));
    const float master = s.F(slotMasterCoarse) + s.F(slotMasterFine) + s.F(slotPitchCorrection);
    s.SetF(slotMasterPitch, master);
    s.SetF(slotOsc1PitchSum, s.F(slotOsc1Coarse) + s.F(slotOsc1Fine) + master);
    s.SetF(slotOsc2PitchSum, s.F(slotOsc2Coarse) + s.F(slotOsc2Fine) + master);
    s.SetF(slotOsc3PitchSum, s.F(slotOsc3Coarse) + s.F(slotOsc3Fine) + master);
    s.SetF(slotWaveDelayPitchSum, s.F(slotWaveDelayCoarse) + s.F(slotWaveDelayFine) + master);
    s.SetF(slotMultiOscPitchSum, s.F(slotMultiOscPitch) + master);
}

// The smoothing is a function of the words it reads and writes alone, so a
// pass that changed no word changes none again until one of them changes:
// the globals and each part run only when a word of theirs changed since
// their last pass (which includes the pass's own moves), or the factor did.
void SmoothParameters(Engine& e) {
    const float k = e.globals.F(globalSmoothing);
    // The single | makes both calls run, so neither block keeps a stale mark that would cause
    // another pass. The factor is itself a global, so changing it sends every active part through.
    const bool everything = (e.globals.TakeChanged(changedBySmoothing) |
                             e.globalTargets.TakeChanged(changedBySmoothing)) ||
                            !e.skipResting;
    if (everything) SmoothGlobals(e, k);
    for (int p = 0; p < numParts; ++p) {
        // Skipping comes before the marks are taken, so changes made to an inactive part still
        // count once it is active.
        if (e.activePart.I(p) < 0) continue;
        const bool changed = (e.partSlots[p].TakeChanged(changedBySmoothing) |
                              e.partTargets[p].TakeChanged(changedBySmoothing) |
                              e.partMix[p].TakeChanged(changedBySmoothing) |
                              e.mixTargets[p].TakeChanged(changedBySmoothing)) != 0;
        if (!changed && !everything) continue;
        SmoothMixer(e, p, k);
        // The sums use the slots as the previous pass left them; a slot moved below marks the part
        // changed, and the next pass brings its sum up to date.
        UpdateDerivedSlots(e.partSlots[p]);
        SmoothPartSlots(e.partSlots[p], e.partTargets[p], k);
    }
}

void SmoothMorph(Engine& e) {
    for (int p = 0; p < numParts; ++p) {
        if (e.activePart.I(p) < 0) continue;
        PartSlotArray& s = e.partSlots[p];
        // The morph glides by the part's own factor, not the global one, and runs without a change
        // check.
        const float f = s.F(slotMorphFactor);
        for (int i = 0; i < morphAxisCount; ++i) {
            const float m = s.F(slotMorphCurrent + i);
            s.SetF(slotMorphCurrent + i, m + (s.F(slotMorphTarget + i) - m) * f);
        }
    }
}

}  // namespace zendari
