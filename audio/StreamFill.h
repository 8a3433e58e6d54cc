// The fill pass of the stream output path: once per timer period it renders
// the segments between the last one written and three segments past the one
// holding the write cursor plus the write-ahead, and measures the latency from
// the play cursor to the first segment it fills. The cursor arithmetic keeps
// the original's wrap behaviour: the cursor segment is not wrapped (it can
// exceed 63 with a large write-ahead), a jump of 2..31 segments is an
// overtake, and a jump the arithmetic cannot place renders nothing until the
// cursor comes round again.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "StreamBuffer.h"

namespace zendari {

constexpr int defaultWriteAheadFrames = 8;

// Renders `frameCount` interleaved 16-bit frames (the engine's
// RenderInterleaved16, fed with the waiting MIDI input first). Timer thread.
struct SegmentRenderer {
    void (*render)(void* context, int16_t* interleaved, int frameCount) = nullptr;
    void* context = nullptr;
};

struct StreamFillState {
    std::atomic<uint32_t> writeAheadBytes{defaultWriteAheadFrames * streamFrameBytes};
    std::atomic<bool> bufferExists{false};
    int cursorSegment = -1;
    int lastWrittenSegment = -1;
    uint32_t segmentOffset = 0;
    std::atomic<uint32_t> measuredLatency{0};  // bytes
    std::array<int16_t, 2 * segmentFrames> scratch{};
};

// After the stream buffer is (re)created: offset 0, no segment written.
// User-interface thread, timer stopped.
void ResetFillState(StreamFillState& state);

// Timer thread: one fill pass; returns the number of segments rendered.
int RunFillPass(StreamFillState& state, StreamBuffer& buffer, const SegmentRenderer& renderer);

}  // namespace zendari
