// The four envelope generators and four LFOs of every allotted voice, once per
// control tick after the modulation pass. Audio thread.
#pragma once

#include "Synth.h"

namespace zendari {

void UpdateLfosAndEnvelopes(Synth& synth);

}  // namespace zendari
