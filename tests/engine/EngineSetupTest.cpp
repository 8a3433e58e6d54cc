// Engine start-up and rate changes: the state ZDInit leaves, the subsampling
// slots for every rate and code, and the voice allotment.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineSetup.h"
#include "SlotIds.h"
#include "TestSupport.h"
#include "VoiceAllotment.h"

namespace zendari {
namespace {

// Checks the state that ZDInit leaves, the slots that SetSampleRate derives from the rate and each
// part's subsampling code, and how voices are shared out among the parts. Each test builds its own
// synth, changes a few slots, makes the call and reads the results back from the engine. Inputs
// must be in their slots before the call, because the derived values are computed during it.
TEST(ZDInit, LeavesTheStartState) {
    // Declared before the synth so that it is destroyed after it; the engine's hook keeps a
    // pointer to this vector.
    std::vector<std::string> log;
    auto s = std::make_unique<Synth>();
    s->engine.debugLog = DebugLogHook{
        [](void* c, const char* line) { static_cast<std::vector<std::string>*>(c)->push_back(line); },
        &log};
    ZDInit(s->engine, test::SharedTables(), MidiPreferences{{7, 11, 12, 13}, 2});
    const Engine& e = s->engine;
    EXPECT_EQ(log.front(), "Enter ZDInit");
    EXPECT_EQ(log.back(), "Exit ZDInit");
    EXPECT_EQ(e.voiceLimit.load(), 4);
    for (int v = 0; v < numVoices; ++v) EXPECT_EQ(e.voicePart.I(v), 0);
    EXPECT_EQ(e.activePart.I(0), 0);
    for (int p = 1; p < numParts; ++p) EXPECT_EQ(e.activePart.I(p), -1);
    EXPECT_FLOAT_EQ(e.globals.F(globalSmoothing), 0.02f);
    EXPECT_EQ(e.globals.I(globalControllerA), 7);
    EXPECT_EQ(e.noiseSeed[0], 486723u);
    EXPECT_EQ(e.noiseSeed[2], 486723u + 2u * 1793354217u);  // 32-bit wrap-around
    // The second argument is the length of 32 frames in milliseconds, 32000 / 44100 = 0.7256, the
    // same quantity as msPerTick.
    const float offCoef = TimeToCoef(0.0015, 32000.0 / 44100.0);
    for (int p = 0; p < numParts; ++p) {
        EXPECT_EQ(e.partMix[p].I(mixChannel), p);
        // Pitch is counted in sixteenths per octave, as the log2(...) / 16 in the rate test shows,
        // so a semitone is 1/192 and this range is two semitones.
        EXPECT_FLOAT_EQ(e.partSlots[p].F(slotPitchBendRange), 2.0f / 192.0f);
        for (int n = 0; n < 4; ++n)
            EXPECT_FLOAT_EQ(e.partSlots[p].F(slotEgOffCoef + egSlotStride * n), offCoef);
        EXPECT_FLOAT_EQ(e.partSlots[p].F(slotRampFactor), 1.0f / 32.0f);
    }
}

TEST(SetSampleRate, SubsamplingSlotsForEveryRateAndCode) {
    struct Case {
        int rate, code;
        float cutoff;
        int timer;
    };
    // The expected cutoff is log2(44100 * step / rate), divided by 16 for code 0 and by 10 for
    // codes 1 and 2. For 32000 with code 1 that is log2(2.75625) = 1.4627, hence 0.14627. The
    // timer follows the rate alone: 23 for all three codes at 22050.
    const Case cases[] = {{22050, 0, 0.0625f, 23},        {22050, 1, 0.2f, 23},
                          {22050, 2, 0.3f, 23},           {32000, 1, 0.14627068f, 15},
                          {44100, 0, 0.0f, 11},           {44100, 2, 0.2f, 11},
                          {48000, 0, -0.0076409844f, 10}, {48000, 2, 0.18777442f, 10}};
    for (const Case& c : cases) {
        auto s = test::MakeSynth();
        s->engine.partSlots[3].SetI(slotSubsamplingCode, c.code);
        SetSampleRate(s->engine, c.rate);
        const PartSlotArray& slots = s->engine.partSlots[3];
        // Codes 0, 1 and 2 mean steps of 1, 2 and 4; code 2 at 22050 gives a pitch correction of
        // log2(8) / 16 = 0.1875 and a ramp factor of 4 / 32 = 0.125.
        const int step = 1 << c.code;
        EXPECT_NEAR(slots.F(slotPitchCorrection), std::log2(44100.0 * step / c.rate) / 16.0, 1e-7)
            << c.rate << "/" << c.code;
        EXPECT_FLOAT_EQ(slots.F(slotCutoffCorrection), c.cutoff) << c.rate << "/" << c.code;
        EXPECT_FLOAT_EQ(slots.F(slotRampFactor), step / 32.0f) << c.rate << "/" << c.code;
        EXPECT_EQ(s->engine.timerPeriodMs, c.timer);
        EXPECT_FLOAT_EQ(s->engine.msPerTick, 32000.0f / c.rate);
    }
}

// Half rate and step 2 each add one octave, so the pitch correction is 2 / 16 = 0.125, while the
// ramp factor depends on the step only: 2 / 32 = 0.0625.
TEST(SetSampleRate, HalfRateWithHalfSubsampling) {
    auto s = test::MakeSynth();
    s->engine.partSlots[0].SetI(slotSubsamplingCode, 1);
    SetSampleRate(s->engine, 22050);
    EXPECT_FLOAT_EQ(s->engine.partSlots[0].F(slotPitchCorrection), 0.125f);
    EXPECT_FLOAT_EQ(s->engine.partSlots[0].F(slotRampFactor), 0.0625f);
}

TEST(SetSampleRate, UnknownRateLeavesSlotsAndTimerAlone) {
    auto s = test::MakeSynth();
    // A marker that no rate in the table above produces, so any write to the slot would be
    // noticed.
    s->engine.partSlots[0].SetF(slotCutoffCorrection, 0.5f);
    SetSampleRate(s->engine, 96000);
    EXPECT_FLOAT_EQ(s->engine.partSlots[0].F(slotCutoffCorrection), 0.5f);
    EXPECT_EQ(s->engine.timerPeriodMs, 11);
}

TEST(VoiceAllotment, PartsTakeConsecutiveVoicesInOrder) {
    auto s = test::MakeSynth();
    Engine& e = s->engine;
    // The requests add up to 73, more than the 64 voices given out. Part 0 takes voices 0 to 3,
    // part 2 takes 4 to 35, part 3 takes 36 to 51 and part 4 the remaining 52 to 63.
    const int wanted[numParts] = {4, 0, 32, 16, 20, 0, 0, 0, 0, 0, 0, 1};
    for (int p = 0; p < numParts; ++p) e.partMix[p].SetI(mixVoices, wanted[p]);
    RecomputeAllotment(e);
    EXPECT_EQ(e.voiceLimit.load(), 64);
    EXPECT_EQ(e.voicePart.I(3), 0);
    EXPECT_EQ(e.voicePart.I(4), 2);
    EXPECT_EQ(e.voicePart.I(36), 3);
    EXPECT_EQ(e.voicePart.I(52), 4);  // part 4 gets the last 12 of its 20
    EXPECT_EQ(VoicesOfPart(e, 4), 12);
    EXPECT_EQ(e.activePart.I(1), -1);
    EXPECT_EQ(e.activePart.I(11), -1);  // nothing left for part 11
    EXPECT_EQ(e.partMix[4].I(mixVoices), 20);  // the first form keeps the numbers

    // The second form keeps the voice limit and cuts the later parts down.
    e.voiceLimit.store(40);
    RecomputeAllotmentKeepLimit(e);
    // Parts 0 and 2 use 36 of the 40 voices, which leaves 4 of the 16 for part 3 and none for part
    // 4. Unlike the first form, this one writes the reduced numbers back.
    EXPECT_EQ(e.partMix[3].I(mixVoices), 4);
    EXPECT_EQ(e.partMix[4].I(mixVoices), 0);
    EXPECT_EQ(e.activePart.I(4), -1);
    EXPECT_EQ(e.voiceLimit.load(), 40);
}

}  // namespace
}  // namespace zendari
