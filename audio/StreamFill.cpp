// Fill pass and its cursor arithmetic.
#include "StreamFill.h"

namespace zendari {

namespace {

// Keeps rendered audio ahead of the device by comparing the write cursor's segment with the last
// one written. The difference is the loop counter: each step down to -2 renders one more segment,
// so a pass normally ends three segments past the cursor.
constexpr int segmentShift = 10;  // bytes to segment number
constexpr int overtakeLow = 2;
constexpr int overtakeHigh = 31;
constexpr int wrapDistance = 32;
constexpr int lastDiffRendered = -2;

uint32_t LatencyBytes(uint32_t segmentOffset, uint32_t play) {
    // With play at 64512 and the segment at 1024, the distance across the wrap is 2048 bytes.
    return play < segmentOffset ? segmentOffset - play : segmentOffset - play + streamBufferBytes;
}

}  // namespace

void ResetFillState(StreamFillState& s) {
    s.segmentOffset = 0;
    s.lastWrittenSegment = -1;
    s.cursorSegment = -1;
}

int RunFillPass(StreamFillState& s, StreamBuffer& buffer, const SegmentRenderer& renderer) {
    uint32_t play = 0, write = 0;
    if (!s.bufferExists.load(std::memory_order_acquire) || !ReadCursors(buffer, play, write))
        return 0;
    const uint32_t ahead = s.writeAheadBytes.load(std::memory_order_relaxed);
    s.cursorSegment = static_cast<int>((write + ahead) >> segmentShift);
    // The first pass starts at the cursor's own segment: the difference is 1, and four segments
    // are rendered.
    if (s.lastWrittenSegment == -1) s.lastWrittenSegment = s.cursorSegment - 1;
    int diff = s.cursorSegment - s.lastWrittenSegment;
    // The cursor has overtaken the written data, so filling restarts at its segment with two
    // segments in this pass.
    if (diff >= overtakeLow && diff <= overtakeHigh) {
        s.lastWrittenSegment = s.cursorSegment - 1;
        diff = -1;
    }
    // The last segment written has wrapped but the cursor has not: 63 against 1 gives 62, which
    // becomes -2 and renders one segment.
    if (diff >= wrapDistance) diff -= segmentCount;

    int rendered = 0;
    for (; diff >= lastDiffRendered; --diff) {
        s.lastWrittenSegment = (s.lastWrittenSegment + 1) % segmentCount;
        s.segmentOffset = static_cast<uint32_t>(s.lastWrittenSegment) * segmentBytes;
        if (rendered == 0)
            s.measuredLatency.store(LatencyBytes(s.segmentOffset, play), std::memory_order_relaxed);
        renderer.render(renderer.context, s.scratch.data(), segmentFrames);
        StoreSegment(buffer, s.lastWrittenSegment, s.scratch.data());
        ++rendered;
    }
    return rendered;
}

}  // namespace zendari
