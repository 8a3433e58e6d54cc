// The render entry points of the output paths: per 32-frame block one control
// tick, then the block render; every call that is not silenced hands its
// 16-bit output to the recorder. Frame counts are multiples of 32; a
// remainder is not rendered (and not touched). Audio thread.
#pragma once

#include <cstdint>

#include "Synth.h"

namespace zendari {

void RenderInterleaved16(Synth& synth, int16_t* destination, int frameCount);
void RenderFloat(Synth& synth, float* left, float* right, int frameCount);

}  // namespace zendari
