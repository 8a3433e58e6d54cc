// The two multimode filters of a voice: drive into a soft saturator, two
// second-order sections or a chain of four one-pole stages, resonance fed back
// from the output. Coefficients come from the tables once per tick.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

struct FilterPartParams {
    int32_t source = sigNull;
    int32_t type = 0;
    float k1 = 0.0f, k2 = 0.0f;
    int32_t secondInput = sigNull;
    int32_t addedSignal = sigNull;
};

// `index` 0 for Filter 1, 1 for Filter 2.
FilterPartParams ReadFilterPartParams(const PartSlotArray& slots, int index);

inline void RenderFilter(VoiceAudio&, const EngineTables&, const FilterPartParams&, int, float&) {}

void FilterHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
