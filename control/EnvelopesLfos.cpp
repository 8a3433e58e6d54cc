// Envelopes and LFOs (not yet computed).
#include "EnvelopesLfos.h"

namespace zendari {

void UpdateLfosAndEnvelopes(Synth&) {}

}  // namespace zendari
