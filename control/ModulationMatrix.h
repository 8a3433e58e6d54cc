// The per-voice modulation pass of the control tick: base values from the
// part's slots, pitch and glide, the twenty modulation slots through their
// precomputed routing, and the level curves. Audio thread.
#pragma once

#include "Synth.h"

namespace zendari {

void UpdateVoiceModulation(Synth& synth, int voice);

}  // namespace zendari
