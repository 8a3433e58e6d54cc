// The waveguide: a tuned 2048-sample feedback delay per voice with a
// fractional-delay allpass and a damping lowpass.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

struct WaveguidePartParams {
    int32_t source = sigNull;
    int32_t feedbackSource = sigNull;
};

WaveguidePartParams ReadWaveguidePartParams(const PartSlotArray& slots);

inline void RenderWaveguide(VoiceAudio&, float*, const WaveguidePartParams&) {}

void WaveguideHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
