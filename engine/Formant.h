// The three-band formant filter: parallel resonances (band-pass mode) or
// three notches in series (band-reject mode), mixed with the dry signal.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

struct FormantPartParams {
    int32_t source = sigNull;
    bool reject = false;
};

FormantPartParams ReadFormantPartParams(const PartSlotArray& slots);

inline void RenderFormant(VoiceAudio&, const FormantPartParams&) {}

void FormantHandoff(Engine& engine, int voice, int part);

}  // namespace zendari
