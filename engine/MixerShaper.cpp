// Mixer and shaper per-part decoding and audio handoff.
#include "MixerShaper.h"

namespace zendari {

MixPartParams ReadMixPartParams(const PartSlotArray&) { return {}; }

void MixerShaperHandoff(Engine&, int, int) {}

}  // namespace zendari
