// The whole-program apply: the default program leaves the part's slots as the
// parameter tables give them, the working slots at their targets and the
// part's voices back in place; a changed program reaches the engine.
#include <gtest/gtest.h>

#include <cmath>

#include "SlotIds.h"
#include "SoundDataFixture.h"
#include "VoiceSignals.h"

namespace zendari::test {
namespace {

class ApplyProgramTest : public SoundDataTest {};

TEST_F(ApplyProgramTest, DefaultProgramSetsUpThePart) {
    E().voiceControl[2][vc::velocity] = 0.5f;  // a voice of part 0 with stale state
    ApplyProgram(*data, 0);

    // Slot 1 routes EG 1 to the amplifier volume: the volume field scaled by
    // (EG x amount), offset 0, amount +1 (Linear curve at position 0).
    EXPECT_EQ(Slots().I(65), vc::egOutput);
    EXPECT_EQ(Slots().I(85), slotAmpVolume);
    EXPECT_EQ(Slots().I(105), vc::sink);
    EXPECT_EQ(Slots().F(125), 0.0f);
    EXPECT_NEAR(Targets().F(36), 1.0, 1e-7);
    for (int j = 1; j < modSlotCount; ++j) EXPECT_EQ(Slots().I(65 + j), 0) << "slot " << j + 1;

    // The working block starts at the targets.
    for (int i = 0; i <= 63; ++i) EXPECT_EQ(Slots().U(i), Targets().U(i)) << "slot " << i;
    for (int i : {281, 282, 283, 284, 288, 289, 294, 295, 296})
        EXPECT_EQ(Slots().U(i), Targets().U(i)) << "slot " << i;
    const double volume = std::pow(10.0, (-40.0 + 64.0 * 80.0 / 127.0) / 20.0);
    EXPECT_NEAR(Slots().F(slotAmpVolume), volume, 1e-6);

    // Pitch, routing and modes as the defaults give them.
    EXPECT_EQ(Slots().F(slotOsc1Tracking), 1.0f);
    EXPECT_NEAR(Slots().F(slotMasterCoarse), 0.6470571, 1e-7);
    EXPECT_EQ(Slots().I(slotWaveguideFeedbackSource), sigOsc1);
    EXPECT_EQ(Slots().I(slotFilter1SecondInput), sigFilter1First);
    EXPECT_EQ(Slots().U(slotSkipMask), skipAll & ~skipOsc1);
    EXPECT_EQ(Slots().I(slotEgTrigger), 0);
    EXPECT_EQ(Slots().F(slotEgSustain), 1.0f);  // position 0: the top

    // Voices given back, their records cleared, coefficients to be snapped.
    EXPECT_EQ(E().partMix[0].I(mixVoices), 4);
    EXPECT_EQ(E().voiceLimit.load(), 4);
    EXPECT_EQ(E().activePart.I(0), 0);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(E().voicePart.I(v), 0);
    EXPECT_EQ(E().voiceControl[2][vc::velocity], 0.0f);
    EXPECT_EQ(E().voiceControl[2].I(vc::egState), egOff);
    const uint32_t requests = E().voiceRequests[0].load();
    EXPECT_TRUE(requests & requestKill);
    EXPECT_TRUE(requests & requestCoefficients);
}

TEST_F(ApplyProgramTest, ProgramBytesReachTheEngineWithRatioModeApplied) {
    ProgramRecord& program = data->currentProgram[3];
    program[slotOsc1Ratio] = 1;
    program[slotOsc1Coarse] = 84;  // ratio 3
    program[slotOsc1Fine] = 0;     // all the way to ratio 4
    program[65] = 9;               // slot 1: LFO 1 -> Osc 1 Pitch
    program[85] = 1;
    program[36] = 63;
    E().partSlots[3].SetF(slotMorphTarget + 2, 0.25f);
    ApplyProgram(*data, 3);

    EXPECT_EQ(E().partSlots[3].I(slotOsc1RatioN), 3);
    EXPECT_NEAR(E().partSlots[3].F(slotOsc1Coarse), std::log2(3.0) / 16.0, 1e-7);
    EXPECT_NEAR(E().partSlots[3].F(slotOsc1Fine), std::log2(4.0 / 3.0) / 16.0, 1e-7);
    EXPECT_EQ(E().partSlots[3].I(85), vc::sink);
    EXPECT_EQ(E().partSlots[3].I(105), 65);
    EXPECT_NEAR(E().partTargets[3].F(36), 1.0 / 1200.0 / 16.0, 1e-9);
    // The morph's current positions start at their targets.
    EXPECT_EQ(E().partSlots[3].F(slotMorphCurrent + 2), 0.25f);
    // Part 3 has no voices in the mixer: it stays without.
    EXPECT_EQ(E().activePart.I(3), -1);
}

}  // namespace
}  // namespace zendari::test
