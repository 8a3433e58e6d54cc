// The control tick: once before every 32-frame block, in a fixed order — the
// tick counter, due MIDI events, the sequencer, parameter smoothing, the
// per-voice modulation, envelopes and LFOs, the audio handoff, the effect
// modulation and, every 100 ticks, the morph glide. Audio thread.
#pragma once

#include "Synth.h"

namespace zendari {

void ControlTick(Synth& synth);

}  // namespace zendari
