// Block-wise voice group. The plan's steps run in order, each for every
// voice of the group in voice order (the pink-noise state is shared, and the
// amplifiers add into the bus frames in voice order): a single module over
// the whole block of each voice in turn (OSC1, MultiOsc, mixer, filters and
// amplifier four voices per vector), a loop step sample by sample, its
// modules in chain order for every voice (filters four voices per vector).
// Each signal buffer holds the sample before the block in front, for the
// reads one sample late; the last sample of every written buffer goes back to
// the voice's signal words at the end.
#include "VoiceGroupRender.h"

#include <algorithm>

#include "FilterLanes.h"

namespace zendari {

namespace {

struct VoiceBuffers {
    float signal[signalWords][blockFrames + 1];
    uint32_t sync[blockFrames];
};

// Modules of a step in chain order.
template <typename F>
void ForEachModule(uint32_t modules, F&& f) {
    for (int m = 0; m < chainModuleCount; ++m)
        if (modules & (1u << m)) f(m);
}

// One block of a group: the voices' buffers and what every step needs.
struct GroupBlock {
    Engine& e;
    const VoiceGroup& group;
    const PartRenderParams& part;
    const VoiceBlockPlan& plan;
    VoicePeaks& peaks;
    PartBus& bus;
    int count;
    int n;
    VoiceBuffers buffers[maxGroupVoices];  // filled by FillBuffers, not cleared first
    VoiceSignals signals[maxGroupVoices];

    GroupBlock(Engine& engine, const VoiceGroup& voices, const PartRenderParams& p,
               const VoiceBlockPlan& blockPlan, VoicePeaks& partPeaks, PartBus& partBus)
        : e(engine),
          group(voices),
          part(p),
          plan(blockPlan),
          peaks(partPeaks),
          bus(partBus),
          count(std::min(voices.count, maxGroupVoices)),
          n(blockFrames / p.step) {}

    VoiceAudio& Audio(int l) { return e.voiceAudio[group.voice[l]]; }

    VoiceRenderContext Context(int l) {
        const int v = group.voice[l];
        return {e.voiceAudio[v], *e.tables,         part, e.waveguideLine[v].data(), e.noiseSeed[v],
                e.pinkState,     e.voiceSilence[v], peaks};
    }

    ModuleSignals Signals(int l, int m) const { return {signals[l], plan.delayed[m]}; }

    // Sample -1 of every signal is its value before the block; a signal
    // nothing writes holds it throughout.
    void FillBuffers() {
        for (int l = 0; l < count; ++l) {
            const VoiceAudio& va = Audio(l);
            signals[l].sync = buffers[l].sync;
            for (int k = 0; k < signalWords; ++k) {
                float* b = buffers[l].signal[k];
                signals[l].at[k] = b + 1;
                // A signal no running module reads or writes keeps no buffer.
                if (!(((plan.read | plan.written) >> k) & 1u)) continue;
                std::fill_n(b, (plan.held >> k) & 1u ? n + 1 : 1, va.signal[k]);
            }
        }
    }

    void RunFilter(int m) {
        const int index = m - modFilter1;
        const FilterPartParams& p = part.filter[index];
        FilterVoice f[maxGroupVoices];
        for (int l = 0; l < count; ++l) f[l] = FilterVoiceOf(Audio(l), index, p, Signals(l, m));
        FilterQuadBlock(f, count, p, *e.tables, n, index == 0 ? peaks.filter1 : peaks.filter2);
        for (int l = 0; l < count; ++l) StoreFilterVoice(Audio(l), index, f[l]);
    }

    // Module m of two or more voices side by side: each voice's run begun,
    // `block` running them together, each ended.
    template <typename Run, typename Begin, typename Block>
    void RunSideBySide(int m, Begin begin, Block block) {
        Run runs[maxGroupVoices];
        for (int l = 0; l < count; ++l) {
            VoiceRenderContext c = Context(l);
            runs[l] = begin(c, Signals(l, m));
        }
        block(runs, count, n);
        for (int l = 0; l < count; ++l) {
            VoiceRenderContext c = Context(l);
            EndRun(c, runs[l]);
        }
    }

    // The modules that run four voices per vector over a block; false for
    // the others.
    bool RunQuads(int m) {
        switch (m) {
            case modOsc2:
            case modOsc3: {
                const int k = m == modOsc2 ? 1 : 2;
                RunSideBySide<FollowerRun>(
                    m, [k](VoiceRenderContext& c, const ModuleSignals& s) { return BeginFollower(c, s, k); },
                    FollowerQuadBlock);
                return true;
            }
            case modSubHarmonic:
                RunSideBySide<SubHarmonicRun>(m, BeginSubHarmonic, SubHarmonicQuadBlock);
                return true;
            case modMultiOsc:
                RunSideBySide<MultiOscRun>(m, BeginMultiOsc, MultiOscQuadBlock);
                return true;
            case modWaveguide:
                RunSideBySide<WaveguideRun>(m, BeginWaveguide, WaveguideQuadBlock);
                return true;
            case modShaper:
                RunSideBySide<ShaperRun>(m, BeginShaper, ShaperQuadBlock);
                return true;
            case modFormant:
                if (part.formant.reject)
                    RunSideBySide<NotchRun>(m, BeginNotch, [](NotchRun* r, int k, int samples) {
                        FormantQuadBlock(r, k, samples);
                    });
                else
                    RunSideBySide<ResonatorRun>(
                        m, BeginResonator,
                        [](ResonatorRun* r, int k, int samples) { FormantQuadBlock(r, k, samples); });
                return true;
            default:
                return false;
        }
    }

