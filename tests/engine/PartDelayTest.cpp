// Part delay: impulse responses of the three types (echo times, feedback,
// the ping-pong of "Cross delay"), tempo-synced times, and the HiCut lowpass
// on the echoes (unity at DC, -3 dB at its frequency).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>

#include "EffectTestSupport.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::ImpulseAt;

constexpr float level = 0.5f;

// A free "Echo/Delay Time" that gives `samples` of delay (time x 32768 + 1).
float FreeTime(int samples) {
    return float(samples - 1) / 32768.0f;
}

void SetUpDelay(Engine& e, int type, float feedback, float time1, float time2, bool synced) {
    PartSlotArray& s = e.partSlots[0];
    s.SetI(slotEchoOn, 1);
    s.SetI(slotEchoType, type);
    s.SetI(slotEchoSync, synced ? 1 : 0);
    s.SetF(slotEchoTime1, time1);
    s.SetF(slotEchoTime2, time2);
    s.SetF(slotEchoFeedback, feedback);
    s.SetF(slotEchoLevel, level);
}

struct DelayCase {
    std::string name;
    int type;
    float feedback;
    float time1, time2;
    bool synced;
    StereoFrame impulse;
    int frames;
    std::map<int, StereoFrame> expected;  // every other frame is silent
};

TEST(PartDelay, ImpulseResponsesOfTheThreeTypes) {
    // Free times of 1001 and 1501 samples; synced: 4 and 6 sequencer units of
    // 44100 x 60 / (101 x 96) = 272 samples at the default tempo.
    const float t1 = FreeTime(1001), t2 = FreeTime(1501);
    const float fb = 0.5f;
    const DelayCase cases[] = {
        {"stereo keeps channels apart, feedback decays",
         echoStereo,
         fb,
         t1,
         t2,
         false,
         {1.0f, 0.0f},
         3100,
         {{0, {1, 0}}, {1001, {level, 0}}, {2002, {level * fb, 0}}, {3003, {level * fb * fb, 0}}}},
        {"mono feeds both lines with the sum, both outputs get both",
         echoMono,
         fb,
         t1,
         t2,
         false,
         {1.0f, 0.0f},
         3100,
         {{0, {1, 0}},
          {1001, {level, level}},
          {1501, {level, level}},
          {2002, {level * fb, level * fb}},
          {3002, {level * fb, level * fb}},
          {3003, {level * fb * fb, level * fb * fb}}}},
        {"cross with feedback 0 passes the left line into the right once",
         echoCross,
         0.0f,
         t1,
         t2,
         false,
         {1.0f, 0.0f},
         6000,
         {{0, {1, 0}}, {1001, {level, 0}}, {2502, {0, level}}}},
        {"cross with feedback ping-pongs between the channels",
         echoCross,
         fb,
         t1,
         t2,
         false,
         {0.0f, 1.0f},
         6000,
         {{0, {0, 1}},
          {1001, {level, 0}},
          {2502, {0, level}},
          {3503, {level * fb, 0}},
          {5004, {0, level * fb}}}},
        {"synced times are sequencer units at the current tempo",
         echoStereo,
         0.0f,
         4.0f,
         6.0f,
         true,
         {1.0f, 1.0f},
         2000,
         {{0, {1, 1}}, {4 * 272, {level, 0}}, {6 * 272, {0, level}}}},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto synth = test::MakeSynth();
        Engine& e = synth->engine;
        SetUpDelay(e, c.type, c.feedback, c.time1, c.time2, c.synced);
        const auto out = test::RunPartChain(e, 0, c.frames, [&](int f) {
            return ImpulseAt(f, 0, c.impulse.left, c.impulse.right);
        });
        for (int f = 0; f < c.frames; ++f) {
            const auto it = c.expected.find(f);
            const StereoFrame want = it == c.expected.end() ? StereoFrame{} : it->second;
            ASSERT_NEAR(out[f].left, want.left, 1e-6) << "left at frame " << f;
            ASSERT_NEAR(out[f].right, want.right, 1e-6) << "right at frame " << f;
        }
    }
}

// The echo of an impulse is the lowpass's impulse response: its spectrum is
// 1 at DC and 1/sqrt(2) at the HiCut frequency.
TEST(PartDelay, HiCutLowpassShapesTheEcho) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    const double hz = 2000.0;
    const double t = 2.0 - std::cos(2.0 * std::numbers::pi * hz / 44100.0);
    const double c = std::sqrt(t * t - 1.0) - t;
    e.partEffects[0].delayA = float(1.0 + c);
    e.partEffects[0].delayB = float(c);
    SetUpDelay(e, echoStereo, 0.0f, FreeTime(101), FreeTime(101), false);
    const auto out =
        test::RunPartChain(e, 0, 2000, [](int f) { return ImpulseAt(f, 0, 1.0f, 0.0f); });
    std::complex<double> dc = 0.0, atCut = 0.0;
    for (int n = 101; n < 2000; ++n) {
        const double y = out[n].left / level;
        dc += y;
        atCut += y * std::polar(1.0, -2.0 * std::numbers::pi * hz * (n - 101) / 44100.0);
    }
    EXPECT_NEAR(out[101].left / level, 1.0 + c, 1e-6);
    EXPECT_NEAR(std::abs(dc), 1.0, 1e-4);
    EXPECT_NEAR(std::abs(atCut), 1.0 / std::sqrt(2.0), 1e-3);
}

}  // namespace
}  // namespace zendari
