// The voice groups four voices per vector, or eight where the processor has
// AVX2 and the engine asks for it (Engine::eightLanes).
#include "VoiceGroupRender.h"

#include "VoiceGroupBlock.h"

namespace zendari {

void RenderVoiceGroup(Engine& e, const VoiceGroup& group, const PartRenderParams& part,
                      const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus) {
#if defined(ZENDARI_HAVE_AVX2)
    if (e.eightLanes) return RenderVoiceGroupAvx2(e, group, part, plan, peaks, bus);
#endif
    RenderVoiceGroupLanes(e, group, part, plan, peaks, bus);
}

bool ProcessorHasAvx2() {
#if defined(ZENDARI_HAVE_AVX2)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace zendari
