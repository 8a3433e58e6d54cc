// The effect entry points: effects that are off leave the signal alone, and
// clearing the effect memories leaves nothing behind (everything zero, the
// effects silent on silence) while the coefficients from the parameters stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "EffectTestSupport.h"
#include "SlotIds.h"

namespace zendari {
namespace {

// Fills the memories of the part effects, the reverb and the chorus with sine input, clears them,
// and checks what is gone and what stays. SwitchEverythingOn prepares slots, coefficients and part
// buses, then RenderEffects pushes blocks through both part chains into the reverb and chorus.
// IsFresh, AllZero and AllBelow judge the result. The order matters: a clearing test means
// something only after rendering has left non-zero state behind.
template <typename T>
bool IsFresh(const T& state) {
    const T fresh{};
    // This compares raw bytes, so a -0.0f in the state counts as different from 0.0f, whereas
    // AllZero accepts both.
    return std::memcmp(&state, &fresh, sizeof(T)) == 0;
}

// The test is written as !(|x| <= limit) rather than |x| > limit so that a NaN, for which every
// ordered comparison is false, also fails the check.
template <typename Lines>
bool AllBelow(const Lines& lines, float limit) {
    for (const auto& line : lines)
        if (std::any_of(line.begin(), line.end(), [&](float x) { return !(std::abs(x) <= limit); }))
            return false;
    return true;
}

// With a limit of 0 only +0 and -0 pass; NaN and the smallest denormal are rejected.
template <typename Lines>
bool AllZero(const Lines& lines) {
    return AllBelow(lines, 0.0f);
}

// Every effect of parts 0 and 1 and both global effects on, with the delay
// lowpass and the overdrive crossover set as the parameters would.
void SwitchEverythingOn(Engine& e) {
    for (int p : {0, 1}) {
        e.activePart.SetI(p, p);
        PartSlotArray& s = e.partSlots[p];
        s.SetI(slotOverdriveOn, 1);
        s.SetI(slotEchoOn, 1);
        s.SetI(slotModFxOn, 1);
        s.SetI(slotModFxType, modChorus);
        s.SetF(slotOverdriveInput, 0.3f);
        s.SetF(slotOverdriveOutput, 0.5f);
        s.SetF(slotOverdriveTone, 0.5f);
        s.SetF(slotEchoTime1, 0.01f);
        s.SetF(slotEchoTime2, 0.02f);
        s.SetF(slotEchoFeedback, 0.5f);
        s.SetF(slotEchoLevel, 0.5f);
        s.SetF(slotModFxSpeed, 0.5f);
        s.SetF(slotModFxDelay, 0.1f);
        s.SetF(slotModFxDepth, 0.5f);
        s.SetF(slotModFxFeedback, 0.5f);
        s.SetF(slotModFxLevel, 0.5f);
        // These coefficients are written straight into the state, not through slots. Their
        // distinct values let a test recognise them after clearing.
        PartEffectState& fx = e.partEffects[p];
        fx.delayA = 0.4f;
        fx.delayB = -0.6f;
        const float od[4] = {0.3f, -0.7f, 1.05f, 0.95f};
        for (int k = 0; k < 4; ++k) fx.odCoef[k] = od[k];
        // The bus gets a constant that RenderEffects does not overwrite, so a later zero can only
        // come from clearing.
        for (auto& frame : e.bus[p]) frame = {0.25f, -0.25f};
    }
    GlobalSlotArray& g = e.globals;
    g.SetI(globalReverbOn, 1);
    g.SetI(globalChorusOn, 1);
    g.SetF(globalReverbLevel, 1.0f);
    g.SetF(globalChorusLevel, 1.0f);
    g.SetF(globalChorusSpeed, 0.5f);
    g.SetF(globalChorusDelay, 0.1f);
    g.SetF(globalChorusDepth, 0.5f);
    g.SetF(globalChorusFeedback, 0.5f);
    g.SetI(globalReverbPredelay, 100);
    g.SetF(globalReverbTime, 3.0f);
    g.SetF(globalReverbSize, 30.0f);
    g.SetF(globalReverbStructure, 0.8f);
    g.SetF(globalReverbDiffusion, 0.7f);
    g.SetF(globalReverbDamping, 0.3f);
    // Called last, when the reverb slots already hold the values above.
    SetupReverb(e);
}

// One block of everything: the ticks, both parts' chains, reverb and chorus.
void RenderEffects(Engine& e, bool withInput) {
    // Both ticks run once ahead of the block's frames, as in the drivers of EffectTestSupport.h.
    ChorusTick(e);
    PartEffectsTick(e);
    for (int f = 0; f < blockFrames; ++f) {
        float dryL = 0.0f, dryR = 0.0f;
        for (int p : {0, 1}) {
            // Part 0 gets 300 Hz on the left and part 1 gets 500 Hz. The frame number restarts
            // with each block, so every block repeats the same input instead of continuing the
            // wave.
            float l = withInput ? test::Sine(300 + 200 * p, f) : 0.0f;
            float r = withInput ? test::Sine(700, f) : 0.0f;
            // The chain replaces l and r in place, so the sums below collect processed signal.
            ProcessPartEffects(e, p, l, r);
            dryL += l;
            dryR += r;
        }
        ProcessReverb(e, dryL, dryR, dryL, dryR);
        // Running after the reverb, the chorus is fed sums that already include what the reverb
        // added.
        ProcessChorus(e, dryL, dryR, dryL, dryR);
    }
}

TEST(EffectMemory, EffectsThatAreOffLeaveTheSignalAlone) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    PartEffectsTick(e);
    ChorusTick(e);
    float l = 0.3f, r = -0.7f;
    ProcessPartEffects(e, 0, l, r);
    // Exact equality is intended: an effect that is off must not even cause a rounding change.
    EXPECT_EQ(l, 0.3f);
    EXPECT_EQ(r, -0.7f);
    float dryL = 0.1f, dryR = 0.2f;
    // The sends are at full level while the dry sums are small and unequal, so any leak or channel
    // swap would show.
    ProcessReverb(e, 1.0f, 1.0f, dryL, dryR);
    ProcessChorus(e, 1.0f, 1.0f, dryL, dryR);
    EXPECT_EQ(dryL, 0.1f);
    EXPECT_EQ(dryR, 0.2f);
}

TEST(EffectMemory, ClearingLeavesEveryMemoryZeroAndKeepsTheCoefficients) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    SwitchEverythingOn(e);
    // 200 blocks of 32 frames make 6400 frames, about 145 ms at 44100 Hz.
    for (int block = 0; block < 200; ++block) RenderEffects(e, true);
    const int lineLength = e.reverb.lineLength[0];
    // Without these two guards the zero checks after clearing would also pass if nothing had ever
    // been written.
    ASSERT_FALSE(AllZero(e.reverb.lines));
    ASSERT_FALSE(AllZero(e.partEffectLines[1].echo));

