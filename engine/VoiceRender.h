// The voice chain in its fixed module order: OSC1, OSC2, OSC3, sub-harmonic
// generator, MultiOsc, ring modulator, white noise and null signal (always),
// pink noise, mixer, waveguide, wave shaper, Filter 1, Filter 2, formant
// filter, amplifier. A module whose skip bit is set keeps its last outputs.
// Modules read their inputs through signal indices, so a signal produced
// later in the chain arrives one sample late. Here each module is begun, run
// over samples and ended (see the runs in Oscillators.h): over a whole block
// (VoiceGroupRender.cpp), interleaved with others sample by sample, or one
// sample on the voice's signal words (the reference chain). Audio thread.
#pragma once

#include "LaneIsa.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Amplifier.h"
#include "Engine.h"
#include "Filters.h"
#include "Formant.h"
#include "MixerShaper.h"
#include "Oscillators.h"
#include "VoiceChain.h"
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

ZENDARI_LANES_BEGIN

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

// OSC1 of the voice, with a sync output when a follower takes its sync.
inline Osc1Run BeginOsc1(VoiceRenderContext& c, const ModuleSignals& s) {
    const OscPartParams& o = c.part.osc;
    return Osc1Run(c.va, c.tables, o, s.Out(sigOsc1),
                   o.osc2Sync || o.osc3Sync ? s.v.sync : nullptr);
}

inline MultiOscRun BeginMultiOsc(VoiceRenderContext& c, const ModuleSignals& s) {
    return MultiOscRun(c.va, c.tables, c.part.osc, s.Out(sigMultiOsc));
}

// OSC2 (k = 1) or OSC3 (k = 2) of the voice; it takes OSC1's wraps only
// while OSC1 runs.
inline FollowerRun BeginFollower(VoiceRenderContext& c, const ModuleSignals& s, int k) {
    const OscPartParams& o = c.part.osc;
    const int32_t source = k == 1 ? o.osc2FmSource : o.osc3FmSource;
    const bool synced = ModuleRuns(modOsc1, c.part.skip) && (k == 1 ? o.osc2Sync : o.osc3Sync);
    return FollowerRun(c.va, k, c.tables, k == 1 && o.osc2Wm,
                       source == sigNull ? nullptr : s.In(source), synced ? s.v.sync : nullptr,
                       s.Out(k == 1 ? sigOsc2 : sigOsc3));
}

inline SubHarmonicRun BeginSubHarmonic(VoiceRenderContext& c, const ModuleSignals& s) {
    return SubHarmonicRun(c.va, s.Out(sigOsc1Sub));
}

inline WaveguideRun BeginWaveguide(VoiceRenderContext& c, const ModuleSignals& s) {
    const WaveguidePartParams& w = c.part.waveguide;
    return WaveguideRun(c.va, c.waveguideLine, s.In(w.source), s.In(w.feedbackSource),
                        s.Out(sigWDelay));
}

inline ShaperRun BeginShaper(VoiceRenderContext& c, const ModuleSignals& s) {
    const MixPartParams& m = c.part.mix;
    return ShaperRun(c.va, c.tables, m, s.In(m.shaperSource), s.Out(sigShaper));
}

inline NotchRun BeginNotch(VoiceRenderContext& c, const ModuleSignals& s) {
    return NotchRun(c.va, s.In(c.part.formant.source), s.Out(sigFormant));
}

inline ResonatorRun BeginResonator(VoiceRenderContext& c, const ModuleSignals& s) {
    return ResonatorRun(c.va, s.In(c.part.formant.source), s.Out(sigFormant));
}

// The mixer run of the voice.
inline MixerRun BeginMixer(VoiceRenderContext& c, const ModuleSignals& s) {
    const PartRenderParams& p = c.part;
    MixerIo io{};
    for (int k = 0; k < 5; ++k) io.in[k] = s.In(p.mix.mix[k]);
    // Inputs 4 and 5 are read after Sub 1-3 is written, so they take its
    // value of this sample even when inputs 1 to 3 read it one sample late
    // (the mixer then feeds itself back).
    for (int k = 3; k < 5; ++k)
        if (p.mix.mix[k] == sigSub13) io.in[k] = s.Out(sigSub13);
    io.sub13 = s.Out(sigSub13);
    io.sub45 = s.Out(sigSub45);
    io.mixer = s.Out(sigMixer);
    return MixerRun(c.va, io, !(p.skip & skipMixer45));
}

// The amplifier run of the voice; it reads its source and overwrites it in
// place (never one sample late).
inline AmplifierRun BeginAmplifier(VoiceRenderContext& c, const ModuleSignals& s,
                                   StereoFrame* frames, int step) {
    const PartRenderParams& p = c.part;
    return AmplifierRun(c.va, c.tables, p.amp, !(p.skip & skipOverdrive), s.Out(p.amp.source),
                        frames, step, c.silence, c.peaks.amp);
}

