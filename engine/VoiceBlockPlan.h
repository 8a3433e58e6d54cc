// How a part's voices run through the chain in blocks: the modules in an
// order where each runs over the whole block of a voice before the next.
// Sample by sample, a module that reads a signal before its writer in the
// chain gets the previous sample's value; block-wise it reads the writer's
// block buffer one sample back, so the writer must run first. Modules that
// depend on each other in a loop that way (feedback) form one step that runs
// sample by sample, its modules interleaved in chain order. The plan is kept
// per part while the routing stays the same. Audio thread.
#pragma once

#include <cstdint>

#include "VoiceChain.h"

namespace zendari {

struct PlanStep {
    uint32_t modules = 0;  // bit per ChainModule
    bool loop = false;     // the modules run interleaved sample by sample
};

struct VoiceBlockPlan {
    int stepCount = 0;
    PlanStep steps[chainModuleCount];
    uint32_t delayed[chainModuleCount] = {};  // per module: signals it reads one sample late
    uint32_t written = 0;                     // bit per signal index: written by a running module
    uint32_t read = 0;                        // bit per signal index: read by a running module
    uint32_t held = 0;  // read, but written by no running module: keeps its value
};

// A part's plan and the signal reads and writes it was made for.
struct VoicePlanCache {
    static constexpr int maxAccesses = 64;
    uint32_t accesses[maxAccesses] = {};
    int accessCount = -1;  // none yet
    VoiceBlockPlan plan;
};

struct PartRenderParams;

VoiceBlockPlan PlanVoiceBlock(const PartRenderParams& part);

// The plan for `part`, made again only when its reads and writes changed.
const VoiceBlockPlan& PlanVoiceBlock(const PartRenderParams& part, VoicePlanCache& cache);

}  // namespace zendari
