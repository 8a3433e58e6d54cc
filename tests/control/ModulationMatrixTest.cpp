// The per-voice modulation pass: base values and per-tick resets, the
// twenty routed slots (adding, multiplying, gating other slots' amounts),
// the level curve, and the envelope source as seen through the control tick.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlTick.h"
#include "ModulationTestSupport.h"

namespace zendari {
namespace {

using test::VoiceRig;

double Db(double db) {
    return std::pow(10.0, db / 20.0);
}

TEST(ModulationMatrix, BaseValuesAreCopiedAndModulationWordsResetEveryTick) {
    VoiceRig rig;
    PartSlotArray& slots = rig.e.partSlots[0];
    for (int i = 1; i <= 64; ++i) slots.SetF(i, 0.01f * i);
    const int pitchSlots[] = {slotOsc1PitchSum, slotOsc2PitchSum, slotOsc3PitchSum,
                              slotMultiOscPitchSum, slotWaveDelayPitchSum};
    for (int i = 0; i < 5; ++i) slots.SetF(pitchSlots[i], 0.5f + 0.01f * i);
    for (int n = 0; n < 4; ++n) {
        slots.SetF(slotLfoRate + lfoSlotStride * n, 0.1f * (n + 1));
        slots.SetF(slotEgSustain + egSlotStride * n, 0.2f * (n + 1));
        slots.SetF(slotEgOffCoef + egSlotStride * n, 0.3f + 0.01f * n);
    }
    VoiceControl& w = rig.W();
    for (int i = 144; i <= 148; ++i) w[i] = 7.0f;
    for (int i = 193; i <= 229; ++i) w[i] = 7.0f;

    UpdateVoiceModulation(*rig.synth, 0);

    for (int i = 1; i <= 64; ++i) EXPECT_EQ(w[i], slots.F(i)) << "word " << i;
    const int pitchWords[] = {vc::osc1Pitch, vc::osc1Pitch + 1, vc::osc1Pitch + 2,
                              vc::multiOscPitch, vc::waveguidePitch};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w[pitchWords[i]], slots.F(pitchSlots[i]));
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(w[vc::lfoRate + n], slots.F(slotLfoRate + lfoSlotStride * n));
        const int factors = vc::egFactors + vc::egFactorStride * n;
        EXPECT_EQ(w[factors + vc::factorSustain], slots.F(slotEgSustain + egSlotStride * n));
        EXPECT_EQ(w[factors + vc::factorOff], slots.F(slotEgOffCoef + egSlotStride * n));
    }
    for (int i : {144, 146, 147, 148}) EXPECT_EQ(w[i], 0.0f) << "word " << i;
    for (int i = 193; i <= 207; ++i) EXPECT_EQ(w[i], 0.0f) << "word " << i;
    for (int i = 208; i <= 229; ++i) EXPECT_EQ(w[i], 1.0f) << "word " << i;
    EXPECT_EQ(w[145], 7.0f) << "the spare word is not part of the reset";
}

// One routed slot, as the routing tables resolve the examples: which field
// the source adds to or multiplies, the offset and the engine amount.
struct RouteCase {
    const char* name;
    int sourceField;
    float sourceValue;
    int mulField, addField;
    float offset, amount;
    int field;        // the destination word checked
    float base;       // its slot value
    double expected;  // its value after the pass
};

