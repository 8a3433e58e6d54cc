// The per-voice pitch step of the modulation pass: pitch bend and keyboard
// tracking, portamento (plain or fingered) and glissando, the oscillators' and
// the waveguide's tracking switches, and filter keyboard tracking. Pitch unit:
// 1.0 = 16 octaves, 1/192 = one semitone, key 69 = 0. Audio thread.
#pragma once

#include "Synth.h"

namespace zendari {

// A part with exactly one voice plays monophonically (legato, smoothed
// sources). Audio thread.
bool IsMonophonicPart(const Engine& engine, int part);

// Adds the voice's tracked pitch to its oscillator, MultiOsc and waveguide
// pitch words and its filter-tracking pitch to the two cutoff words. The base
// values must already be in the voice record. Audio thread.
void UpdateVoicePitch(Synth& synth, int voice);

// What the step keeps from tick to tick (the glided pitch and the filter-
// tracking pitch), for a resting voice whose pitch words nobody reads.
// Reads the pitch-bend copy, which must be in the voice record. Audio thread.
void UpdateRestingVoicePitch(Synth& synth, int voice);

}  // namespace zendari
