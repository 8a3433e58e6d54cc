// Part modulation effect: a still LFO gives a fixed delay (the echoes of two
// impulses far apart land at the same distance, feedback signs per line),
// and a running LFO sweeps the sound of every type.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EffectTestSupport.h"
#include "SlotIds.h"

namespace zendari {
namespace {

void SetUpModEffect(Engine& e, int type, float speed, float delay, float depth, float feedback,
                    float level) {
    PartSlotArray& s = e.partSlots[0];
    s.SetI(slotModFxOn, 1);
    s.SetI(slotModFxType, type);
    s.SetF(slotModFxSpeed, speed);
    s.SetF(slotModFxDelay, delay);
    s.SetF(slotModFxDepth, depth);
    s.SetF(slotModFxFeedback, feedback);
    s.SetF(slotModFxLevel, level);
}

// Flanger at speed 0: the first LFO stands at phase 0 (sine 0), so the delay
// is delay x 2047 samples; the read interpolates between the samples that
// bracket delay - 0.5. The left line feeds back inverted, the right one not.
TEST(ModulationEffect, StillLfoKeepsTheFlangerDelayFixed) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    const float delay = 0.05f, feedback = 0.5f, level = 0.8f;
    SetUpModEffect(e, modFlanger, 0.0f, delay, 0.7f, feedback, level);
    const double echo = delay * 2047.0 - 0.5;  // about 101.85 samples
    const int first = 64, second = 3000;
    const auto out = test::RunPartChain(e, 0, 3400, [&](int f) {
        return (f == first || f == second) ? StereoFrame{1.0f, 1.0f} : StereoFrame{};
    });
    for (int at : {first, second}) {
        for (bool left : {true, false}) {
            SCOPED_TRACE((left ? "left, impulse at " : "right, impulse at ") + std::to_string(at));
            const auto x = test::Channel(out, left);
            const test::Echo one = test::EchoNear(x, at + int(echo));
            const test::Echo two = test::EchoNear(x, at + int(2 * echo));
            EXPECT_NEAR(one.weight, level, 1e-4);
            EXPECT_NEAR(one.centre, at + echo, 1e-3);
            EXPECT_NEAR(two.weight, (left ? -feedback : feedback) * level, 1e-4);
            EXPECT_NEAR(two.centre, at + 2 * echo, 1e-3);
        }
    }
    EXPECT_EQ(e.partSlots[0].F(slotModFxSpread), 0.01f);
}

// A 1 kHz sine on both channels, measured in windows of ten cycles: with the
// LFO standing the level is steady (phaser, flanger at speed 0); a running
// LFO (speed 0.5: 512 ticks per cycle) makes the level swing for every type.
TEST(ModulationEffect, RunningLfoSweepsEveryType) {
    struct Case {
        std::string name;
        int type;
        float speed, delay;
        bool moves;
    };
    const Case cases[] = {
        {"phaser still", modPhaser, 0.0f, 0.5f, false},
        {"flanger still", modFlanger, 0.0f, 0.01f, false},
        {"phaser running", modPhaser, 0.5f, 0.5f, true},
        {"flanger running", modFlanger, 0.5f, 0.01f, true},
        {"chorus running", modChorus, 0.5f, 0.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto synth = test::MakeSynth();
        Engine& e = synth->engine;
        SetUpModEffect(e, c.type, c.speed, c.delay, 0.5f, 0.0f, 0.5f);
        const auto out = test::RunPartChain(e, 0, 32768, [](int f) {
            const float s = test::Sine(1000, f, 0.5);
            return StereoFrame{s, s};
        });
        for (bool left : {true, false}) {
            SCOPED_TRACE(left ? "left" : "right");
            const auto x = test::Channel(out, left);
            const auto rms = test::WindowRms(x, 441);
            ASSERT_GT(rms.size(), 4u);
            // The first windows hold the lines filling up.
            const auto [lo, hi] = std::minmax_element(rms.begin() + 3, rms.end());
            if (c.moves)
                EXPECT_GT(*hi / *lo, 1.2);
            else
                EXPECT_LT(*hi / *lo, 1.001);
            std::vector<float> wet(x.size());
            for (std::size_t f = 0; f < x.size(); ++f)
                wet[f] = x[f] - test::Sine(1000, int(f), 0.5);
            EXPECT_GT(test::Rms(wet), 0.05) << "the output differs from the dry signal";
        }
    }
}

}  // namespace
}  // namespace zendari
