// Oscillator per-part decoding and audio handoff: pitches to phase
// increments and bands, pulse offsets, FM depths, the sub-harmonic counters
// and the MultiOsc detune spread. The voice's control words 1..64 are its
// copies of the same-numbered part slots, so they are named by slot id.
#include "Oscillators.h"

#include <algorithm>

#include "AudioHandoff.h"
#include "SlotIds.h"
#include "WaveSets.h"

namespace zendari {

namespace {

// Pulse offsets stay within 1 % .. 99 % of the cycle.
constexpr int32_t pulseMin = 167772;
constexpr int32_t pulseMax = 16609443;
constexpr float halfCycle = 8388608.0f;  // 2^23
// An FM amount of 1 is a phase deviation of 16 radians.
constexpr float fmDepthScale = 5.093066215515137f;
constexpr float fmDepthFloor = 1e-13f;
// MultiOsc detune spread of its six oscillators.
constexpr float multiDetune[6] = {0.46757999f, 0.41637999f, 0.03584f,
                                  -0.04437f,   -0.15017f,   -0.42491f};

uint32_t Increment(const EngineTables& t, float pitch) {
    return static_cast<uint32_t>(RoundToInt(LookUp(t.pitchToIncrement, 4096.0f * pitch)));
}

uint32_t PulseOffset(float wm) {
    return static_cast<uint32_t>(
        ClampIndex(RoundToInt(wm * halfCycle + halfCycle), pulseMin, pulseMax));
}

float FmDepth(float amount) {
    return std::max(amount * halfCycle, fmDepthFloor) * fmDepthScale;
}

// Integer ramps reach their target in one tick of voice samples: 32 >> code.
int RampShift(const PartSlotArray& slots) {
    const int32_t code = slots.I(slotSubsamplingCode);
    return (code >= 0 && code <= 2) ? 5 - code : 5;
}

void SetOscillator(IntRamp& inc, uint32_t& band, uint32_t target, int32_t shape, int shift) {
    RampTo(inc, target, shift);
    band = WaveBandIndex(shape, target);
}

// Pulses at 1/k of OSC1's frequency (period k * P samples, P = 2^24 / I),
// high from threshold k * u on, so the duty follows OSC1 WM.
void UpdateSubHarmonic(VoiceAudio& va, uint32_t increment, float wm) {
    const uint32_t period = phaseCycle / increment;
    const uint32_t duty = static_cast<uint32_t>(RoundToInt((wm + 1.0f) * 256.0f));
    const uint32_t u = (period * duty) >> 9;
    for (int k = 0; k < 6; ++k) {
        va.subPeriod[k] = static_cast<int32_t>(static_cast<uint32_t>(k + 1) * period);
        va.subThreshold[k] = static_cast<int32_t>(static_cast<uint32_t>(k + 1) * u);
    }
    va.subOffset = wm;
}

void UpdateMultiOsc(VoiceAudio& va, const EngineTables& t, const PartSlotArray& slots,
                    const VoiceControl& vc, int shift) {
    const float base =
        LookUp(t.pitchToIncrement, 4096.0f * (vc[vc::multiOscPitch] + vc[vc::pitchOffset]));
    const float detune = vc[slotMultiOscDetune];
    const int32_t shape = slots.I(slotMultiOscWaveform);
    for (int m = 0; m < 6; ++m) {
        const uint32_t target =
            static_cast<uint32_t>(RoundToInt((detune * multiDetune[m] + 1.0f) * base));
        SetOscillator(va.multi[m].inc, va.multi[m].band, target, shape, shift);
    }
    RampTo(va.multiPulse, PulseOffset(vc[slotMultiOscWm]), shift);
}

}  // namespace

OscPartParams ReadOscPartParams(const PartSlotArray& slots) {
    OscPartParams p;
    p.osc2FmSource = SignalIndexForCode(slots.I(slotOsc2FmSource));
    p.osc3FmSource = SignalIndexForCode(slots.I(slotOsc3FmSource));
    p.osc1Wm = slots.I(slotOsc1WmRef) != sigNull;
    p.osc2Wm = slots.I(slotOsc2WmRef) != sigNull;
    p.multiWm = slots.I(slotMultiOscWmOn) != 0;
    p.osc2Sync = slots.I(slotOsc2Sync) != 0;
    p.osc3Sync = slots.I(slotOsc3Sync) != 0;
    return p;
}

void OscillatorHandoff(Engine& e, int voice, int part) {
    const PartSlotArray& slots = e.partSlots[part];
    const VoiceControl& vc = e.voiceControl[voice];
    VoiceAudio& va = e.voiceAudio[voice];
    const EngineTables& t = *e.tables;
    const uint32_t skip = slots.U(slotSkipMask);
    const int shift = RampShift(slots);
    const float factor = slots.F(slotRampFactor);
    const float common = vc[vc::pitchOffset];

    const uint32_t inc1 = Increment(t, vc[vc::osc1Pitch] + common);
    SetOscillator(va.osc1Inc, va.oscBand[0], inc1, slots.I(slotOsc1Waveform), shift);
    RampTo(va.osc1Pulse, PulseOffset(vc[slotOsc1Wm]), shift);
    if (!(skip & skipOsc2)) {
        const uint32_t inc2 = Increment(t, vc[vc::osc1Pitch + 1] + common);
        SetOscillator(va.osc2Inc, va.oscBand[1], inc2, slots.I(slotOsc2Waveform), shift);
        RampTo(va.osc2Pulse, PulseOffset(vc[slotOsc2Wm]), shift);
    }
    if (!(skip & skipOsc3)) {
        const uint32_t inc3 = Increment(t, vc[vc::osc1Pitch + 2] + common);
        SetOscillator(va.osc3Inc, va.oscBand[2], inc3, slots.I(slotOsc3Waveform), shift);
    }
    RampTo(va.osc2Fm, FmDepth(vc[slotOsc2FmAmount]), factor);
    RampTo(va.osc3Fm, FmDepth(vc[slotOsc3FmAmount]), factor);
    if (!(skip & skipOsc1Sub) && inc1 != 0) UpdateSubHarmonic(va, inc1, vc[slotOsc1Wm]);
    if (!(skip & skipMultiOsc)) UpdateMultiOsc(va, t, slots, vc, shift);
}

}  // namespace zendari
