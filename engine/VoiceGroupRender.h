// Block-wise rendering of up to eight voices of one part: every module runs
// over the whole block of a voice (32 / step voice samples) with its state in
// locals and its signals in per-voice block buffers; the filters run the
// group's voices side by side so that their feedback recursions overlap.
// Only for parts whose plan allows it (VoiceBlockPlan.h). Audio thread.
#pragma once

#include "VoiceBlockPlan.h"
#include "VoiceRender.h"

namespace zendari {

constexpr int maxGroupVoices = groupLanes;

struct VoiceGroup {
    int voice[maxGroupVoices] = {};
    int count = 0;
};

// Renders the group's voices (in voice order, all of `part`) into its bus.
void RenderVoiceGroup(Engine& engine, const VoiceGroup& group, const PartRenderParams& part,
                      const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus);

}  // namespace zendari