    void RunModule(int m) {
        // White noise and the null signal that nothing reads: only the seed
        // and the values they keep.
        if (m == modNoise && !(plan.read & ((1u << sigWhite) | (1u << sigNull)))) {
            for (int l = 0; l < count; ++l)
                SkipNoise(e.noiseSeed[group.voice[l]], signals[l].at[sigWhite],
                          signals[l].at[sigNull], n);
            return;
        }
        // The amplifiers four voices per vector, adding into the bus in voice
        // order; OSC1 likewise, with its wraps for synced followers.
        if (count > 1 && m == modAmplifier) {
            RunSideBySide<AmplifierRun>(
                m,
                [&](VoiceRenderContext& c, const ModuleSignals& s) {
                    return BeginAmplifier(c, s, bus.data(), part.step);
                },
                AmplifierQuadBlock);
            return;
        }
        if (count > 1 && m == modOsc1) {
            RunSideBySide<Osc1Run>(m, BeginOsc1, Osc1QuadBlock);
            return;
        }
        if (count > 1 && m == modMixer) {
            RunSideBySide<MixerRun>(m, BeginMixer, MixerQuadBlock);
            return;
        }
        if (count > 1 && RunQuads(m)) return;
        for (int l = 0; l < count; ++l) {
            VoiceRenderContext c = Context(l);
            RenderModuleBlock(m, c, Signals(l, m), bus.data(), part.step, n);
        }
    }

    // The modules of a loop sample by sample, in chain order, for every voice;
    // each module's run type is resolved once, not at every sample.
    // The filters of two or more voices run four voices per quad there too.
    void RunLoop(uint32_t modules) {
        VoiceRuns runs[maxGroupVoices];
        LoopModule loop[chainModuleCount];
        int loopCount = 0;
        FilterLoopQuads filters[2];
        FilterRun* filterRuns[2][maxGroupVoices] = {};
        ForEachModule(modules, [&](int m) {
            for (int l = 0; l < count; ++l) {
                VoiceRenderContext c = Context(l);
                BeginModule(m, c, Signals(l, m), bus.data(), part.step, runs[l]);
            }
            loop[loopCount] = LoopModuleOf(m, runs, count);
            if (count > 1 && (m == modFilter1 || m == modFilter2)) {
                const int index = m - modFilter1;
                for (int l = 0; l < count; ++l)
                    filterRuns[index][l] = std::get_if<FilterRun>(&runs[l].run[m]);
                filters[index].Begin(filterRuns[index], count);
                loop[loopCount].runs[0] = &filters[index];
                loop[loopCount].sample = [](void* const* f, int, int i) {
                    auto& quads = *static_cast<FilterLoopQuads*>(f[0]);
                    quads.sample(quads, i);
                };
            }
            ++loopCount;
        });
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < loopCount; ++k) loop[k].sample(loop[k].runs, count, i);
        for (int index = 0; index < 2; ++index)
            if (filterRuns[index][0]) filters[index].End(filterRuns[index]);
        ForEachModule(modules, [&](int m) {
            for (int l = 0; l < count; ++l) {
                VoiceRenderContext c = Context(l);
                EndModule(m, c, runs[l]);
            }
        });
    }

    void WriteBack() {
        for (int l = 0; l < count; ++l)
            for (int k = 0; k < signalWords; ++k)
                if ((plan.written >> k) & 1u) Audio(l).signal[k] = signals[l].at[k][n - 1];
    }
};

}  // namespace

void RenderVoiceGroup(Engine& e, const VoiceGroup& group, const PartRenderParams& part,
                      const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus) {
    if (group.count <= 0) return;
    GroupBlock g(e, group, part, plan, peaks, bus);
    g.FillBuffers();
    for (int i = 0; i < plan.stepCount; ++i) {
        const PlanStep& step = plan.steps[i];
        if (step.loop)
            g.RunLoop(step.modules);
        else if (step.modules & ((1u << modFilter1) | (1u << modFilter2)))
            g.RunFilter(step.modules & (1u << modFilter1) ? modFilter1 : modFilter2);
        else
            ForEachModule(step.modules, [&](int m) { g.RunModule(m); });
    }
    g.WriteBack();
}

}  // namespace zendari
