// Serving any number of frames from an engine that renders whole 32-frame
// blocks: each call renders the blocks it needs, and the frames of its last
// block that lie beyond the call (fewer than 32) are carried into the next
// one, so the block timing never depends on the caller's buffer sizes.
// Float frames, two channels. Audio thread.
#pragma once

#include <array>

#include "Synth.h"

namespace zendari {

struct BlockAligner {
    int carriedFrames = 0;  // taken from the carry at the start of the current call
    int pendingFrames = 0;  // rendered beyond the current call, kept for the next
    std::array<float, blockFrames> leftCarry{};
    std::array<float, blockFrames> rightCarry{};
};

// Writes `frames` (>= 1) frames to each channel; returns how many of them
// the engine rendered in this call (the rest came from the carry).
int RenderBlockAligned(BlockAligner& aligner, Synth& synth, float* left, float* right, int frames);

}  // namespace zendari
