// The apply operations: a parameter position (from a control, a loaded
// program, a MIDI controller or the 8D morph) becomes engine state, and the
// value text the control shows is formatted into the shared text buffer and
// returned as a view of it (valid until the next apply). Indices that act
// nothing return the buffer unchanged. User-interface thread; every engine
// write is a single 32-bit store that the audio thread reads at its next tick.
#pragma once

#include <string_view>

#include "SoundData.h"

namespace zendari {

// Sound parameter `index` (1..327) of `part` at `position` (a real position;
// integer forms use its truncation).
std::string_view ApplySoundParam(SoundData& data, int part, int index, double position,
                                 bool wantText);
// The same for the part being edited, with text.
std::string_view ApplySoundParamCurrent(SoundData& data, int index, double position);
// Part mixer column 0..31; a negative part means the part being edited.
std::string_view ApplyMixerParam(SoundData& data, int column, int part, int position);
// Global settings, indices 6..24 act.
std::string_view ApplyGlobalParam(SoundData& data, int index, int position);
// Any space: sound, mixer and global parameters of `part`, the sequencer
// spaces through the installed sequencer apply; the axis fields (space 10)
// apply nothing here.
std::string_view ApplyParam(SoundData& data, int part, int space, int index, double position,
                            bool wantText);

// The text a position would show, writing nothing into the engine or the
// data (what a typed value is compared with): any space as ApplyParam.
std::string_view ParameterTextAt(SoundData& data, int part, int space, int index, int position);
// The same for the part mixer and the global settings alone.
std::string_view MixerParamText(SoundData& data, int column, int part, int position);
std::string_view GlobalParamText(SoundData& data, int index, int position);

// Applies the whole current program of `part`: stops its notes and waits
// 10 ms, takes its voices away, applies every byte (511 down to 0, then the
// ratio switches' sliders again), lets the working slots take their targets
// and gives the voices back.
void ApplyProgram(SoundData& data, int part);

}  // namespace zendari
