// The per-voice modulation pass of the control tick: base values from the
// part's slots, pitch and glide, the smoothed sources, the twenty modulation
// slots through their precomputed routing, and the level curves. Audio thread.
#pragma once

#include "Synth.h"

namespace zendari {

// Rebuilds the voice's modulation bus (VoiceControl words 1..72 and the
// offset, accumulator and level words) for this tick. Envelope and LFO
// outputs read here are those of the previous tick. Audio thread.
void UpdateVoiceModulation(Synth& synth, int voice);

// The pass for every allotted voice, in voice order; each part's slots are
// read once. Audio thread.
void UpdateModulation(Synth& synth);

}  // namespace zendari