    ClearEffectMemories(e);

    for (int p = 0; p < numParts; ++p) {
        SCOPED_TRACE("part " + std::to_string(p));
        const PartEffectState& fx = e.partEffects[p];
        // The three sub-states are compared one by one because the surrounding state also holds
        // delayA and odCoef, which must outlive the clearing.
        EXPECT_TRUE(IsFresh(fx.od));
        EXPECT_TRUE(IsFresh(fx.echo));
        EXPECT_TRUE(IsFresh(fx.mod));
        EXPECT_TRUE(AllZero(e.partEffectLines[p].echo));
        EXPECT_TRUE(AllZero(e.partEffectLines[p].mod));
        EXPECT_TRUE(std::all_of(e.bus[p].begin(), e.bus[p].end(), [](const StereoFrame& f) {
            return f.left == 0.0f && f.right == 0.0f;
        }));
    }
    // This is a reference, so the checks after the silent blocks at the end read the live reverb,
    // not a snapshot.
    const ReverbState& rv = e.reverb;
    EXPECT_TRUE(
        std::all_of(rv.predelay.begin(), rv.predelay.end(), [](float x) { return x == 0; }));
    EXPECT_TRUE(AllZero(rv.lines));
    EXPECT_TRUE(AllZero(rv.allpass));
    for (const auto& stage : rv.dampPrev)
        for (float x : stage) EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(rv.readPos, 0);
    EXPECT_EQ(rv.allpassPos, 0);
    EXPECT_TRUE(AllZero(e.chorus.lines));
    EXPECT_EQ(e.chorus.writePos, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e.chorus.phase[k], 0u);
        EXPECT_EQ(e.chorus.delay[k].value, 0.0f);
    }

    // The parameters' coefficients survive, so the effects sound as before.
    EXPECT_EQ(e.partEffects[1].delayA, 0.4f);
    EXPECT_EQ(e.partEffects[1].odCoef[2], 1.05f);
    EXPECT_EQ(rv.lineLength[0], lineLength);

    // Silence in, silence out (but for the 1e-13 offsets against
    // denormals): no memory is left to ring.
    for (int block = 0; block < 20; ++block) RenderEffects(e, false);
    // The limit of 1e-9 is ten thousand times the offset size, yet far below any remainder of the
    // sines.
    EXPECT_TRUE(AllBelow(e.partEffectLines[0].echo, 1e-9f));
    EXPECT_TRUE(AllBelow(e.partEffectLines[0].mod, 1e-9f));
    EXPECT_TRUE(AllBelow(e.chorus.lines, 1e-9f));
    EXPECT_TRUE(AllBelow(rv.lines, 1e-9f));
}

// Part 0 serves as the control: it went through the same 50 blocks as part 1, so its lines,
// modulation state and bus must still be filled, as must the shared reverb lines.
TEST(EffectMemory, ClearingOnePartLeavesTheOthers) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    SwitchEverythingOn(e);
    for (int block = 0; block < 50; ++block) RenderEffects(e, true);
    ClearPartEffects(e, 1);
    EXPECT_TRUE(AllZero(e.partEffectLines[1].echo));
    EXPECT_TRUE(AllZero(e.partEffectLines[1].mod));
    EXPECT_TRUE(IsFresh(e.partEffects[1].mod));
    // Frame 5 can stand for the whole block, since SwitchEverythingOn gave every frame the same
    // value.
    EXPECT_EQ(e.bus[1][5].left, 0.0f);
    EXPECT_FALSE(AllZero(e.partEffectLines[0].echo));
    EXPECT_FALSE(IsFresh(e.partEffects[0].mod));
    EXPECT_EQ(e.bus[0][5].left, 0.25f);
    EXPECT_FALSE(AllZero(e.reverb.lines));
}

}  // namespace
}  // namespace zendari
