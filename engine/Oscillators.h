// The voice's sound sources: OSC1..3 with hard sync to OSC1, pulse-width (WM)
// and phase (FM) modulation, the sub-harmonic generator "Osc1 sh", the six-
// oscillator MultiOsc, white and pink noise; their per-sample steps and the
// per-tick audio handoff that turns pitches and modulated values into ramps.
// Phases and increments are the low 24 bits of 32-bit words (2^24 = 1 cycle).
#pragma once

#include <array>
#include <cstdint>

#include "Engine.h"
#include "Rounding.h"

namespace zendari {

// Per-part settings the oscillators read, decoded once per block.
struct OscPartParams {
    int32_t osc2FmSource = sigNull;
    int32_t osc3FmSource = sigNull;
    bool osc1Wm = false, osc2Wm = false, multiWm = false;
    bool osc2Sync = false, osc3Sync = false;
};

OscPartParams ReadOscPartParams(const PartSlotArray& slots);

// Pulse-width modulation: the band read at the offset phase minus the band
// read at the phase, a pulse whose width is the offset.
inline float PulseOf(const WaveBand& band, uint32_t phase, uint32_t offset, float direct) {
    return PhaseLookUp(band, (phase + offset) & phaseMask) - direct;
}

// Phase offset of an FM input: the source signal times the depth, rounded;
// the depth ramp moves only while a source is selected.
inline uint32_t FmOffset(VoiceAudio& va, int32_t source, FloatRamp& depth) {
    if (source == sigNull) return 0;
    const int32_t fm = RoundToInt(va.signal[source] * depth.value);
    depth.value += depth.inc;
    return static_cast<uint32_t>(fm);
}

inline void RenderOsc1(VoiceAudio& va, const EngineTables& t, const OscPartParams& p) {
    va.osc1Inc.value += va.osc1Inc.inc;
    const uint32_t before = va.oscPhase[0];
    const uint32_t phase = (before + va.osc1Inc.value) & phaseMask;
    if (phase < before) {  // OSC1 wrapped: hard sync restarts the followers
        if (p.osc2Sync) va.oscPhase[1] = phase;
        if (p.osc3Sync) va.oscPhase[2] = phase;
    }
    va.oscPhase[0] = phase;
    const WaveBand& band = t.waveBands[va.oscBand[0]];
    float out = PhaseLookUp(band, phase);
    if (p.osc1Wm) {
        out = PulseOf(band, phase, va.osc1Pulse.value, out);
        va.osc1Pulse.value += va.osc1Pulse.inc;
    }
    va.signal[sigOsc1] = out;
}

// OSC2's phase runs on all 32 bits; only the low 24 are read.
inline void RenderOsc2(VoiceAudio& va, const EngineTables& t, const OscPartParams& p) {
    va.osc2Inc.value += va.osc2Inc.inc;
    const uint32_t phase = va.oscPhase[1] += va.osc2Inc.value;
    const uint32_t fm = FmOffset(va, p.osc2FmSource, va.osc2Fm);
    const WaveBand& band = t.waveBands[va.oscBand[1]];
    float out = PhaseLookUp(band, (phase + fm) & phaseMask);
    if (p.osc2Wm) {
        va.osc2Pulse.value += va.osc2Pulse.inc;
        out = PulseOf(band, phase, va.osc2Pulse.value, out);
    }
    va.signal[sigOsc2] = out;
}

inline void RenderOsc3(VoiceAudio& va, const EngineTables& t, const OscPartParams& p) {
    va.osc3Inc.value += va.osc3Inc.inc;
    const uint32_t phase = va.oscPhase[2] += va.osc3Inc.value;
    const uint32_t fm = FmOffset(va, p.osc3FmSource, va.osc3Fm);
    va.signal[sigOsc3] = PhaseLookUp(t.waveBands[va.oscBand[2]], (phase + fm) & phaseMask);
}

// Six pulse counters at 1/1 ... 1/6 of OSC1's period, each high (0.333) once
// it passes its threshold; the offset term removes most of their mean.
inline void RenderSubHarmonic(VoiceAudio& va) {
    float acc = 1e-16f;
    for (int k = 0; k < 6; ++k) {
        int32_t& c = va.subCounter[k];
        ++c;
        if (c > va.subThreshold[k]) {
            acc += 0.333f;
            if (c > va.subPeriod[k]) c = 0;
        }
    }
    va.signal[sigOsc1Sub] = acc + va.subOffset - 1.0f;
}

inline void RenderMultiOsc(VoiceAudio& va, const EngineTables& t, const OscPartParams& p) {
    static constexpr float weight[6] = {1.0f, 0.91f, 0.87f, 1.05f, 0.95f, 0.97f};
    va.multiPulse.value += va.multiPulse.inc;
    const uint32_t offset = va.multiPulse.value;
    float sum = 0.0f;
    for (int m = 0; m < 6; ++m) {
        MultiOscVoice& o = va.multi[m];
        o.inc.value += o.inc.inc;
        o.phase += o.inc.value;
        const WaveBand& band = t.waveBands[o.band];
        const uint32_t phase = o.phase & phaseMask;
        float v = PhaseLookUp(band, phase);
        if (p.multiWm) v = PulseOf(band, phase, offset, v);
        sum += weight[m] * v;
    }
    va.signal[sigMultiOsc] = 0.333f * sum;
}

// White noise and the null signal (never skipped).
inline void RenderNoise(VoiceAudio& va, uint32_t& seed) {
    constexpr float scale = 1.0f / 2147483648.0f;  // 2^-31
    seed *= 69069u;
    const float white = static_cast<float>(static_cast<int32_t>(seed)) * scale;
    va.signal[sigWhite] = white;
    va.signal[sigNull] = white * scale;
}

// Pink noise: six one-pole filters of the white noise whose states are shared
// by every voice of the engine.
inline void RenderPink(VoiceAudio& va, std::array<float, 6>& state) {
    static constexpr float a[6] = {0.997f, 0.985f, 0.95f, 0.85f, 0.62f, 0.25f};
    static constexpr float b[6] = {0.029591f, 0.032534f, 0.048056f, 0.090579f, 0.10899f, 0.255784f};
    const float white = va.signal[sigWhite];
    float sum = 0.0f;
    for (int k = 0; k < 6; ++k) {
        state[k] = state[k] * a[k] + white * b[k];
        sum += state[k];
    }
    va.signal[sigPink] = sum;
}

// Audio handoff of the sources for one voice of `part`. Audio thread.
void OscillatorHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
