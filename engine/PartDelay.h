// Part delay ("Stereo delay", "Mono delay", "Cross delay"): two 32768-sample
// lines with a shared write position and a one-pole HiCut lowpass on each
// read. Times are free fractions of the line or tempo-synced note values.
#pragma once

#include "Engine.h"

namespace zendari {

// Control tick: type, times in samples, feedback, level and the lowpass
// coefficients (only while the delay is on). Audio thread.
void DelayTick(const PartSlotArray& slots, float samplesPerSequencerUnit, PartEffectState& fx);

// One frame of the part's bus. Audio thread.
void DelayFrame(EchoState& echo, PartEffectLines& lines, float& left, float& right);

// `frames` frames of a resting delay (EffectRest): its write position moves on.
void RestDelay(EchoState& echo, int frames);

}  // namespace zendari
