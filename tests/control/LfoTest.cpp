// LFOs: free-running and tempo-locked increments, the wave table value, the
// output smoothing with the LFO level, sample and hold, and smooth random.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ModulationTestSupport.h"

namespace zendari {
namespace {

using test::VoiceRig;

constexpr int sampleHold = 5, randomWave = 6, squareWave = 2;

int LfoSlot(int base, int n) {
    return base + lfoSlotStride * n;
}
uint32_t Phase(VoiceRig& rig, int n) {
    return rig.W().U(vc::lfoPhase + n);
}
float Raw(VoiceRig& rig, int n) {
    return rig.W()[vc::lfoRaw + n];
}

TEST(Lfo, FreeRunningIncrementFollowsTheRateWord) {
    // About 128 × 2^(16 × rate) phase units per tick; below 0.5 / 4096 the
    // LFO stands still, above 1 it stays at the top rate.
    struct Case {
        float rate;
        double increment;
    };
    const Case cases[] = {
        {0.0f, 0},       {0.0001f, 0},    {-0.5f, 0},      {0.5f, 32768},
        {0.75f, 524288}, {1.0f, 8388608}, {1.5f, 8388608}, {0.3f, 128 * std::exp2(16 * 0.3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        VoiceRig rig;
        rig.Set(LfoSlot(slotLfoRate, 2), c.rate);
        rig.W().SetU(vc::lfoPhase + 2, 1000);
        rig.Tick();
        const uint32_t step = (Phase(rig, 2) - 1000u) & phaseMask;
        EXPECT_NEAR(step, c.increment, c.increment * 1e-4 + 0.5);
        EXPECT_EQ(rig.W().I(vc::lfoRate + 2), static_cast<int32_t>(step))
            << "the rate word holds the increment after the step";
    }
}

TEST(Lfo, SineReadsItsTableAndTheOutputSmoothsTowardRawTimesLevel) {
    VoiceRig rig;
    rig.Set(slotLfoRate, 0.5f);  // 512 ticks per cycle
    float output = 0.0f;
    for (int k = 1; k <= 600; ++k) {
        rig.Tick();
        const double angle = 2 * std::numbers::pi * Phase(rig, 0) / 16777216.0;
        ASSERT_NEAR(Raw(rig, 0), std::sin(angle), 1e-4) << "tick " << k;
        output += (Raw(rig, 0) - output) * 0.15f;
        ASSERT_NEAR(rig.W()[vc::lfoOutput], output, 1e-6) << "tick " << k;
    }
}

TEST(Lfo, LevelDestinationScalesTheOutput) {
    // A standing square LFO at +1; mod wheel 0.5 → "LFO 2 level" with the
    // Decibel amount 1 (offset -1) gives accumulator 0.5, that is -30 dB.
    VoiceRig rig;
    const int n = 1;
    rig.SetInt(LfoSlot(slotLfoWaveform, n), squareWave);
    rig.W().SetU(vc::lfoPhase + n, 0xC00000);
    rig.Set(slotModWheel, 0.5f);
    rig.Route(0, slotModWheel, vc::sink, vc::levelAccumulators + 15, -1.0f, 1.0f);
    const double level = std::pow(10.0, -1.5);
    for (int k = 1; k <= 40; ++k) {
        rig.Tick();
        ASSERT_NEAR(rig.W()[vc::lfoLevel + n], level, level * 1e-3);
        ASSERT_NEAR(rig.W()[vc::lfoOutput + n], level * (1 - std::pow(0.85, k)), 1e-5)
            << "tick " << k;
    }
}

TEST(Lfo, SampleAndHoldStepsToTheSampledLfoOncePerCycle) {
    // LFO 2 samples LFO 1 as it is in the same tick; LFO 1 samples LFO 4 as
    // it was in the previous tick (LFO 4 has not run yet).
    struct Case {
        int sampler, sampled;
        bool previousTick;
    };
    for (const Case c : {Case{1, 0, false}, Case{0, 3, true}, Case{3, 2, false}}) {
        SCOPED_TRACE(c.sampler);
        VoiceRig rig;
        rig.SetInt(LfoSlot(slotLfoWaveform, c.sampler), sampleHold);
        rig.Set(LfoSlot(slotLfoRate, c.sampler), 0.7f);  // about 57 ticks per cycle
        rig.Set(LfoSlot(slotLfoRate, c.sampled), 0.8f);  // sine, about 19 ticks per cycle
        int steps = 0;
        for (int k = 1; k <= 400; ++k) {
            const uint32_t before = Phase(rig, c.sampler);
            const float held = Raw(rig, c.sampler);
            const float sampledBefore = Raw(rig, c.sampled);
            rig.Tick();
            const bool wrapped = Phase(rig, c.sampler) < before;
            if (wrapped) {
                ++steps;
                EXPECT_EQ(Raw(rig, c.sampler),
                          c.previousTick ? sampledBefore : Raw(rig, c.sampled));
            } else {
                EXPECT_EQ(Raw(rig, c.sampler), held) << "tick " << k;
            }
        }
        EXPECT_GE(steps, 6);
        EXPECT_LE(steps, 8);
    }
}

TEST(Lfo, RandomMovesInStraightLinesToThePinkNoiseSampledAtEachWrap) {
    // Rate 0.75: one cycle in exactly 32 ticks, wrapping at ticks 32, 64, ...
    VoiceRig rig;
    rig.SetInt(slotLfoWaveform, randomWave);
    rig.Set(slotLfoRate, 0.75f);
    float target = 0.0f;
    std::vector<float> raw{0.0f};
    for (int k = 1; k <= 32 * 5; ++k) {
        const float pink = static_cast<float>(std::sin(k * 1.7)) * 0.8f;  // noise stand-in
        rig.e.voiceAudio[0].signal[sigPink] = pink;
        if (k % 32 == 0) target = pink;
        rig.Tick();
        raw.push_back(Raw(rig, 0));
        if (k % 32 == 31 && k > 32) {
            EXPECT_NEAR(raw.back(), target, 1e-5) << "cycle end " << k;
        }
    }
    for (int k = 2; k <= 32 * 5; ++k) {
        if (k % 32 == 0) continue;  // a new line starts at the wrap
        const float step = raw[k] - raw[k - 1];
        const float previousStep = raw[k - 1] - raw[k - 2];
        EXPECT_NEAR(step, previousStep, 1e-6) << "tick " << k;
    }
    EXPECT_EQ(raw[31], 0.0f) << "no slope before the first wrap";
}

TEST(Lfo, MidiSyncQuarterNoteAt120BpmCyclesEveryHalfSecond) {
    // 120 beats per minute at 44.1 kHz: 229.6875 samples per sequencer unit
    // (1/96 of a quarter note); a quarter note is rate 1/96.
    VoiceRig rig;
    rig.synth->control.tempoIncrement = 16777216.0f * 32.0f / 229.6875f;
    rig.SetInt(LfoSlot(slotLfoSync, 0), 1);
    rig.Set(LfoSlot(slotLfoRate, 0), 1.0f / 96.0f);
    std::vector<int> wraps;
    for (int k = 1; k <= 3000; ++k) {
        const uint32_t before = Phase(rig, 0);
        rig.Tick();
        if (Phase(rig, 0) < before) wraps.push_back(k);
    }
    ASSERT_EQ(wraps.size(), 4u);
    const double ticksPerCycle = 0.5 * 44100.0 / 32.0;
    EXPECT_NEAR(double(wraps.back() - wraps.front()) / 3.0, ticksPerCycle, 0.5);
}

// "LFO 1 rate" modulation can push a tempo-locked rate word below 0. The LFO
// then stands still: its phase does not move, so it never counts as wrapped
// and an envelope in mode "LFO 1" keeps its state.
TEST(Lfo, MidiSyncRateModulatedBelowZeroStandsStill) {
    VoiceRig rig;
    rig.synth->control.tempoIncrement = 16777216.0f * 32.0f / 229.6875f;
    rig.SetInt(LfoSlot(slotLfoSync, 0), 1);
    rig.Set(LfoSlot(slotLfoRate, 0), -1.0f / 96.0f);
    rig.SetInt(slotEgTrigger, 3);
    rig.W().SetU(vc::lfoPhase, 1000);
    rig.ReleaseEnvelope(0, 0);
    for (int k = 1; k <= 10; ++k) {
        rig.Tick();
        ASSERT_EQ(Phase(rig, 0), 1000u) << "tick " << k;
        ASSERT_EQ(rig.EgState(0, 0), egRelease) << "tick " << k;
    }
}

}  // namespace
}  // namespace zendari
