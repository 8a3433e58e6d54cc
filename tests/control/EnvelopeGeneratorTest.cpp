// Envelope generators: delay, attack to the 1.0 cut, punch hold, segment
// times, time modulation and the LFO trigger modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ModulationTestSupport.h"

namespace zendari {
namespace {

using test::VoiceRig;

// Ticks for a segment to close 80 % of its gap at time value x (x / 128 in
// the slot): t = 1 ms × 2^(x / 7.5294...), one tick = 32 frames at 44.1 kHz.
double SegmentTicks(double x) {
    const double seconds = 0.001 * std::exp2(x / 7.529411764705882);
    return seconds * 44100.0 / 32.0;
}

// Number of ticks until `done` (output, state) holds for EG 1 of voice 0
// (0 when never).
template <typename Done>
int TicksUntil(VoiceRig& rig, Done done, int limit = 5000) {
    for (int k = 1; k <= limit; ++k) {
        rig.Tick();
        if (done(rig.EgOutput(0, 0), rig.EgState(0, 0))) return k;
    }
    return 0;
}

// Attack from 0 toward 1.2: 80 % of the way is 0.96.
bool AttackReached80Percent(float out, int32_t) {
    return out >= 0.96f;
}
bool AttackOver(float, int32_t state) {
    return state == egDecay;
}
// Decay from 1.0 toward sustain 0.2: 80 % of the gap leaves 0.36.
bool DecayReached80Percent(float out, int32_t) {
    return out <= 0.36f;
}

TEST(EnvelopeGenerator, DelayHoldsOutputThenAttackStartsAndKeepsVoiceRendered) {
    for (int delay : {0, 1, 7}) {
        SCOPED_TRACE(delay);
        VoiceRig rig;
        rig.Set(slotEgAttack, 0.0f);  // fastest attack: reaches 1.0 in its first tick
        rig.Set(slotEgSustain, 0.5f);
        rig.SetInt(slotEgPunch, 1);
        rig.W()[vc::egOutput] = 0.3f;  // "Key trigger" restarts from the present output
        rig.StartEnvelope(0, 0, delay);
        for (int k = 1; k <= delay; ++k) {
            rig.e.voiceSilence[0] = 4000;
            rig.Tick();
            EXPECT_EQ(rig.EgOutput(0, 0), 0.3f) << "tick " << k;
            EXPECT_EQ(rig.EgState(0, 0), egDelay);
            EXPECT_EQ(rig.e.voiceSilence[0], 0) << "a delaying envelope keeps the voice rendered";
        }
        rig.Tick();
        EXPECT_EQ(rig.EgOutput(0, 0), 1.0f) << "attack value 0 reaches 1.0 within one tick";
        EXPECT_EQ(rig.EgState(0, 0), egDecay);
        EXPECT_FLOAT_EQ(rig.W()[vc::egOutputMinusSustain], 0.5f);
    }
}

TEST(EnvelopeGenerator, AttackPunchHoldsExactlyOneFor30Ticks) {
    struct Case {
        int32_t punch;
        int holdTicks;
    };
    for (const Case c : {Case{5, 30}, Case{1, 0}}) {
        SCOPED_TRACE(c.punch);
        VoiceRig rig;
        rig.Set(slotEgAttack, 0.0f);
        rig.Set(slotEgDecay, 0.3f);
        rig.Set(slotEgSustain, 0.2f);
        rig.SetInt(slotEgPunch, c.punch);
        rig.StartEnvelope(0, 0, 0);
        rig.Tick();
        ASSERT_EQ(rig.EgOutput(0, 0), 1.0f);
        for (int k = 1; k <= c.holdTicks; ++k) {
            rig.Tick();
            ASSERT_EQ(rig.EgOutput(0, 0), 1.0f) << "hold tick " << k;
        }
        rig.Tick();
        EXPECT_LT(rig.EgOutput(0, 0), 1.0f) << "decay starts after the hold";
        EXPECT_GT(rig.EgOutput(0, 0), 0.2f);
        EXPECT_EQ(rig.EgState(0, 0), egDecay);
    }
}

TEST(EnvelopeGenerator, SegmentsClose80PercentInTheirTime) {
    constexpr double attackX = 40, decayX = 48, releaseX = 56;
    VoiceRig rig;
    rig.Set(slotEgAttack, attackX / 128);
    rig.Set(slotEgDecay, decayX / 128);
    rig.Set(slotEgRelease, releaseX / 128);
    rig.Set(slotEgSustain, 0.2f);
    rig.SetInt(slotEgPunch, 1);
    rig.StartEnvelope(0, 0, 0);

    const int attack = TicksUntil(rig, AttackReached80Percent);
    EXPECT_NEAR(attack, SegmentTicks(attackX), 1.0);
    ASSERT_GT(TicksUntil(rig, AttackOver), 0);
    ASSERT_EQ(rig.EgOutput(0, 0), 1.0f);
    const int decay = TicksUntil(rig, DecayReached80Percent);
    EXPECT_NEAR(decay, SegmentTicks(decayX), 1.0);
    // Release from the present output toward 0.0000001.
    const float from = rig.EgOutput(0, 0);
    rig.ReleaseEnvelope(0, 0);
    const int release = TicksUntil(rig, [from](float out, int32_t) { return out <= 0.2f * from; });
    EXPECT_NEAR(release, SegmentTicks(releaseX), 1.0);
}

TEST(EnvelopeGenerator, TimeModulationScalesTheSegmentsItAddresses) {
    // Mod wheel at 1.0 with amount 1/17 adds 128/17 to the time index: twice
    // the time. The offsets are read when the attack starts.
    struct Case {
        const char* name;
        int field;
        double attackScale, decayScale;
    };
    const Case cases[] = {
        {"EG 1..4 all times", vc::allTimesCommon, 2, 2},
        {"EG 1 all times", vc::egAllTimes[0], 2, 2},
        {"EG 1 attack time", vc::egTimeOffsets[0], 2, 1},
        {"EG 1 decay time", vc::egTimeOffsets[0] + 1, 1, 2},
        {"EG 2 all times", vc::egAllTimes[1], 1, 1},
    };
    constexpr double attackX = 40, decayX = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceRig rig;
        rig.Set(slotEgAttack, attackX / 128);
        rig.Set(slotEgDecay, decayX / 128);
        rig.Set(slotEgSustain, 0.2f);
        rig.SetInt(slotEgPunch, 1);
        rig.Set(slotModWheel, 1.0f);
        rig.Route(0, slotModWheel, vc::sink, c.field, 0.0f, 1.0f / 17.0f);
        rig.StartEnvelope(0, 0, 0);
        const int attack = TicksUntil(rig, AttackReached80Percent);
        EXPECT_NEAR(attack, c.attackScale * SegmentTicks(attackX), 1.5);
        ASSERT_GT(TicksUntil(rig, AttackOver), 0);
        const int decay = TicksUntil(rig, DecayReached80Percent);
        EXPECT_NEAR(decay, c.decayScale * SegmentTicks(decayX), 1.5);
    }
}

TEST(EnvelopeGenerator, SustainAboveOneNeverLiftsTheOutputAboveOne) {
    VoiceRig rig;
    rig.Set(slotEgAttack, 0.2f);
    rig.Set(slotEgDecay, 0.2f);
    rig.Set(slotEgSustain, 1.5f);
    rig.SetInt(slotEgPunch, 1);
    rig.StartEnvelope(0, 0, 0);
    for (int k = 0; k < 400; ++k) {
        rig.Tick();
        ASSERT_LE(rig.EgOutput(0, 0), 1.0f) << "tick " << k;
    }
    EXPECT_EQ(rig.EgOutput(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(rig.W()[vc::egOutputMinusSustain], -0.5f);
}

TEST(EnvelopeGenerator, LfoModeRestartsOnEverySecondCycleAndReleasesBetween) {
    // LFO 1 at rate 0.75: 128 × 2^12 phase units per tick, one cycle in 32
    // ticks. EG 2 follows it ("LFO 1" = mode 3), with a 3-tick delay.
    VoiceRig rig;
    rig.Set(slotLfoRate, 0.75f);
    const int eg2 = 1;
    rig.SetInt(slotEgTrigger + egSlotStride * eg2, 3);
    rig.SetInt(slotEgDelay + egSlotStride * eg2, 3);
    rig.Set(slotEgAttack + egSlotStride * eg2, 0.0f);
    rig.Set(slotEgDecay + egSlotStride * eg2, 0.4f);
    rig.Set(slotEgSustain + egSlotStride * eg2, 0.6f);
    rig.SetInt(slotEgPunch + eg2, 1);

    std::vector<int> releases, restarts, peaks;
    int32_t previous = rig.EgState(0, eg2);
    for (int k = 1; k <= 200; ++k) {
        rig.Tick();
        const int32_t state = rig.EgState(0, eg2);
        if (state == egRelease && previous != egRelease) releases.push_back(k);
        if (state == egDelay && previous != egDelay) restarts.push_back(k);
        if (rig.EgOutput(0, eg2) == 1.0f && state == egDecay && previous == egDelay)
            peaks.push_back(k);
        previous = state;
    }
    EXPECT_EQ(releases, (std::vector<int>{32, 96, 160}));
    EXPECT_EQ(restarts, (std::vector<int>{64, 128, 192}));
    // The restart tick is the first of the 3 delay ticks; the attack toward
    // 1.6 is then cut at 1.0 in its first tick.
    EXPECT_EQ(peaks, (std::vector<int>{67, 131, 195}));
}

}  // namespace
}  // namespace zendari
