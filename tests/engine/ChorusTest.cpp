// Global chorus: with its LFOs standing the four lines echo the send at the
// set delay (lines 1 and 2 from the left, 3 and 4 from the right, line 1's
// feedback inverted); with them running the delays move.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectTestSupport.h"
#include "SlotIds.h"

namespace zendari {
namespace {

void SetUpChorus(Engine& e, float speed, float spread, float delay, float depth, float feedback) {
    GlobalSlotArray& g = e.globals;
    g.SetI(globalChorusOn, 1);
    g.SetF(globalChorusLevel, 0.5f);
    g.SetF(globalChorusSpeed, speed);
    g.SetF(globalChorusSpread, spread);
    g.SetF(globalChorusDelay, delay);
    g.SetF(globalChorusDepth, depth);
    g.SetF(globalChorusFeedback, feedback);
}

// Speed and spread 0: every LFO stays at phase 0 (sine 0), so each line is
// read delay x 2047 - 0.5 samples back. Left: lines 1 and 2 echo once each;
// their feedback (-fb and +fb) cancels in the second echo. Right: lines 3 and
// 4 both feed back +fb.
TEST(Chorus, StandingLfosEchoAtTheSetDelay) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    const float delay = 0.1f, feedback = 0.6f, level = 0.5f;
    SetUpChorus(e, 0.0f, 0.0f, delay, 0.8f, feedback);
    const double echo = delay * 2047.0 - 0.5;  // about 204.2 samples
    const int at = 100;
    const auto out =
        test::RunGlobalEffects(e, 800, [&](int f) { return test::ImpulseAt(f, at, 1.0f, 0.0f); });
    const auto outRight =
        test::RunGlobalEffects(e, 800, [&](int f) { return test::ImpulseAt(f, at, 0.0f, 1.0f); });
    const auto left = test::Channel(out, true), right = test::Channel(outRight, false);
    const test::Echo l1 = test::EchoNear(left, at + int(echo));
    const test::Echo r1 = test::EchoNear(right, at + int(echo));
    const test::Echo r2 = test::EchoNear(right, at + int(2 * echo));
    EXPECT_NEAR(l1.weight, 2.0 * level, 1e-4);
    EXPECT_NEAR(l1.centre, at + echo, 1e-3);
    EXPECT_NEAR(test::EchoNear(left, at + int(2 * echo)).weight, 0.0, 1e-4);
    EXPECT_NEAR(r1.weight, 2.0 * level, 1e-4);
    EXPECT_NEAR(r2.weight, 2.0 * feedback * level, 1e-4);
    EXPECT_NEAR(r2.centre, at + 2 * echo, 1e-3);
    EXPECT_LT(test::Peak(test::Channel(out, false)), 1e-9) << "left send stays left";
}

// "Chorus Delay" 0 asks for no delay: the lines return the send one sample
// later (the shortest delay a line can give), never a whole line later.
TEST(Chorus, ZeroDelayIsTheShortestDelayNotAWholeLine) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    SetUpChorus(e, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const int at = 100;
    const auto out = test::RunGlobalEffects(
        e, at + 4200, [&](int f) { return test::ImpulseAt(f, at, 1.0f, 0.0f); });
    const auto left = test::Channel(out, true);
    EXPECT_NEAR(left[at + 1], 2.0 * 0.5, 1e-6);
    for (int f = 0; f < int(left.size()); ++f) {
        if (f == at + 1) continue;
        ASSERT_EQ(left[f], 0.0f) << "frame " << f;
    }
}

// A 1 kHz sine, windows of ten cycles: the running LFOs move the delays, so
// the level of the chorus output swings.
TEST(Chorus, RunningLfosMoveTheDelays) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    SetUpChorus(e, 0.5f, 0.01f, 0.01f, 0.5f, 0.0f);
    const auto out = test::RunGlobalEffects(e, 32768, [](int f) {
        const float s = test::Sine(1000, f, 0.5);
        return StereoFrame{s, s};
    });
    for (bool left : {true, false}) {
        const auto rms = test::WindowRms(test::Channel(out, left), 441);
        ASSERT_GT(rms.size(), 4u);
        // The first windows hold the delay lines filling up.
        const auto [lo, hi] = std::minmax_element(rms.begin() + 3, rms.end());
        EXPECT_GT(*hi / *lo, 1.2) << (left ? "left" : "right");
        EXPECT_GT(*hi, 0.1) << (left ? "left" : "right");
    }
}

}  // namespace
}  // namespace zendari
