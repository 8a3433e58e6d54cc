// Parameter smoothing in the control tick: the 2 % per tick glide, the part
// mixer's solo and mute rule, the derived slots, and the morph glide every
// 100 ticks.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlTick.h"
#include "ParameterSmoothing.h"
#include "SlotIds.h"
#include "TestSupport.h"

namespace zendari {
namespace {

// Runs n ticks in a row on the same synth, so counts add up across calls; the morph test depends
// on that.
void Ticks(Synth& s, int n) {
    for (int i = 0; i < n; ++i) ControlTick(s);
}

TEST(ControlTick, SmoothedSlotsCoverTwoPercentOfTheDistancePerTick) {
    auto s = test::MakeSynth();
    PartSlotArray& slots = s->engine.partSlots[0];
    s->engine.partTargets[0].SetF(slotAmpVolume, 1.0f);
    s->engine.partTargets[0].SetF(slotEchoLevel, 1.0f);
    s->engine.globalTargets.SetF(globalMasterLevel, 1.0f);
    // The slots start at 0, so one tick gives 0 + (1 - 0) × 0.02 = 0.02.
    ControlTick(*s);
    EXPECT_FLOAT_EQ(slots.F(slotAmpVolume), 0.02f);
    EXPECT_FLOAT_EQ(slots.F(slotEchoLevel), 0.02f);
    EXPECT_FLOAT_EQ(s->engine.globals.F(globalMasterLevel), 0.02f);
    // With the tick above this makes 50. Each tick leaves 98 % of the remaining gap, so 0.98^50,
    // about 0.364, is still open.
    Ticks(*s, 49);
    EXPECT_NEAR(slots.F(slotAmpVolume), 1.0 - std::pow(0.98, 50), 1e-5);  // about 0.636
    // A slot that is not smoothed is left alone; an inactive part is not smoothed.
    s->engine.partTargets[0].SetF(slotEchoTime1, 1.0f);
    // Part 1 gets a target but is not in the active list of a fresh synth, so its slot must stay
    // at 0.
    s->engine.partTargets[1].SetF(slotAmpVolume, 1.0f);
    ControlTick(*s);
    EXPECT_EQ(slots.F(slotEchoTime1), 0.0f);
    EXPECT_EQ(s->engine.partSlots[1].F(slotAmpVolume), 0.0f);
}

TEST(ControlTick, SoloOverridesMute) {
    auto s = test::MakeSynth();
    Engine& e = s->engine;
    for (int p = 0; p < numParts; ++p) {
        // Lists every part as active; the tick would otherwise pass over the mixer volumes checked
        // below.
        e.activePart.SetI(p, p);
        e.mixTargets[p].SetF(mixTargetVolume, 1.0f);
        // Volume starts at its target, so any movement can come only from mute or solo.
        e.partMix[p].SetF(mixVolume, 1.0f);
    }
    e.partMix[3].SetI(mixMute, 1);
    ControlTick(*s);
    EXPECT_FLOAT_EQ(e.partMix[3].F(mixVolume), 1.0f + (silencedVolume - 1.0f) * 0.02f);
    EXPECT_FLOAT_EQ(e.partMix[4].F(mixVolume), 1.0f);

    // Solo part 5, which is muted too: every other part glides down, part 5 back up.
    e.partMix[5].SetI(mixMute, 1);
    e.partMix[5].SetI(mixSolo, 1);
    // The flag is stored per part, so it has to be set on all of them, not just on the soloed one.
    for (int p = 0; p < numParts; ++p) e.partMix[p].SetI(mixSoloActive, 1);
    // 0.98^400 is about 0.0003, so what is left of each glide fits the 1e-3 tolerance.
    Ticks(*s, 400);
    for (int p = 0; p < numParts; ++p) {
        if (p == 5)
            EXPECT_NEAR(e.partMix[p].F(mixVolume), 1.0f, 1e-3) << "part " << p;
        else
            EXPECT_NEAR(e.partMix[p].F(mixVolume), silencedVolume, 1e-3) << "part " << p;
    }
}

TEST(ControlTick, DerivedSlotsAreRecomputedEveryTick) {
    auto s = test::MakeSynth();
    PartSlotArray& slots = s->engine.partSlots[0];
    slots.SetI(slotSubsamplingCode, 2);
    slots.SetF(slotMasterCoarse, 0.5f);
    slots.SetF(slotMasterFine, 0.01f);
    slots.SetF(slotPitchCorrection, 0.125f);
    slots.SetF(slotOsc2Coarse, 0.25f);
    slots.SetF(slotOsc2Fine, 0.002f);
    slots.SetF(slotMultiOscPitch, -0.1f);
    ControlTick(*s);
    EXPECT_EQ(slots.I(slotSubsamplingStep), 4);
    // 0.5 + 0.01 + 0.125: coarse, fine and pitch correction.
    EXPECT_FLOAT_EQ(slots.F(slotMasterPitch), 0.635f);
    // The oscillator sums include the master pitch of this same tick, so it must be computed
    // before them; otherwise a single tick would not give 0.887 here.
    EXPECT_FLOAT_EQ(slots.F(slotOsc2PitchSum), 0.25f + 0.002f + 0.635f);
    EXPECT_FLOAT_EQ(slots.F(slotMultiOscPitchSum), -0.1f + 0.635f);
}

TEST(ControlTick, MorphGlidesOnlyOnTicksThatAreMultiplesOf100) {
    auto s = test::MakeSynth();
    PartSlotArray& slots = s->engine.partSlots[0];
    // A factor of 0.5 closes half of the remaining gap at each glide step: 0, 0.5, 0.75.
    slots.SetF(slotMorphFactor, 0.5f);
    slots.SetF(slotMorphTarget + 3, 1.0f);
    Ticks(*s, 99);
    EXPECT_EQ(slots.F(slotMorphCurrent + 3), 0.0f);
    ControlTick(*s);  // tick 100
    EXPECT_FLOAT_EQ(slots.F(slotMorphCurrent + 3), 0.5f);
    // Ticks 101 to 199 must leave the value exactly where tick 100 put it.
    Ticks(*s, 99);
    EXPECT_FLOAT_EQ(slots.F(slotMorphCurrent + 3), 0.5f);
    ControlTick(*s);  // tick 200
    EXPECT_FLOAT_EQ(slots.F(slotMorphCurrent + 3), 0.75f);
}

}  // namespace
}  // namespace zendari
