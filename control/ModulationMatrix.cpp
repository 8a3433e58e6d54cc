// Modulation pass (not yet computed).
#include "ModulationMatrix.h"

namespace zendari {

void UpdateVoiceModulation(Synth&, int) {}

}  // namespace zendari
