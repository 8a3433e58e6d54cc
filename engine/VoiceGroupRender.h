// Block-wise rendering of up to eight voices of one part: every module runs
// over the whole block (32 / step voice samples) for four or eight voices per
// vector, in the order of the part's plan (VoiceBlockPlan.h; the code is in
// VoiceGroupBlock.h). Audio thread.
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

// The same eight voices per vector (VoiceGroupRenderAvx2.cpp); only where
// ProcessorHasAvx2().
void RenderVoiceGroupAvx2(Engine& engine, const VoiceGroup& group, const PartRenderParams& part,
                          const VoiceBlockPlan& plan, VoicePeaks& peaks, PartBus& bus);

// Whether this build has the eight-lane voice groups and the processor runs
// them.
bool ProcessorHasAvx2();

}  // namespace zendari
