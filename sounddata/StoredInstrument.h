// Applies the whole stored instrument to the engine: every part's current
// program with its 8D morph, the part mixer settings and the global
// settings, as after loading a project. User-interface thread.
#pragma once

#include "SoundData.h"

namespace zendari {

// Loading a part's current program into the engine: the whole-program
// apply, then the program's 8D axes, assignments and (for the part being
// edited) labels, as the program stored them.
void ApplyStoredProgram(SoundData& data, int part);

void ApplyStoredInstrument(SoundData& data);

// The part mixer bytes of every part and the global bytes alone.
void ApplyStoredSettings(SoundData& data);

}  // namespace zendari
