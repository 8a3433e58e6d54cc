// Part overdrive: both channels summed, driven through one of four curves,
// split at the crossover into a low and a high band that the tone control
// mixes, DC-blocked, the same signal on both channels.
#pragma once

#include "Engine.h"

namespace zendari {

// Control tick: settings and 32-frame ramps toward the crossover, input and
// compensation targets (only while the overdrive is on). Audio thread.
void OverdriveTick(const PartSlotArray& slots, PartEffectState& fx);

// One frame of the part's bus. Audio thread.
void OverdriveFrame(const EngineTables& tables, OverdriveState& od, float& left, float& right);

// The overdrive holds no line: a few quiet frames settle its filters.
constexpr int32_t overdriveRestFrames = 64;

// `frames` frames of a resting overdrive (EffectRest): its ramps move on.
void RestOverdrive(OverdriveState& od, int frames);

}  // namespace zendari