TEST(ModulationMatrix, RoutedExamplesScaleTheirDestinations) {
    constexpr int sink = vc::sink;
    constexpr int ampVolumeAcc = vc::levelAccumulators + 7;
    constexpr int mixer1Acc = vc::levelAccumulators + 0;
    constexpr int shaperAcc = vc::levelAccumulators + 6;
    constexpr int lfo1LevelAcc = vc::levelAccumulators + 14;
    const RouteCase cases[] = {
        // Velocity → "Amp volume", Decibel at x = 0: a = 1, offset -1.
        {"velocity 127 → volume unchanged", vc::velocity, 1.0f, sink, ampVolumeAcc, -1, 1,
         slotAmpVolume, 0.8f, 0.8},
        {"velocity 0 → volume -60 dB", vc::velocity, 0.0f, sink, ampVolumeAcc, -1, 1, slotAmpVolume,
         0.8f, 0.8 * Db(-60)},
        {"velocity 0.5 → volume -30 dB", vc::velocity, 0.5f, sink, ampVolumeAcc, -1, 1,
         slotAmpVolume, 0.8f, 0.8 * Db(-30)},
        // "LFO 1" → "Mixer level 1" at a = 0.5: field × (s × a + 1), linear.
        {"LFO +1 → mixer 1.5x", vc::lfoOutput, 1.0f, slotMixLevel1, sink, 1, 0.5f, slotMixLevel1,
         0.6f, 0.9},
        {"LFO -1 → mixer 0.5x", vc::lfoOutput, -1.0f, slotMixLevel1, sink, 1, 0.5f, slotMixLevel1,
         0.6f, 0.3},
        // "ModWheel" → "Mixer level 1" at a = -0.5 adds to the accumulator.
        {"wheel 0 → mixer unchanged", slotModWheel, 0.0f, sink, mixer1Acc, 0, -0.5f, slotMixLevel1,
         0.6f, 0.6},
        {"wheel 1 → mixer -30 dB", slotModWheel, 1.0f, sink, mixer1Acc, 0, -0.5f, slotMixLevel1,
         0.6f, 0.6 * Db(-30)},
        {"accumulator below 0 → -60 dB floor", slotModWheel, 1.0f, sink, mixer1Acc, 0, -2.0f,
         slotMixLevel1, 0.6f, 0.6 * Db(-60)},
        {"accumulator above 2 → +60 dB ceiling", slotModWheel, 1.0f, sink, mixer1Acc, 0, 3.0f,
         slotMixLevel1, 0.6f, 0.6 * Db(60)},
        // "EG 1" → "Mixer level 1": the envelope multiplies the level (s × a).
        {"EG 0.25 → mixer x0.25", vc::egOutput, 0.25f, slotMixLevel1, sink, 0, 1.0f, slotMixLevel1,
         0.6f, 0.15},
        // "Pitchbend" → "Osc 2 FM": field × (bend × a + 1).
        {"bend -1 → FM x0.75", slotPitchBend, -1.0f, slotOsc2FmAmount, sink, 1, 0.25f,
         slotOsc2FmAmount, 0.4f, 0.3},
        // "Keytrack" → "Osc 1 Pitch" at one octave per octave doubles tracking
        // (the pitch word starts from its sum plus the tracked key).
        {"keytrack x1/oct → twice the tracking", vc::keytrack, 12.0f / 192, sink, vc::osc1Pitch, 0,
         1.0f, vc::osc1Pitch, 0.0f, 2 * 12.0 / 192},
        // Exception cell: the envelopes add to the shaper level's accumulator.
        {"EG 0.4 adds to shaper level", vc::egOutput, 0.4f, sink, shaperAcc, 0, 0.5f,
         slotShaperLevel, 0.5f, 0.5 * Db(12)},
        // Exception cell: "LFO 4" multiplies the LFO 1 level accumulator.
        {"LFO 4 → LFO 1 level in dB", vc::lfoOutput + 3, 1.0f, lfo1LevelAcc, sink, 1, 0.5f,
         vc::lfoLevel, 1.0f, Db(30)},
        {"LFO 1 → LFO 2 level linear", vc::lfoOutput, 1.0f, vc::lfoLevel + 1, sink, 1, 0.5f,
         vc::lfoLevel + 1, 1.0f, 1.5},
        // A slot whose source is "OFF" does nothing, whatever its routing.
        {"source off", vc::unused, 1.0f, slotMixLevel1, slotMixLevel1, 5, 1.0f, slotMixLevel1, 0.6f,
         0.6},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceRig rig;
        rig.Set(slotOsc1Tracking, 1.0f);
        rig.Set(slotPortamentoCoef, 1.0f);
        if (c.field <= vc::partCopyLast) rig.Set(c.field, c.base);
        if (c.sourceField <= vc::partCopyLast)
            rig.Set(c.sourceField, c.sourceValue);
        else
            rig.W()[c.sourceField] = c.sourceValue;
        rig.Route(0, c.sourceField, c.mulField, c.addField, c.offset, c.amount);
        UpdateVoiceModulation(*rig.synth, 0);
        EXPECT_NEAR(rig.W()[c.field], c.expected, std::abs(c.expected) * 2e-3 + 1e-7);
    }
}

