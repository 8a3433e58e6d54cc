// Amplifier per-part decoding and audio handoff.
#include "Amplifier.h"

namespace zendari {

AmpPartParams ReadAmpPartParams(const PartSlotArray&) { return {}; }

void AmplifierHandoff(Engine&, int, int) {}

}  // namespace zendari