// Calls f with the run of module `m` begun for the voice (see Oscillators.h);
// the amplifier adds voice sample i into frames[(i + 1) * step - 1].
template <typename F>
inline void WithBegunModule(int m, VoiceRenderContext& c, const ModuleSignals& s,
                            StereoFrame* frames, int step, F&& f) {
    const PartRenderParams& p = c.part;
    auto run = [&f](auto r) { f(r); };
    switch (m) {
        case modOsc1:
            run(BeginOsc1(c, s));
            break;
        case modOsc2:
            run(BeginFollower(c, s, 1));
            break;
        case modOsc3:
            run(BeginFollower(c, s, 2));
            break;
        case modSubHarmonic:
            run(BeginSubHarmonic(c, s));
            break;
        case modMultiOsc:
            run(BeginMultiOsc(c, s));
            break;
        case modRingmod:
            run(RingmodRun{s.In(p.mix.ring1), s.In(p.mix.ring2), s.Out(sigRingmod)});
            break;
        case modNoise:
            run(NoiseRun(c.noiseSeed, s.Out(sigWhite), s.Out(sigNull)));
            break;
        case modPink:
            run(PinkRun(c.pink, s.In(sigWhite), s.Out(sigPink)));
            break;
        case modMixer:
            run(BeginMixer(c, s));
            break;
        case modWaveguide:
            run(BeginWaveguide(c, s));
            break;
        case modShaper:
            run(BeginShaper(c, s));
            break;
        case modFilter1:
        case modFilter2: {
            const int index = m - modFilter1;
            const FilterPartParams& fp = p.filter[index];
            run(FilterRun{FilterVoiceOf(c.va, index, fp, s), index, &fp, &c.tables,
                          index == 0 ? c.peaks.filter1 : c.peaks.filter2});
            break;
        }
        case modFormant:
            if (p.formant.reject)
                run(BeginNotch(c, s));
            else
                run(BeginResonator(c, s));
            break;
        case modAmplifier:
            run(BeginAmplifier(c, s, frames, step));
            break;
        default:
            break;
    }
}

// Ending a run: its state back into the voice record and the engine.
inline void EndRun(VoiceRenderContext& c, const Osc1Run& r) {
    r.End(c.va);
    // A synced follower that is skipped still takes OSC1's wraps.
    const PartRenderParams& p = c.part;
    if (r.lastWrap == noSync) return;
    if (p.osc.osc2Sync && !ModuleRuns(modOsc2, p.skip)) c.va.oscPhase[1] = r.lastWrap;
    if (p.osc.osc3Sync && !ModuleRuns(modOsc3, p.skip)) c.va.oscPhase[2] = r.lastWrap;
}
inline void EndRun(VoiceRenderContext& c, const NoiseRun& r) {
    r.End(c.noiseSeed);
}
inline void EndRun(VoiceRenderContext& c, const PinkRun& r) {
    r.End(c.pink);
}
inline void EndRun(VoiceRenderContext&, const RingmodRun&) {}
// The peaks keep the largest value of all the part's voices, also when their
// runs began side by side from the same value (a loop step, RunLoop).
inline void EndRun(VoiceRenderContext& c, const FilterRun& r) {
    StoreFilterVoice(c.va, r.index, r.f);
    float& peak = r.index == 0 ? c.peaks.filter1 : c.peaks.filter2;
    peak = std::max(peak, r.peak);
}
inline void EndRun(VoiceRenderContext& c, const AmplifierRun& r) {
    r.End(c.va, c.silence, c.peaks.amp);
}
template <typename Run>
inline void EndRun(VoiceRenderContext& c, const Run& r) {
    r.End(c.va);
}

// Module `m` of one voice over voice samples 0 .. n - 1, in one loop on a
// local copy of the run that the compiler can keep in registers.
inline void RenderModuleBlock(int m, VoiceRenderContext& c, const ModuleSignals& s,
                              StereoFrame* frames, int step, int n) {
    WithBegunModule(m, c, s, frames, step, [&](auto& run) {
        if constexpr (requires { run.Block(n); }) {
            run.Block(n);
        } else {
            auto local = run;
            for (int i = 0; i < n; ++i) local.Sample(i);
            run = local;
        }
        EndRun(c, run);
    });
}

// One voice sample through the whole chain, every module on the voice's
// signal words: the sample-by-sample reference.
inline void RenderVoiceSample(VoiceRenderContext& c, StereoFrame& frame) {
    uint32_t sync = noSync;
    const VoiceSignals v{SignalWordsOf(c.va), &sync};
    const ModuleSignals s{v};
    for (int m = 0; m < chainModuleCount; ++m)
        if (ModuleRuns(m, c.part.skip)) RenderModuleBlock(m, c, s, &frame, 1, 1);
}

ZENDARI_LANES_END

}  // namespace zendari
