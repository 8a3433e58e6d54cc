// Parameter smoothing of the control tick: the global block, each active
// part's mixer channel (with the solo and mute rule), the derived slots
// (subsampling step, pitch sums) and the smoothed part slots; and the morph
// glide every 100 ticks. current += (target - current) * factor. Audio thread.
#pragma once

#include "Engine.h"

namespace zendari {

// The volume a muted part, or a part silenced by another part's solo, glides
// toward (-100 dB).
constexpr float silencedVolume = 0.00001f;

void SmoothParameters(Engine& engine);
void SmoothMorph(Engine& engine);

// The derived slots of one part: subsampling step and pitch sums.
void UpdateDerivedSlots(PartSlotArray& slots);

}  // namespace zendari
