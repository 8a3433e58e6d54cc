// Voice pitch: bend and keytrack into the tracked pitch words, portamento
// time, fingered mode, glissando and filter keyboard tracking.
#include <gtest/gtest.h>

#include <cmath>

#include "ModulationTestSupport.h"

namespace zendari {
namespace {

using test::VoiceRig;

// Pitch words put 192 semitones into 1.0, so an octave is 12 / 192 = 0.0625; multiplying a word by
// 192 gives semitones again.
constexpr float semitone = 1.0f / 192;

// Each pass is one control tick and moves the glide one step, so after a single pass a glide from
// 0 stands at coefficient times target.
void ModulationPass(VoiceRig& rig, int ticks = 1) {
    for (int k = 0; k < ticks; ++k) UpdateVoiceModulation(*rig.synth, 0);
}

TEST(VoicePitch, BendAndKeytrackReachTheWordsWhoseTrackingIsOn) {
    struct Track {
        int word, sumSlot, switchSlot;
        float tracking;
    };
    // The switches alternate between on and off and each word gets its own base sum, 0.60 to 0.64,
    // so a word that used its neighbour's sum or switch would miss its value.
    const Track tracks[] = {
        {vc::osc1Pitch, slotOsc1PitchSum, slotOsc1Tracking, 1.0f},
        {vc::osc1Pitch + 1, slotOsc2PitchSum, slotOsc2Tracking, 0.0f},
        {vc::osc1Pitch + 2, slotOsc3PitchSum, slotOsc3Tracking, 1.0f},
        {vc::multiOscPitch, slotMultiOscPitchSum, slotMultiOscTracking, 0.0f},
        {vc::waveguidePitch, slotWaveDelayPitchSum, slotWaveDelayTracking, 1.0f},
    };
    VoiceRig rig;
    // A coefficient of 1 lets the glide arrive within the single pass below, so the words can be
    // compared with the full pitch.
    rig.Set(slotPortamentoCoef, 1.0f);
    rig.Set(slotPitchBendRange, 2 * semitone);
    rig.Set(slotPitchBend, 0.5f);
    for (int i = 0; i < 5; ++i) {
        rig.Set(tracks[i].sumSlot, 0.6f + 0.01f * i);
        rig.Set(tracks[i].switchSlot, tracks[i].tracking);
    }
    rig.W()[vc::keytrack] = -9 * semitone;  // key 60
    ModulationPass(rig);
    // Bend gives 0.5 * 2 = +1 semitone and key 60 gives -9, in total -8 / 192 = -0.0417: the OSC1
    // word goes from 0.60 to 0.5583, while OSC2, not tracking, keeps 0.61.
    const float pitch = 0.5f * 2 * semitone - 9 * semitone;  // one semitone of bend
    EXPECT_FLOAT_EQ(rig.W()[vc::glidedPitch], pitch);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(rig.W()[tracks[i].word], 0.6f + 0.01f * i + tracks[i].tracking * pitch)
            << "word " << tracks[i].word;
}

TEST(VoicePitch, PortamentoCovers80PercentInItsTime) {
    VoiceRig rig;
    const double seconds = 0.1;
    rig.Set(slotPortamentoCoef, TimeToCoef(seconds, rig.e.msPerTick));
    rig.W()[vc::keytrack] = 12 * semitone;
    int ticks = 0;
    // The limit of 10000 passes turns a glide that stalls below 80 percent into a failed
    // expectation instead of an endless loop.
    while (rig.W()[vc::glidedPitch] < 0.8f * 12 * semitone && ticks < 10000) {
        ModulationPass(rig);
        ++ticks;
    }
    // 0.1 s at 44100 Hz and 32 samples per tick is 137.8 ticks; the count is whole, hence the
    // tolerance of one tick.
    EXPECT_NEAR(ticks, seconds * 44100 / 32, 1.0);
}

TEST(VoicePitch, FingeredModeJumpsOnDetachedNotesAndGlidesOnLegato) {
    struct Case {
        int mode, legato;
        bool jumps;
    };
    // Mode 1 glides only when legato is set, mode 0 on a detached note too. From 0, one pass takes
    // a jump to 7 semitones and a glide to 0.25 * 7 = 1.75.
    for (const Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " legato " << c.legato);
        VoiceRig rig;
        rig.Set(slotPortamentoCoef, 0.25f);
        rig.SetInt(slotPortamentoMode, c.mode);
        rig.W().SetI(vc::legato, c.legato);
        rig.W()[vc::keytrack] = 7 * semitone;
        ModulationPass(rig);
        EXPECT_FLOAT_EQ(rig.W()[vc::glidedPitch], c.jumps ? 7 * semitone : 0.25f * 7 * semitone);
    }
}

TEST(VoicePitch, GlissandoQuantisesTheTrackedPitchButNotTheGlide) {
    VoiceRig rig;
    rig.Set(slotPortamentoCoef, 0.05f);
    rig.SetInt(slotPortamentoType, 1);
    rig.Set(slotOsc1Tracking, 1.0f);
    rig.W()[vc::keytrack] = 12 * semitone;
    int offGrid = 0;
    for (int k = 0; k < 100; ++k) {
        // The first pass brings the glide to 0.05 * 12 = 0.6 semitones and the word rounds to 1;
        // the second reaches 0.6 + 0.05 * 11.4 = 1.17 and the word stays at 1. Were the rounded
        // pitch fed back into the glide, it would stall as soon as a step fell below half a
        // semitone.
        ModulationPass(rig);
        const float glided = rig.W()[vc::glidedPitch];
        const float tracked = rig.W()[vc::osc1Pitch];
        const float steps = tracked * 192;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << "tick " << k;
        EXPECT_LE(std::abs(tracked - glided), 0.5f * semitone + 1e-6f) << "nearest semitone";
        if (std::abs(glided * 192 - std::round(glided * 192)) > 0.05f) ++offGrid;
    }
    EXPECT_GT(offGrid, 20) << "the glide itself stays continuous";
}

TEST(VoicePitch, FilterTrackingFollowsThePitchAndGlidesInAMonophonicPart) {
    for (int voices : {2, 1}) {
        SCOPED_TRACE(voices);
        VoiceRig rig(voices);
        rig.Set(slotPortamentoCoef, 1.0f);
        rig.Set(slotFilter1Cutoff, 0.5f);
        rig.Set(slotFilter2Cutoff, 0.4f);
        rig.Set(slotFilter1Tracking, 0.5f);
        rig.Set(slotFilter2Tracking, 1.0f);
        const float pitch = 24 * semitone;
        rig.W()[vc::keytrack] = pitch;
        ModulationPass(rig);
        // The pitch is 24 / 192 = 0.125. With two voices it is used whole, so cutoff 1 is 0.5 +
        // 0.5 * 0.125 * 1.6 = 0.6. With one voice the first pass covers 15 percent, 0.01875, which
        // gives 0.515. Portamento is already complete here, so this lag belongs to the filter
        // tracking alone.
        const float ft = voices == 1 ? 0.15f * pitch : pitch;
        EXPECT_FLOAT_EQ(rig.W()[vc::filterTrackPitch], ft);
        EXPECT_FLOAT_EQ(rig.W()[slotFilter1Cutoff], 0.5f + 0.5f * ft * 1.6f);
        EXPECT_FLOAT_EQ(rig.W()[slotFilter2Cutoff], 0.4f + 1.0f * ft * 1.6f);
    }
}

}  // namespace
}  // namespace zendari
