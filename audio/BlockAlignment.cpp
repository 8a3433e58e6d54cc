// Block alignment with a carry of fewer than 32 frames.
#include "BlockAlignment.h"

#include <algorithm>

#include "RenderCycle.h"

namespace zendari {

namespace {

// Moves `count` frames of the carry out to the buffers and the rest of the
// carry to its front.
void TakeFromCarry(BlockAligner& a, float* left, float* right, int count, int available) {
    std::copy_n(a.leftCarry.begin(), count, left);
    std::copy_n(a.rightCarry.begin(), count, right);
    std::copy(a.leftCarry.begin() + count, a.leftCarry.begin() + available, a.leftCarry.begin());
    std::copy(a.rightCarry.begin() + count, a.rightCarry.begin() + available, a.rightCarry.begin());
    a.pendingFrames = available - count;
}

}  // namespace

int RenderBlockAligned(BlockAligner& a, Synth& synth, float* left, float* right, int frames) {
    a.carriedFrames = a.pendingFrames;
    const int fromCarry = std::min(a.carriedFrames, frames);
    TakeFromCarry(a, left, right, fromCarry, a.carriedFrames);
    const int fresh = frames - fromCarry;
    if (fresh == 0) return 0;
    const int rest = fresh % blockFrames;
    const int whole = fresh - rest;
    if (whole > 0) RenderFloat(synth, left + fromCarry, right + fromCarry, whole);
    if (rest > 0) {
        // The last block goes to the carry; its first frames end this call.
        RenderFloat(synth, a.leftCarry.data(), a.rightCarry.data(), blockFrames);
        TakeFromCarry(a, left + fromCarry + whole, right + fromCarry + whole, rest, blockFrames);
    }
    return fresh;
}

}  // namespace zendari
