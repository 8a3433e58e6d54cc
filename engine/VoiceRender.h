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

// The modules of the chain, in chain order.
enum ChainModule : int {
    modOsc1,
    modOsc2,
    modOsc3,
    modSubHarmonic,
    modMultiOsc,
    modRingmod,
    modNoise,  // white noise and the null signal, never skipped
    modPink,
    modMixer,  // inputs 4 and 5 under their own bit
    modWaveguide,
    modShaper,
    modFilter1,
    modFilter2,
    modFormant,
    modAmplifier,  // never skipped as a whole
    chainModuleCount
};

constexpr uint32_t moduleSkipBit[chainModuleCount] = {
    skipOsc1,  skipOsc2,      skipOsc3,   skipOsc1Sub, skipMultiOsc, skipRingmod, 0, skipPink,
    skipMixer, skipWaveguide, skipShaper, skipFilter1, skipFilter2,  skipFormant, 0};

inline bool ModuleRuns(int module, uint32_t skip) {
    return !(skip & moduleSkipBit[module]);
}

// Runs one module of one voice over n voice samples; the amplifier adds into
// every step-th frame from frames[step - 1] on.
inline void RunModule(int module, VoiceRenderContext& c, const ModuleSignals& s,
                      StereoFrame* frames, int step, int n) {
    VoiceAudio& va = c.va;
    const PartRenderParams& p = c.part;
    const OscPartParams& o = p.osc;
    const bool osc1 = ModuleRuns(modOsc1, p.skip);
    switch (module) {
        case modOsc1: {
            const bool synced = o.osc2Sync || o.osc3Sync;
            Osc1Block(va, c.tables, o, s.Out(sigOsc1), synced ? s.v.sync : nullptr, n);
            // A synced follower that is skipped takes the phases now.
            if (o.osc2Sync && !ModuleRuns(modOsc2, p.skip))
                SyncSkippedFollower(va.oscPhase[1], s.v.sync, n);
            if (o.osc3Sync && !ModuleRuns(modOsc3, p.skip))
                SyncSkippedFollower(va.oscPhase[2], s.v.sync, n);
            break;
        }
        case modOsc2:
            FollowerBlock(Osc2Fields(va), c.tables, o.osc2Wm,
                          o.osc2FmSource == sigNull ? nullptr : s.In(o.osc2FmSource),
                          osc1 && o.osc2Sync ? s.v.sync : nullptr, s.Out(sigOsc2), n);
            break;
        case modOsc3:
            FollowerBlock(Osc3Fields(va), c.tables, false,
                          o.osc3FmSource == sigNull ? nullptr : s.In(o.osc3FmSource),
                          osc1 && o.osc3Sync ? s.v.sync : nullptr, s.Out(sigOsc3), n);
            break;
        case modSubHarmonic:
            SubHarmonicBlock(va, s.Out(sigOsc1Sub), n);
            break;
        case modMultiOsc:
            MultiOscBlock(va, c.tables, o, s.Out(sigMultiOsc), n);
            break;
        case modRingmod:
            RingmodBlock(s.In(p.mix.ring1), s.In(p.mix.ring2), s.Out(sigRingmod), n);
            break;
        case modNoise:
            NoiseBlock(c.noiseSeed, s.Out(sigWhite), s.Out(sigNull), n);
            break;
        case modPink:
            PinkBlock(c.pink, s.In(sigWhite), s.Out(sigPink), n);
            break;
        case modMixer: {
            MixerIo io{};
            for (int k = 0; k < 5; ++k) io.in[k] = s.In(p.mix.mix[k]);
            io.sub13 = s.Out(sigSub13);
            io.sub45 = s.Out(sigSub45);
            io.mixer = s.Out(sigMixer);
            MixerBlock(va, io, !(p.skip & skipMixer45), n);
            break;
        }
        case modWaveguide:
            WaveguideBlock(va, c.waveguideLine, s.In(p.waveguide.source),
                           s.In(p.waveguide.feedbackSource), s.Out(sigWDelay), n);
            break;
        case modShaper:
            ShaperBlock(va, c.tables, p.mix, s.In(p.mix.shaperSource), s.Out(sigShaper), n);
            break;
        case modFilter1:
        case modFilter2: {
            const int index = module - modFilter1;
            FilterVoice f = FilterVoiceOf(va, index, p.filter[index], s);
            FilterBlock(f, p.filter[index], c.tables, n,
                        index == 0 ? c.peaks.filter1 : c.peaks.filter2);
            StoreFilterVoice(va, index, f);
            break;
        }
        case modFormant:
            FormantBlock(va, p.formant, s.In(p.formant.source), s.Out(sigFormant), n);
            break;
        case modAmplifier:
            // Reads its source and overwrites it in place (never one sample late).
            AmplifierBlock(va, c.tables, p.amp, !(p.skip & skipOverdrive), s.Out(p.amp.source),
                           frames, step, n, c.silence, c.peaks.amp);
            break;
        default:
            break;
    }
}

// One voice sample through the whole chain, in the voice's signal words.
inline void RenderVoiceSample(VoiceRenderContext& c, const SignalPointers& words,
                              StereoFrame& frame) {
    uint32_t sync = noSync;
    const VoiceSignals v{words, &sync};
    const ModuleSignals s{v};
    for (int m = 0; m < chainModuleCount; ++m)
        if (ModuleRuns(m, c.part.skip)) RunModule(m, c, s, &frame, 1, 1);
}

inline void RenderVoiceSample(VoiceRenderContext& c, StereoFrame& frame) {
    RenderVoiceSample(c, SignalWordsOf(c.va), frame);
}

}  // namespace zendari
