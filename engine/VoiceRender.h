// One voice sample through the whole chain, in the fixed module order: OSC1,
// OSC2, OSC3, sub-harmonic generator, MultiOsc, ring modulator, white noise
// and null signal (always), pink noise, mixer, waveguide, wave shaper,
// Filter 1, Filter 2, formant filter, amplifier. A module whose skip bit is
// set keeps its last outputs. Modules read their inputs through signal
// indices, so a signal produced later in the chain arrives one sample late.
#pragma once

#include <array>
#include <cstdint>

#include "Amplifier.h"
#include "Engine.h"
#include "Filters.h"
#include "Formant.h"
#include "MixerShaper.h"
#include "Oscillators.h"
#include "Waveguide.h"

namespace zendari {

// Everything the voice loop needs from the part, decoded once per block.
struct PartRenderParams {
    uint32_t skip = skipAll;
    int step = 1;
    OscPartParams osc;
    MixPartParams mix;
    FilterPartParams filter[2];
    WaveguidePartParams waveguide;
    FormantPartParams formant;
    AmpPartParams amp;
};

PartRenderParams ReadPartRenderParams(const PartSlotArray& slots);

// Largest squared values seen during a block (the part's peak registers).
struct VoicePeaks {
    float filter1 = 0.0f, filter2 = 0.0f, amp = 0.0f;
};

// The per-voice context that is not part of the voice record.
struct VoiceRenderContext {
    VoiceAudio& va;
    const EngineTables& tables;
    const PartRenderParams& part;
    float* waveguideLine;
    uint32_t& noiseSeed;
    std::array<float, 6>& pink;
    int32_t& silence;
    VoicePeaks& peaks;
};

inline void RenderVoiceSample(VoiceRenderContext& c, StereoFrame& frame) {
    VoiceAudio& va = c.va;
    const PartRenderParams& p = c.part;
    const uint32_t skip = p.skip;
    if (!(skip & skipOsc1)) RenderOsc1(va, c.tables, p.osc);
    if (!(skip & skipOsc2)) RenderOsc2(va, c.tables, p.osc);
    if (!(skip & skipOsc3)) RenderOsc3(va, c.tables, p.osc);
    if (!(skip & skipOsc1Sub)) RenderSubHarmonic(va);
    if (!(skip & skipMultiOsc)) RenderMultiOsc(va, c.tables, p.osc);
    if (!(skip & skipRingmod)) RenderRingmod(va, p.mix);
    RenderNoise(va, c.noiseSeed);
    if (!(skip & skipPink)) RenderPink(va, c.pink);
    if (!(skip & skipMixer)) RenderMixer(va, p.mix, !(skip & skipMixer45));
    if (!(skip & skipWaveguide)) RenderWaveguide(va, c.waveguideLine, p.waveguide);
    if (!(skip & skipShaper)) RenderShaper(va, c.tables, p.mix);
    if (!(skip & skipFilter1)) RenderFilter(va, c.tables, p.filter[0], 0, c.peaks.filter1);
    if (!(skip & skipFilter2)) RenderFilter(va, c.tables, p.filter[1], 1, c.peaks.filter2);
    if (!(skip & skipFormant)) RenderFormant(va, p.formant);
    RenderAmplifier(va, c.tables, p.amp, !(skip & skipOverdrive), frame, c.silence, c.peaks.amp);
}

}  // namespace zendari
