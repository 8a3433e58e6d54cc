// Ring modulator, five-input mixer with its sub-sums and guard, and the wave
// shaper with its DC blocker.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

struct MixPartParams {
    int32_t ring1 = sigNull, ring2 = sigNull;
    int32_t mix[5] = {sigNull, sigNull, sigNull, sigNull, sigNull};
    int32_t shaperSource = sigNull;
    int32_t shaper = 0;  // shaper curve 0..15
};

MixPartParams ReadMixPartParams(const PartSlotArray& slots);

inline void RenderRingmod(VoiceAudio&, const MixPartParams&) {}
inline void RenderMixer(VoiceAudio&, const MixPartParams&, bool) {}
inline void RenderShaper(VoiceAudio&, const EngineTables&, const MixPartParams&) {}

void MixerShaperHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
