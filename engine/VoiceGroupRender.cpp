// Block-wise voice group. The modules run in the plan's block order, each for
// every voice of the group in voice order (the pink-noise state is shared,
// and the amplifiers add into the bus frames in voice order); the filters run
// the group's voices side by side. Each signal buffer holds the sample before
// the block in front, for the reads one sample late; the last sample of every
// written buffer goes back to the voice's signal words at the end.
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
    for (int i = 0; i < plan.count; ++i) {
        const int m = plan.order[i];
        if (m == modFilter1 || m == modFilter2) {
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
            continue;
        }
        for (int l = 0; l < count; ++l) {
            VoiceRenderContext c = ContextOf(e, group.voice[l], part, peaks);
            RunModule(m, c, ModuleSignals{signals[l], plan.delayed[m]}, bus.data(), part.step, n);
        }
    }
    for (int l = 0; l < count; ++l) {
        VoiceAudio& va = e.voiceAudio[group.voice[l]];
        for (int k = 0; k < signalWords; ++k)
            if ((plan.written >> k) & 1u) va.signal[k] = signals[l].at[k][n - 1];
    }
}

}  // namespace zendari
