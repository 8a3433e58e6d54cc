// Settling the smoothed values: every working value that the control tick
// glides toward its target (the part slots, the 8D axis positions, the part
// mixer channels, the master and effect levels) takes its target at once, so
// that what was set before playing sounds from the first sample, as after a
// whole-program apply. Changes made while playing still glide. User-interface
// thread, before the audio starts (or while the engine is silent).
#pragma once

#include "Engine.h"

namespace zendari {

void SettleParameters(Engine& engine);

// One part's smoothed slots and 8D axis positions alone (the whole-program
// apply).
void SettlePartSlots(Engine& engine, int part);

}  // namespace zendari
