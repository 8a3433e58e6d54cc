// The module-skip mask of a part (slot 270): which voice modules no routing
// references, so the block render can skip them. Recomputed by the apply
// operations whenever a routing slot, an LFO waveform or "AMP Overdrive"
// changes.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

uint32_t ComputeSkipMask(const PartSlotArray& slots, const PartSlotArray& targets);

}  // namespace zendari
