// The voice groups eight voices per vector: VoiceGroupBlock.h compiled for
// AVX2 without fused multiply-add (-mavx2, see engine/CMakeLists.txt), so
// every lane computes what the four-lane compilation computes. Called only
// where the processor has AVX2 (RenderVoiceGroup). Audio thread.
#include "VoiceGroupBlock.h"

namespace zendari {

void RenderVoiceGroupAvx2(Engine& e, const VoiceGroup& group, const PartRenderParams& part,
                          const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus) {
    RenderVoiceGroupLanes(e, group, part, plan, peaks, bus);
}

}  // namespace zendari
