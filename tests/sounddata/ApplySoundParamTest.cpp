// Engine values written by the sound-parameter apply, the follow-up work of
// its changes (module-skip mask, voice requests, filter routes, effect
// coefficients, subsampling slots, linked sliders) and suppression.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SlotIds.h"
#include "SoundDataFixture.h"
#include "VoiceSignals.h"

namespace zendari::test {
namespace {

// Maps a slider value c linearly in dB, lo at 0 and hi at 127, and turns the dB into an amplitude
// factor. Sliders with maximum 128 go one step past hi: DbGain(-40, 40, 128) is 40.63 dB, a factor
// of about 107.5.
double DbGain(double lo, double hi, double c) {
    return std::pow(10.0, (lo + c * (hi - lo) / 127.0) / 20.0);
}

// The tests start from the applied default program, so their expected masks, modes and "unchanged"
// cases rest on its values.
class ApplySoundParamTest : public SoundDataTest {
protected:
    void SetUp() override {
        SoundDataTest::SetUp();
        ApplyProgram(*data, 0);
        // ApplyProgram posts voice requests of its own, kill and coefficients among them. They are
        // cleared so that a test sees just the bits its own changes post.
        E().voiceRequests[0].store(0);
    }
    // The exchange reads and clears in one step, so bits posted by one case cannot be counted
    // again in the next.
    uint32_t TakeRequests(int part = 0) { return E().voiceRequests[part].exchange(0); }
};

TEST_F(ApplySoundParamTest, SmoothedValuesGoToTheTargetBlock) {
    struct ValueCase {
        int index, position;
        double value;
    };
    // Sliders run from the top down: with maximum 128 the value is 128 - position, so 20 at
    // position 64 gives about 0.3 dB. Its bottom is 1e-12 instead of the curve's -40 dB, while 24
    // keeps its -50 dB there. Slider 62 has maximum 64, so its position 0 is value 64.
    const ValueCase cases[] = {
        {20, 128, 1e-12},
        {20, 0, DbGain(-40, 40, 128)},
        {20, 64, DbGain(-40, 40, 64)},
        {62, 64, 0.7},
        {62, 0, 0.7 * DbGain(0, 64, 64)},
        {1, 0, 0.99},
        {14, 128, -1.0},
        {18, 0, DbGain(-10, 30, 128)},
        {23, 0, (128.0 - 12.8) / 128.0},
        {24, 128, DbGain(-50, 20, 0)},
        {64, 64, 0.5},
        {282, 64, 0.125},
        {283, 128, -0.99},
        {296, 0, DbGain(-12, 60, 128) / 32.0},
    };
    for (const ValueCase& c : cases) {
        // Taken before the apply: a smoothed parameter must change its target and leave the
        // working slot at the old value.
        const float current = Slots().F(c.index);
        ApplySoundParam(*data, 0, c.index, c.position, false);
        EXPECT_NEAR(Targets().F(c.index), c.value, 1e-6 * std::max(1.0, std::abs(c.value)))
            << "index " << c.index << " at " << c.position;
        EXPECT_EQ(Slots().F(c.index), current) << "working slot of " << c.index;
    }
}

TEST_F(ApplySoundParamTest, DirectValuesGoToTheWorkingBlock) {
    const double tickMs = E().msPerTick;
    // Position 127 is value 1, and the time curve is 10^(value / 25) ms, here about 1.1 ms,
    // written in seconds.
    const double t127 = std::pow(10.0, 1.0 / 25.0) / 1000.0;
    struct ValueCase {
        int index, position;
        double value;
    };
    // Glide 145 is a per-tick coefficient that leaves 0.2 of the distance after the glide time,
    // hence exp(ln 0.2 / ticks); at 128 it is 1 and the jump is immediate. Pitch counts 16 octaves
    // as 1.0, so 48/192 = 0.25 is four octaves; 148 adds a fixed offset to that. For 298, five
    // 0.01 s periods fit into a 50 ms step, which leaves 0.2^5.
    const ValueCase cases[] = {
        {145, 128, 1.0},  // no glide
        {145, 127, 1.0 - std::exp(std::log(0.2) / (1000.0 * t127 / tickMs))},
        {148, 0, 48.0 / 192.0 + 0.6470571},
        {149, 0, 50.0 / 9600.0},
        {149, 100, -50.0 / 9600.0},
        {153, 0, 48.0 / 192.0},
        {186, 0, 1.0},
        {230, 0, 2.0},
        {279, 0, 0.8},
        {290, 128, 345.0},
        {293, 0, 40.0 * 256.0},
        {286, 0, 0.99 * 0.99},
        {298, 128, 1.0 - std::pow(0.2, 5.0)},  // 0.01 s at 50 ms steps
    };
    for (const ValueCase& c : cases) {
        ApplySoundParam(*data, 0, c.index, c.position, false);
        EXPECT_NEAR(Slots().F(c.index), c.value, 1e-6 * std::max(1.0, std::abs(c.value)))
            << "index " << c.index << " at " << c.position;
    }
    ApplySoundParam(*data, 0, 185, 0, false);  // EG 1 delay: ticks of 131.8 s
    // The tick count is cut to a whole number, not rounded, so the expectation casts in the same
    // way.
    EXPECT_EQ(Slots().I(185),
              static_cast<int>(1000.0 * std::pow(10.0, 128.0 / 25.0) / 1000.0 / tickMs));
    // Position 3 becomes a mask with its low three bits clear, not the number 3.
    ApplySoundParam(*data, 0, 271, 3, false);
    EXPECT_EQ(Slots().U(271), 0xFFFFFFF8u);
    // Choices may be stored as something other than their position: here choice 1 is kept as 5,
    // and below choice 1 of 164 as a signal number.
    ApplySoundParam(*data, 0, 318, 1, false);
    EXPECT_EQ(Slots().I(318), 5);
    ApplySoundParam(*data, 0, 164, 1, false);
    EXPECT_EQ(Slots().I(164), sigOsc2);
}

TEST_F(ApplySoundParamTest, IndicesWithoutMeaningChangeNothing) {
    // Leaves a known text behind. An index without meaning must return that text unchanged, so it
    // is copied into a string that later calls cannot alter.
    ApplySoundParam(*data, 0, 20, 0, true);
    const std::string before(data->text.View());
    const auto slots = Slots().word;
    const auto targets = Targets().word;
    for (int index : {0, 2, 56, 147, 231, 270, 299, 328, 511}) {
        EXPECT_EQ(ApplySoundParam(*data, 0, index, 7, true), before) << index;
    }
    EXPECT_EQ(Slots().word, slots);
    EXPECT_EQ(Targets().word, targets);
}

TEST_F(ApplySoundParamTest, SuppressionKeepsTextsButWritesOnlyTheRatioSwitch) {
    const auto slots = Slots().word;
    const auto targets = Targets().word;
    SetEngineWritesSuppressed(*data, true);
    EXPECT_EQ(ApplySoundParam(*data, 0, 16, 128, true), "   20.000000");
    EXPECT_EQ(Slots().word, slots);
    EXPECT_EQ(Targets().word, targets);
    // 152 is the exception to suppression: its slot is written although the previous apply left
    // both blocks untouched.
    ApplySoundParam(*data, 0, 152, 1, false);
    EXPECT_EQ(Slots().I(152), 1);
    SetEngineWritesSuppressed(*data, false);
}

TEST_F(ApplySoundParamTest, RatioSwitchMovesTheSlidersOnlyWhenItChanges) {
    // Position 20 is away from both neutral settings, so a slider that fails to move would show.
    Move(spaceSound, 153, 20);
    Move(spaceSound, 152, 1);
    // In ratio mode the neutral positions are 96 and 100, which mean ratio 1 and no fine shift; in
    // normal mode they are 48 and 50. Switching either way therefore ends at pitch 0.
    EXPECT_EQ(Position(spaceSound, 153), 96);
    EXPECT_EQ(Position(spaceSound, 154), 100);
    EXPECT_EQ(Slots().I(261), 1);  // ratio 1
    EXPECT_NEAR(Slots().F(153), 0.0, 1e-9);
    EXPECT_NEAR(Slots().F(154), 0.0, 1e-9);  // multiplier 1

    Move(spaceSound, 153, 20);
    Move(spaceSound, 152, 1);  // same state: nothing moves
    EXPECT_EQ(Position(spaceSound, 153), 20);

    Move(spaceSound, 152, 0);
    EXPECT_EQ(Position(spaceSound, 153), 48);
    EXPECT_EQ(Position(spaceSound, 154), 50);
    EXPECT_NEAR(Slots().F(153), 0.0, 1e-9);
}

TEST_F(ApplySoundParamTest, RatioModePitchIsLog2OfTheRatio) {
    Move(spaceSound, 160, 1);   // OSC2
    Move(spaceSound, 161, 72);  // N = trunc(24 / 6) + 1 = 5
    Move(spaceSound, 162, 50);  // half way to ratio 6
    // Slots 263 and 264 keep the ratio and the fine position, while 161 and 162 hold the pitch.
    // The fine part is interpolated in log2, so half way from 5 to 6 is sqrt(30), about 5.48, and
    // not 5.5.
    EXPECT_EQ(Slots().I(263), 5);
    EXPECT_EQ(Slots().I(264), 50);
    EXPECT_NEAR(Slots().F(161), std::log2(5.0) / 16.0, 1e-7);
    EXPECT_NEAR(Slots().F(162), std::log2(6.0 / 5.0) * 0.5 / 16.0, 1e-7);
}

// A damaged program can hold any byte; a coarse position beyond the
// slider's 96 stays at ratio 1 instead of a ratio with no pitch.
TEST_F(ApplySoundParamTest, RatioModeCoarseBeyondTheSliderStaysAtRatioOne) {
    Move(spaceSound, 169, 1);  // OSC3 in ratio mode
    // Put into trunc((96 - position) / 6) + 1, 102 would give ratio 0 and 108 ratio -1, for which
    // log2 has no finite result. The fine slot is checked too, as it depends on the ratio N
    // through log2((N + 1) / N).
    for (int position : {97, 102, 108, 200, 255}) {
        Move(spaceSound, 170, position);
        EXPECT_EQ(Slots().I(265), 1) << position;
        EXPECT_NEAR(Slots().F(170), 0.0, 1e-9) << position;
        EXPECT_TRUE(std::isfinite(Slots().F(171))) << position;
        EXPECT_EQ(Shown(spaceSound, 170), "  1:1") << position;
    }
}

TEST_F(ApplySoundParamTest, ModeChangesPostVoiceResetsOnlyWhenTheyChange) {
    struct RequestCase {
        int index, position;
        uint32_t request;
    };
    // The cases build on one another, so their order matters: 216 has to leave 0 before going back
    // can post a reset, and the second 327 expects nothing because the first already set it. A
    // change alone is not enough either, as 216 to 2 posts no request.
    const RequestCase cases[] = {
        {191, 0, 0},  // same trigger mode: no restart
        {198, 2, requestEgRestart << 1},
        {216, 2, 0},
        {216, 0, requestLfoReset},  // back to "Part"
        {229, 0, 0},
        {229, 3, requestFilter1Clear},
        {233, 5, requestFilter2Clear},
        {327, 1, requestFormantClear},
        {327, 1, 0},
    };
    for (const RequestCase& c : cases) {
        ApplySoundParam(*data, 0, c.index, c.position, false);
        EXPECT_EQ(TakeRequests(), c.request) << "index " << c.index << " to " << c.position;
    }
}

TEST_F(ApplySoundParamTest, FilterTypeWritesItsRoutingEvenWhenUnchanged) {
    // A fresh engine holds type 0 with no routing; applying type 0 must route it.
    auto fresh = MakeSynth();
    // The fixture's part already has its routing from ApplyProgram, so this needs an engine
    // without a program. The store writes into that engine and is declared after it, so it is
    // destroyed first.
    auto store = std::make_unique<SoundData>();
    InitSoundData(*store, *fresh);
    ApplySoundParam(*store, 0, 229, 0, false);
    EXPECT_EQ(fresh->engine.partSlots[0].I(251), sigFilter1First);
    EXPECT_EQ(fresh->engine.partSlots[0].F(231), 2.0f);

    ApplySoundParam(*data, 0, 233, 4, false);  // 12dB Lowpass: nothing into the second section
    EXPECT_EQ(Slots().I(258), sigNull);
    EXPECT_EQ(Slots().I(259), sigFilter2First);
    // A refused type leaves the slot at the 4 set just before.
    ApplySoundParam(*data, 0, 233, 9, false);  // not a type: not taken
    EXPECT_EQ(Slots().I(233), 4);
}

TEST_F(ApplySoundParamTest, ModuleSkipMaskFollowsTheRouting) {
    const uint32_t defaults = skipAll & ~skipOsc1;  // the waveguide feedback reads OSC 1
    EXPECT_EQ(Slots().U(slotSkipMask), defaults);
    struct MaskCase {
        int index, position;
        uint32_t mask;
    };
    // A set bit means the module is skipped. The settings stay in force from case to case, so the
    // masks accumulate: going from "Sub 4-5" to "Sub 1-3" skips inputs 4 and 5 again, and 250 then
    // adds OSC 2 to the mixer that 242 still needs. For 62, position 63 gives about 0.742, above
    // 0.7, and turns overdrive on.
    const MaskCase cases[] = {
        {242, 15, defaults & ~(skipMixer | skipMixer45)},  // "Sub 4-5"
        {242, 14, defaults & ~skipMixer},                  // "Sub 1-3"
        {250, 2, defaults & ~(skipMixer | skipOsc2)},
        {255, 7, defaults & ~(skipMixer | skipOsc2)},  // "Mixer", inputs 4, 5 open
        {245, 3, defaults & ~(skipMixer | skipMixer45 | skipOsc2 | skipOsc3)},
        {213, 6, defaults & ~(skipMixer | skipMixer45 | skipOsc2 | skipOsc3 | skipPink)},
        {62, 63,
         defaults & ~(skipMixer | skipMixer45 | skipOsc2 | skipOsc3 | skipPink | skipOverdrive)},
        {62, 64, defaults & ~(skipMixer | skipMixer45 | skipOsc2 | skipOsc3 | skipPink)},
    };
    for (const MaskCase& c : cases) {
        ApplySoundParam(*data, 0, c.index, c.position, false);
        EXPECT_EQ(Slots().U(slotSkipMask), c.mask) << "index " << c.index << " to " << c.position;
    }
    EXPECT_EQ(Targets().F(62), 0.7f);  // exactly at 0.7: overdrive stays skipped
}

TEST_F(ApplySoundParamTest, EchoTimeFollowingTheClockIsATickCount) {
    // The clock switch comes first because it decides what 286 means: position 0 is 0.99 * 0.99
    // when it is off and 96 ticks when it is on.
    Move(spaceSound, 291, 1);
    Move(spaceSound, 286, 0);
    EXPECT_EQ(Slots().F(286), 96.0f);  // a quarter note
    EXPECT_EQ(Shown(spaceSound, 286), "1/4    ");
    Move(spaceSound, 216, 1);  // LFO 1 synced: the rate word is 1 / length
    Move(spaceSound, 215, 0);
    EXPECT_EQ(Slots().F(215), 1.0f / 8.0f);
}

TEST_F(ApplySoundParamTest, EffectFilterCoefficients) {
    // Gives the feedback coefficient of a one-pole lowpass at its cutoff frequency, a value
    // between -1 and 0. At 345 Hz it is about -0.952, so the matching input coefficient, 1 plus
    // this, is about 0.048.
    const auto onePole = [](double hz) {
        const double t = 2.0 - std::cos(2.0 * std::numbers::pi * hz / 44100.0);
        return std::sqrt(t * t - 1.0) - t;
    };
    const PartEffectState& fx = E().partEffects[0];
    // The top position bypasses the formula: input coefficient 1 and feedback 0 let the signal
    // through unchanged.
    ApplySoundParam(*data, 0, 290, 0, false);  // 22080 Hz: open
    EXPECT_EQ(fx.delayA, 1.0f);
    EXPECT_EQ(fx.delayB, 0.0f);
    ApplySoundParam(*data, 0, 290, 128, false);  // 345 Hz
    EXPECT_NEAR(fx.delayA, 1.0 + onePole(345.0), 1e-6);
    EXPECT_NEAR(fx.delayB, onePole(345.0), 1e-6);

    ApplySoundParam(*data, 0, 293, 128, false);  // 40 Hz
    const double c = onePole(40.0);
    const double e = 1.0 - 40.0 / 22050.0;
    EXPECT_NEAR(fx.odCoef[0], c + 1.0, 1e-6);
    EXPECT_NEAR(fx.odCoef[1], c, 1e-6);
    EXPECT_NEAR(fx.odCoef[2], 2.0 - e, 1e-6);
    EXPECT_NEAR(fx.odCoef[3], e, 1e-6);
}

TEST_F(ApplySoundParamTest, SubsamplingRecomputesTheRateSlots) {
    SetSynthSampleRate(*synth, 22050);
    ApplySoundParam(*data, 0, 272, 1, false);
    EXPECT_EQ(Slots().I(272), 1);
    EXPECT_NEAR(Slots().F(273), 0.125f, 1e-7);
    EXPECT_EQ(Slots().F(277), 0.0625f);
    // A refused choice keeps the 1 set before.
    ApplySoundParam(*data, 0, 272, 3, false);  // not a choice: not taken
    EXPECT_EQ(Slots().I(272), 1);
}

}  // namespace
}  // namespace zendari::test
