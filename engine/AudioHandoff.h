// The last routine of every control tick: turns each voice's control values
// into the (value, increment) ramps and coefficients the block render follows.
// Float ramps reach their target after one tick of voice samples (increment =
// (target - value) * slot 277); integer ramps use the unsigned difference
// shifted right by 5 - subsampling code. Audio thread.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

void AudioHandoff(Engine& engine, int voice);

// Whether the voice's handoff can change what is heard: the block render runs
// it (its silence counter is below the limit), or a reset or the coefficient
// snap of a running module waits for the handoff (a skipped module's snap
// waits for the module in any case). Ramps move only while a voice is
// rendered, and every handoff sets them from the targets of its own tick, so
// a handoff for any other voice would be overwritten, unheard, by the next
// one it gets.
bool HandoffMatters(const Engine& engine, int voice);

inline void RampTo(FloatRamp& r, float target, float factor) {
    r.inc = (target - r.value) * factor;
}

inline void RampTo(IntRamp& r, uint32_t target, int shift) { r.inc = (target - r.value) >> shift; }

// A coefficient set directly (snap): value = target, increment 1e-13.
inline void SnapTo(FloatRamp& r, float target) {
    r.value = target;
    r.inc = 1e-13f;
}

// Clears every ramp (value and increment) of a voice, leaving phases and
// filter states as they are.
void ClearVoiceRamps(VoiceAudio& va);

}  // namespace zendari
