// Waveguide per-part decoding and audio handoff.
#include "Waveguide.h"

namespace zendari {

WaveguidePartParams ReadWaveguidePartParams(const PartSlotArray&) { return {}; }

void WaveguideHandoff(Engine&, int, int) {}

}  // namespace zendari
