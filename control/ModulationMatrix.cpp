// Modulation pass. The routing slots of the part (65 + j source field,
// 85 + j multiplicative field, 105 + j additive field, 125 + j offset) were
// resolved when the slot was edited, so each slot costs one multiply-add, one
// add and one multiply here. Levels go through accumulators (1.0 = unchanged,
// 60 dB per unit) and the level curve.
#include "ModulationMatrix.h"

#include "SlotIds.h"
#include "VoicePitch.h"

namespace zendari {

namespace {

constexpr int egCount = 4;
constexpr int lfoCount = 4;
constexpr float sourceSmoothing = 0.15f;
// Level curve abscissa per accumulator unit: accumulator 1.0 reads the middle.
constexpr float levelCurveScale = 512.0f;

struct SlotCopy {
    int word;
    int slot;
};

constexpr SlotCopy pitchCopies[] = {
    {vc::osc1Pitch, slotOsc1PitchSum},           {vc::osc1Pitch + 1, slotOsc2PitchSum},
    {vc::osc1Pitch + 2, slotOsc3PitchSum},       {vc::multiOscPitch, slotMultiOscPitchSum},
    {vc::waveguidePitch, slotWaveDelayPitchSum},
};

void CopyBaseValues(const PartSlotArray& slots, VoiceControl& w) {
    for (int i = vc::partCopyFirst; i <= vc::partCopyLast; ++i) w[i] = slots.F(i);
    for (const SlotCopy& c : pitchCopies) w[c.word] = slots.F(c.slot);
    for (int n = 0; n < lfoCount; ++n)
        w[vc::lfoRate + n] = slots.F(slotLfoRate + lfoSlotStride * n);
    for (int n = 0; n < egCount; ++n) {
        const int factors = vc::egFactors + vc::egFactorStride * n;
        w[factors + vc::factorSustain] = slots.F(slotEgSustain + egSlotStride * n);
        w[factors + vc::factorOff] = slots.F(slotEgOffCoef + egSlotStride * n);
    }
}

// Additive destinations start at 0, multiplicative ones (the level
// accumulators and the LFO levels) at 1.
void ResetModulationFields(VoiceControl& w) {
    w[vc::pitchOffset] = 0.0f;
    w[vc::allTimesCommon] = 0.0f;
    for (int i : {vc::egAllTimes[0], vc::egAllTimes[1]}) w[i] = 0.0f;
    for (int i = vc::egTimeOffsets[0]; i <= vc::sequencerTempoOffset; ++i) w[i] = 0.0f;
    for (int i = vc::levelAccumulators; i < vc::lfoLevel + lfoCount; ++i) w[i] = 1.0f;
    // The sink is never read; clearing it keeps it from drifting into
    // denormals or infinities.
    w[vc::sink] = 0.0f;
}

// Keytrack, pitch and velocity glide in a monophonic part (legato notes do
// not jump); the sequencer lanes always glide.
void UpdateSmoothedSources(bool monophonic, VoiceControl& w) {
    auto follow = [&w](int smoothed, int source) {
        w[smoothed] = w[smoothed] + (w[source] - w[smoothed]) * sourceSmoothing;
    };
    static constexpr int smoothed[][2] = {{vc::smoothKeytrack, vc::keytrack},
                                          {vc::smoothPitch, vc::glidedPitch},
                                          {vc::smoothVelocity, vc::velocity}};
    for (const auto& [word, source] : smoothed) {
        if (monophonic)
            follow(word, source);
        else
            w[word] = w[source];
    }
    follow(vc::smoothSequencerA, vc::sequencerA);
    follow(vc::smoothSequencerB, vc::sequencerB);
}

// A routing word outside the record writes to the sink instead.
int FieldOrSink(int32_t field) {
    return (field >= 0 && field < voiceControlWords) ? field : vc::sink;
}

void RunMatrix(const PartSlotArray& slots, VoiceControl& w) {
    for (int j = 0; j < modSlotCount; ++j) {
        const int32_t source = slots.I(slotModSourceField1 + j);
        if (source <= 0 || source >= voiceControlWords) continue;
        const float m = w[source] * w[slotModAmount1 + j] + slots.F(slotModOffset1 + j);
        w[FieldOrSink(slots.I(slotModAddField1 + j))] += m;
        w[FieldOrSink(slots.I(slotModMulField1 + j))] *= m;
    }
}

void ApplyLevelCurves(const EngineTables& t, VoiceControl& w) {
    for (int i = 0; i < vc::levelAccumulatorCount; ++i)
        w[vc::levelFields[i]] *=
            LookUp(t.levelCurve, levelCurveScale * w[vc::levelAccumulators + i]);
}

}  // namespace

void UpdateVoiceModulation(Synth& s, int voice) {
    Engine& e = s.engine;
    const int part = e.voicePart.I(voice);
    if (part < 0) return;
    const PartSlotArray& slots = e.partSlots[part];
    VoiceControl& w = e.voiceControl[voice];
    CopyBaseValues(slots, w);
    ResetModulationFields(w);
    UpdateVoicePitch(s, voice);
    UpdateSmoothedSources(IsMonophonicPart(e, part), w);
    RunMatrix(slots, w);
    ApplyLevelCurves(*e.tables, w);
}

}  // namespace zendari
