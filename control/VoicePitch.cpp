// Voice pitch: glide toward bend + keytrack, optional semitone quantising,
// then tracking into the pitch and cutoff words of the voice record.
#include "VoicePitch.h"

#include "Rounding.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int portamentoFingered = 1;
constexpr int portamentoGlissando = 1;
// Glissando: the pitch in semitones (192 per unit, with a small margin),
// rounded, and back to pitch units.
constexpr float glissandoSteps = 192.00012f;
constexpr float glissandoSemitone = 0.00520833f;
// Filter tracking scale: tracking 1.0 moves the cutoff word 1.6 per pitch unit.
constexpr float filterTrackingScale = 1.6f;
// Monophonic filter tracking glides 0.15 of the way per tick.
constexpr float monoTrackingSmoothing = 0.15f;

struct PitchTrack {
    int word;          // VoiceControl pitch word
    int trackingSlot;  // tracking switch, 1.0 or 0.0
};

constexpr PitchTrack pitchTracks[] = {
    {vc::osc1Pitch, slotOsc1Tracking},           {vc::osc1Pitch + 1, slotOsc2Tracking},
    {vc::osc1Pitch + 2, slotOsc3Tracking},       {vc::multiOscPitch, slotMultiOscTracking},
    {vc::waveguidePitch, slotWaveDelayTracking},
};

constexpr PitchTrack cutoffTracks[] = {
    {slotFilter1Cutoff, slotFilter1Tracking},
    {slotFilter2Cutoff, slotFilter2Tracking},
};

// Glides the voice's pitch toward its target and returns the pitch that the
// oscillators track (quantised to semitones for glissando).
float GlideVoicePitch(const PartSlotArray& slots, VoiceControl& w) {
    const float target = w[slotPitchBend] * slots.F(slotPitchBendRange) + w[vc::keytrack];
    float glided = w[vc::glidedPitch];
    if (slots.I(slotPortamentoMode) == portamentoFingered && w.I(vc::legato) == 0) glided = target;
    glided = glided + (target - glided) * slots.F(slotPortamentoCoef);
    w[vc::glidedPitch] = glided;
    if (slots.I(slotPortamentoType) != portamentoGlissando) return glided;
    return static_cast<float>(RoundToInt(glided * glissandoSteps)) * glissandoSemitone;
}

}  // namespace

bool IsMonophonicPart(const Engine& e, int part) {
    return e.partMix[part].I(mixVoices) == 1;
}

namespace {

// The glide and the filter-tracking pitch; returns the tracked pitch.
float StepVoicePitch(const Engine& e, int part, VoiceControl& w) {
    const float pitch = GlideVoicePitch(e.partSlots[part], w);
    const float ft = w[vc::filterTrackPitch];
    w[vc::filterTrackPitch] =
        IsMonophonicPart(e, part) ? ft + (pitch - ft) * monoTrackingSmoothing : pitch;
    return pitch;
}

}  // namespace

void UpdateVoicePitch(Synth& s, int voice) {
    Engine& e = s.engine;
    const int part = e.voicePart.I(voice);
    if (part < 0) return;
    const PartSlotArray& slots = e.partSlots[part];
    VoiceControl& w = e.voiceControl[voice];

    const float pitch = StepVoicePitch(e, part, w);
    for (const PitchTrack& t : pitchTracks) w[t.word] += slots.F(t.trackingSlot) * pitch;
    const float ft = w[vc::filterTrackPitch];
    for (const PitchTrack& t : cutoffTracks)
        w[t.word] += slots.F(t.trackingSlot) * ft * filterTrackingScale;
}

void UpdateRestingVoicePitch(Synth& s, int voice) {
    const int part = s.engine.voicePart.I(voice);
    if (part >= 0) StepVoicePitch(s.engine, part, s.engine.voiceControl[voice]);
}

}  // namespace zendari
