// Part modulation effect ("Phaser", "Flanger", "Chorus"): four sine LFOs set
// up to four fractional delays once per tick; four 4096-sample lines with a
// shared write position, or eight first-order allpass stages for the phaser.
#pragma once

#include "Engine.h"

namespace zendari {

// Control tick: advances the four LFOs and ramps the delays and the feedback
// toward their new targets (only while the effect is on); also sets the
// spread slot. Audio thread.
void ModulationEffectTick(const EngineTables& tables, PartSlotArray& slots, ModEffectState& mod);

// One frame of the part's bus. Audio thread.
void ModulationEffectFrame(ModEffectState& mod, PartEffectLines& lines, float& left, float& right);

// `frames` frames of a resting modulation effect (EffectRest): its ramps and
// write position move on.
void RestModulationEffect(ModEffectState& mod, int frames);

// The same for the `count` (at most numParts) resting modulation effects of
// several parts at once.
void RestModulationEffects(ModEffectState* const* mods, int count, int frames);

}  // namespace zendari