TEST(ModulationMatrix, ModWheelOnModAmount11GatesSlot11) {
    // Slot 1: mod wheel multiplies the amount of slot 11 (a = 1). Slot 11:
    // "LFO 1" → "Mixer level 1" at a = 0.5.
    for (float wheel : {0.0f, 0.5f, 1.0f}) {
        for (float lfo : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "wheel " << wheel << " lfo " << lfo);
            VoiceRig rig;
            rig.Set(slotModWheel, wheel);
            rig.W()[vc::lfoOutput] = lfo;
            rig.Set(slotMixLevel1, 0.6f);
            rig.Route(0, slotModWheel, slotModAmount1 + 10, vc::sink, 0.0f, 1.0f);
            rig.Route(10, vc::lfoOutput, slotMixLevel1, vc::sink, 1.0f, 0.5f);
            UpdateVoiceModulation(*rig.synth, 0);
            EXPECT_NEAR(rig.W()[slotMixLevel1], 0.6 * (1 + 0.5 * wheel * lfo), 1e-4);
        }
    }
}

TEST(ModulationMatrix, SlotsOnOneFieldCombineInSlotOrder) {
    // 0.25 + 0.5, then × 2 = 1.5 (the other order would give 1.0).
    VoiceRig rig;
    rig.Set(slotOsc1Wm, 0.25f);
    rig.Set(slotControllerA, 1.0f);
    rig.Route(0, slotControllerA, vc::sink, slotOsc1Wm, 0.0f, 0.5f);
    rig.Route(1, slotControllerA, slotOsc1Wm, vc::sink, 0.0f, 2.0f);
    UpdateVoiceModulation(*rig.synth, 0);
    EXPECT_FLOAT_EQ(rig.W()[slotOsc1Wm], 1.5f);
}

TEST(ModulationMatrix, SmoothedSourcesGlideOnlyInAMonophonicPart) {
    for (int voices : {1, 2}) {
        SCOPED_TRACE(voices);
        VoiceRig rig(voices);
        rig.Set(slotPortamentoCoef, 1.0f);
        VoiceControl& w = rig.W();
        w[vc::keytrack] = 0.1f;
        w[vc::velocity] = 0.8f;
        w[vc::sequencerA] = 1.0f;
        UpdateVoiceModulation(*rig.synth, 0);
        const float share = voices == 1 ? 0.15f : 1.0f;
        EXPECT_FLOAT_EQ(w[vc::smoothKeytrack], 0.1f * share);
        EXPECT_FLOAT_EQ(w[vc::smoothPitch], 0.1f * share);
        EXPECT_FLOAT_EQ(w[vc::smoothVelocity], 0.8f * share);
        EXPECT_FLOAT_EQ(w[vc::smoothSequencerA], 0.15f) << "sequencer lanes always glide";
    }
}

TEST(ModulationMatrix, EnvelopeToPitchUsesOutputMinusSustainFromThePreviousTick) {
    // Through the control tick: "EG 1" → "Osc 1 Pitch" at one octave (1/16)
    // reads output − sustain, computed by the previous tick's envelope step.
    VoiceRig rig;
    rig.Set(slotEgSustain, 1.0f);
    rig.Route(0, vc::egOutputMinusSustain, vc::sink, vc::osc1Pitch, 0.0f, 1.0f / 16);
    VoiceControl& w = rig.W();
    w.SetI(vc::egState, egDecay);  // a decay that stands still (factor 0)
    w[vc::egOutput] = 0.4f;
    w[vc::egFactors + vc::factorDecay] = 0.0f;

    ControlTick(*rig.synth);
    const float base = rig.e.partSlots[0].F(slotOsc1PitchSum);
    EXPECT_FLOAT_EQ(w[vc::osc1Pitch], base) << "no envelope value yet";
    ControlTick(*rig.synth);
    EXPECT_NEAR(w[vc::osc1Pitch], base - 0.6f / 16, 1e-6) << "one octave × (0.4 - 1.0) below";
    w[vc::egOutput] = 1.0f;
    ControlTick(*rig.synth);
    ControlTick(*rig.synth);
    EXPECT_NEAR(w[vc::osc1Pitch], base, 1e-6) << "back at the base pitch at the sustain level";
}

}  // namespace
}  // namespace zendari
