// Applies the whole stored instrument to the engine: every part's current
// program, the part mixer settings and the global settings, as after loading
// a project. User-interface thread.
#pragma once

#include "SoundData.h"

namespace zendari {

void ApplyStoredInstrument(SoundData& data);

// The part mixer bytes of every part and the global bytes alone.
void ApplyStoredSettings(SoundData& data);

}  // namespace zendari
