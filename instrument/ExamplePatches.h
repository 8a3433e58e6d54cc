// Example patches set up through the apply operations, as the editor would:
// the ones the instrument benchmark measures and the voice-path test plays.
// Each changes only the parameters it names on top of what the part holds.
#pragma once

#include "SoundData.h"

namespace zendari {

// One sound parameter of `part` set to `position` through the registry.
void SetSoundParam(SoundData& data, int part, int index, int position);

// The mixer's five levels raised from the default program's bottom.
void OpenMixer(SoundData& data, int part);

// OSC1 sawtooth -> Filter 1 "24dB Lowpass" -> amplifier.
void SawThroughLowpass(SoundData& data, int part);

// Every voice module referenced by a routing: OSC2 with WM and sync, OSC3
// FM from OSC1, MultiOsc WM, ring modulator, all five mixer inputs, shaper,
// both filters, waveguide, formant filter, amplifier overdrive and bit
// reducer, and modulation routes beside the default EG 1 -> volume.
void FullChain(SoundData& data, int part);

// Filter 1 fed from the mixer that takes Filter 1: a feedback loop, whose
// modules the voice loop runs sample by sample.
void FeedbackLoop(SoundData& data, int part);

}  // namespace zendari
