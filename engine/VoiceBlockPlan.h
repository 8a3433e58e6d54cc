// Whether a part's voices may run block-wise (each module over the whole
// block of a voice before the next module) instead of sample by sample, and
// in which order. Sample by sample, a module that reads a signal before its
// writer in the chain gets the previous sample's value; block-wise it reads
// the writer's block buffer one sample back, so the writer must run first.
// That is possible unless the writer itself depends on the reader in the same
// sample (a feedback loop), which stays sample by sample. Decided once per
// part and block. Audio thread.
#pragma once

#include <cstdint>

#include "VoiceRender.h"

namespace zendari {

struct VoiceBlockPlan {
    bool blockWise = false;
    int count = 0;                            // running modules
    int order[chainModuleCount] = {};         // running modules in block order
    uint32_t delayed[chainModuleCount] = {};  // per module: signals it reads one sample late
    uint32_t written = 0;                     // bit per signal index: written by a running module
    uint32_t held = 0;  // read, but written by no running module: keeps its value
};

VoiceBlockPlan PlanVoiceBlock(const PartRenderParams& part);

}  // namespace zendari
