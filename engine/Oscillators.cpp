// Oscillator per-part decoding and audio handoff.
#include "Oscillators.h"

namespace zendari {

OscPartParams ReadOscPartParams(const PartSlotArray&) { return {}; }

void OscillatorHandoff(Engine&, int, int) {}

}  // namespace zendari
