// Block-wise voice group. The plan's steps run in order, each for every
// voice of the group in voice order (the pink-noise state is shared, and the
// amplifiers add into the bus frames in voice order): a single module over
// the whole block of each voice in turn (filters four voices per vector), a
// loop step sample by sample, its modules in chain order for every voice.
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

VoiceRenderContext ContextOf(Engine& e, int voice, const PartRenderParams& part,
                             VoicePeaks& peaks) {
    return {e.voiceAudio[voice],
            *e.tables,
            part,
            e.waveguideLine[voice].data(),
            e.noiseSeed[voice],
            e.pinkState,
            e.voiceSilence[voice],
            peaks};
}

// Modules of a step in chain order.
template <typename F>
void ForEachModule(uint32_t modules, F&& f) {
    for (int m = 0; m < chainModuleCount; ++m)
        if (modules & (1u << m)) f(m);
}

}  // namespace

void RenderVoiceGroup(Engine& e, const VoiceGroup& group, const PartRenderParams& part,
                      const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus) {
    const int n = blockFrames / part.step;
    const int count = std::min(group.count, maxGroupVoices);
    if (count <= 0) return;
    VoiceBuffers buffers[maxGroupVoices];
    VoiceSignals signals[maxGroupVoices];
    for (int l = 0; l < count; ++l) {
        const VoiceAudio& va = e.voiceAudio[group.voice[l]];
        VoiceBuffers& b = buffers[l];
        signals[l].sync = b.sync;
        for (int k = 0; k < signalWords; ++k) {
            signals[l].at[k] = b.signal[k] + 1;
            const bool held = (plan.held >> k) & 1u;
            std::fill_n(b.signal[k], held ? n + 1 : 1, va.signal[k]);
        }
    }
    auto context = [&](int l) { return ContextOf(e, group.voice[l], part, peaks); };
    auto begin = [&](int m, int l, VoiceRuns& r) {
        VoiceRenderContext c = context(l);
        BeginModule(m, c, ModuleSignals{signals[l], plan.delayed[m]}, bus.data(), part.step, r);
    };
    for (int i = 0; i < plan.stepCount; ++i) {
        const PlanStep& step = plan.steps[i];
        const bool filter =
            step.modules == (1u << modFilter1) || step.modules == (1u << modFilter2);
        if (filter && !step.loop) {
            const int m = step.modules == (1u << modFilter1) ? modFilter1 : modFilter2;
            const int index = m - modFilter1;
            const FilterPartParams& p = part.filter[index];
            FilterVoice f[maxGroupVoices];
            for (int l = 0; l < count; ++l) {
                const ModuleSignals s{signals[l], plan.delayed[m]};
                f[l] = FilterVoiceOf(e.voiceAudio[group.voice[l]], index, p, s);
            }
            FilterQuadBlock(f, count, p, *e.tables, n, index == 0 ? peaks.filter1 : peaks.filter2);
            for (int l = 0; l < count; ++l)
                StoreFilterVoice(e.voiceAudio[group.voice[l]], index, f[l]);
        } else if (!step.loop) {
            ForEachModule(step.modules, [&](int m) {
                for (int l = 0; l < count; ++l) {
                    VoiceRenderContext c = context(l);
                    RenderModuleBlock(m, c, ModuleSignals{signals[l], plan.delayed[m]}, bus.data(),
                                      part.step, n);
                }
            });
        } else {
            VoiceRuns runs[maxGroupVoices];
            ForEachModule(step.modules, [&](int m) {
                for (int l = 0; l < count; ++l) begin(m, l, runs[l]);
            });
            for (int k = 0; k < n; ++k)
                ForEachModule(step.modules, [&](int m) {
                    for (int l = 0; l < count; ++l) SampleModule(m, runs[l], k);
                });
            ForEachModule(step.modules, [&](int m) {
                for (int l = 0; l < count; ++l) {
                    VoiceRenderContext c = context(l);
                    EndModule(m, c, runs[l]);
                }
            });
        }
    }
    for (int l = 0; l < count; ++l) {
        VoiceAudio& va = e.voiceAudio[group.voice[l]];
        for (int k = 0; k < signalWords; ++k)
            if ((plan.written >> k) & 1u) va.signal[k] = signals[l].at[k][n - 1];
    }
}

}  // namespace zendari
