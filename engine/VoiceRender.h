// The voice chain in its fixed module order: OSC1, OSC2, OSC3, sub-harmonic
// generator, MultiOsc, ring modulator, white noise and null signal (always),
// pink noise, mixer, waveguide, wave shaper, Filter 1, Filter 2, formant
// filter, amplifier. A module whose skip bit is set keeps its last outputs.
// Modules read their inputs through signal indices, so a signal produced
// later in the chain arrives one sample late. Audio thread.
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

// The chain in stages, each over n voice samples of one voice whose signals
// are at `s`: sample by sample (n = 1, the voice's signal words) or block-wise
// (n samples, block buffers).

// OSC1, OSC2, OSC3, sub-harmonic generator, MultiOsc, ring modulator.
inline void RenderSourceStage(VoiceRenderContext& c, const SignalPointers& s, int n) {
    VoiceAudio& va = c.va;
    const PartRenderParams& p = c.part;
    const OscPartParams& o = p.osc;
    const uint32_t skip = p.skip;
    uint32_t sync[blockFrames];
    const bool osc1 = !(skip & skipOsc1);
    const uint32_t* sync2 = osc1 && o.osc2Sync ? sync : nullptr;
    const uint32_t* sync3 = osc1 && o.osc3Sync ? sync : nullptr;
    if (osc1) Osc1Block(va, c.tables, o, s[sigOsc1], sync2 || sync3 ? sync : nullptr, n);
    const float* fm2 = o.osc2FmSource == sigNull ? nullptr : s[o.osc2FmSource];
    const float* fm3 = o.osc3FmSource == sigNull ? nullptr : s[o.osc3FmSource];
    if (!(skip & skipOsc2))
        FollowerBlock(Osc2Fields(va), c.tables, o.osc2Wm, fm2, sync2, s[sigOsc2], n);
    else if (sync2)
        SyncSkippedFollower(va.oscPhase[1], sync2, n);
    if (!(skip & skipOsc3))
        FollowerBlock(Osc3Fields(va), c.tables, false, fm3, sync3, s[sigOsc3], n);
    else if (sync3)
        SyncSkippedFollower(va.oscPhase[2], sync3, n);
    if (!(skip & skipOsc1Sub)) SubHarmonicBlock(va, s[sigOsc1Sub], n);
    if (!(skip & skipMultiOsc)) MultiOscBlock(va, c.tables, o, s[sigMultiOsc], n);
    if (!(skip & skipRingmod)) RingmodBlock(s[p.mix.ring1], s[p.mix.ring2], s[sigRingmod], n);
}

// White noise and the null signal (always), pink noise.
inline void RenderNoiseStage(VoiceRenderContext& c, const SignalPointers& s, int n) {
    NoiseBlock(c.noiseSeed, s[sigWhite], s[sigNull], n);
    if (!(c.part.skip & skipPink)) PinkBlock(c.pink, s[sigWhite], s[sigPink], n);
}

// Mixer (inputs 4 and 5 under their own bit), waveguide, wave shaper.
inline void RenderMixStage(VoiceRenderContext& c, const SignalPointers& s, int n) {
    VoiceAudio& va = c.va;
    const PartRenderParams& p = c.part;
    const uint32_t skip = p.skip;
    if (!(skip & skipMixer)) MixerBlock(va, MixerIoOf(s, p.mix), !(skip & skipMixer45), n);
    if (!(skip & skipWaveguide))
        WaveguideBlock(va, c.waveguideLine, s[p.waveguide.source], s[p.waveguide.feedbackSource],
                       s[sigWDelay], n);
    if (!(skip & skipShaper))
        ShaperBlock(va, c.tables, p.mix, s[p.mix.shaperSource], s[sigShaper], n);
}

constexpr uint32_t filterSkipBits[2] = {skipFilter1, skipFilter2};

// Formant filter, then the amplifier into every step-th frame of `frames`.
inline void RenderOutputStage(VoiceRenderContext& c, const SignalPointers& s, StereoFrame* frames,
                              int step, int n) {
    VoiceAudio& va = c.va;
    const PartRenderParams& p = c.part;
    if (!(p.skip & skipFormant)) FormantBlock(va, p.formant, s[p.formant.source], s[sigFormant], n);
    AmplifierBlock(va, c.tables, p.amp, !(p.skip & skipOverdrive), s[p.amp.source], frames, step, n,
                   c.silence, c.peaks.amp);
}

// One voice sample through the whole chain, in the voice's signal words.
inline void RenderVoiceSample(VoiceRenderContext& c, const SignalPointers& s, StereoFrame& frame) {
    RenderSourceStage(c, s, 1);
    RenderNoiseStage(c, s, 1);
    RenderMixStage(c, s, 1);
    float* peak[2] = {&c.peaks.filter1, &c.peaks.filter2};
    for (int index = 0; index < 2; ++index) {
        if (c.part.skip & filterSkipBits[index]) continue;
        FilterVoice f = FilterVoiceOf(c.va, index, c.part.filter[index], s);
        FilterLanes<1>(&f, c.part.filter[index], c.tables, 1, *peak[index]);
        StoreFilterVoice(c.va, index, f);
    }
    RenderOutputStage(c, s, &frame, 1, 1);
}

inline void RenderVoiceSample(VoiceRenderContext& c, StereoFrame& frame) {
    RenderVoiceSample(c, SignalWordsOf(c.va), frame);
}

}  // namespace zendari
