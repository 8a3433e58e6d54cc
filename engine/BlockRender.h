// The block render: 32 frames of voices into their part buses, the
// subsampling interpolation, the part mixer with its insert effects and send
// buses, reverb and chorus, master volume and balance, the soft clipper and
// the conversion to the output formats. Audio thread.
#pragma once

#include <cstdint>

#include "Engine.h"

namespace zendari {

// Renders one block. `out16` receives 32 interleaved 16-bit stereo frames;
// `outLeft` / `outRight` the clipped float frames (either may be null).
void BlockRender(Engine& engine, int16_t* out16, float* outLeft, float* outRight);

// Fills the frames a part's voices skipped at subsampling step 2 or 4 by
// straight-line interpolation (frame -1 is the carried frame 32).
void InterpolateBus(PartBus& bus, int step);

// The voice loop of one block for every allotted, audible voice; returns the
// parts that had a voice rendered (bit per part).
uint32_t RenderVoices(Engine& engine);

// Master soft clipper: the clip curve at x = 2048 * value.
float SoftClip(const EngineTables& tables, float value);

}  // namespace zendari
