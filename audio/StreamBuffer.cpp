// Stream buffer: frame words and cursors.
#include "StreamBuffer.h"

namespace zendari {

namespace {

// Packs a frame into one word, so a reader racing with the writer never gets the left sample of
// one frame with the right sample of another. StoreSegment fills the ring by segment number, and
// TakeFrames reads it from the write cursor without moving it. AdvanceCursors must therefore
// follow TakeFrames. The casts to uint16_t keep a negative left sample out of the upper half: -1
// and 1 pack to 0x0001FFFF.
uint32_t PackFrame(int16_t left, int16_t right) {
    return static_cast<uint16_t>(left) | static_cast<uint32_t>(static_cast<uint16_t>(right)) << 16;
}

}  // namespace

bool ReadCursors(const StreamBuffer& b, uint32_t& play, uint32_t& write) {
    if (!b.cursorsValid.load(std::memory_order_acquire)) return false;
    play = b.playCursor.load(std::memory_order_acquire);
    write = b.writeCursor.load(std::memory_order_acquire);
    return true;
}

void AdvanceCursors(StreamBuffer& b, uint32_t bytesTaken) {
    const uint32_t start = b.writeCursor.load(std::memory_order_relaxed);
    b.playCursor.store(start, std::memory_order_release);
    // Taking 1024 bytes from 65024 leaves the play cursor at 65024 and wraps the write cursor to
    // 512.
    b.writeCursor.store((start + bytesTaken) % streamBufferBytes, std::memory_order_release);
    // Set last, so a reader that sees true also sees cursors that have been stored.
    b.cursorsValid.store(true, std::memory_order_release);
}

void StoreSegment(StreamBuffer& b, int segment, const int16_t* interleaved) {
    // The segment must be 0 to 63; 63 covers frames 16128 to 16383.
    const auto first = static_cast<std::size_t>(segment) * segmentFrames;
    for (std::size_t i = 0; i < segmentFrames; ++i)
        b.frames[first + i].store(PackFrame(interleaved[2 * i], interleaved[2 * i + 1]),
                                  std::memory_order_relaxed);
}

void TakeFrames(const StreamBuffer& b, int16_t* interleaved, int frames) {
    uint32_t frame = b.writeCursor.load(std::memory_order_relaxed) / streamFrameBytes;
    for (int i = 0; i < frames; ++i) {
        const uint32_t word = b.frames[frame].load(std::memory_order_relaxed);
        interleaved[2 * i] = static_cast<int16_t>(word & 0xFFFF);
        interleaved[2 * i + 1] = static_cast<int16_t>(word >> 16);
        frame = (frame + 1) % streamBufferFrames;
    }
}

void ClearStreamBuffer(StreamBuffer& b) {
    for (auto& frame : b.frames) frame.store(0, std::memory_order_relaxed);
    b.playCursor.store(0, std::memory_order_relaxed);
    b.writeCursor.store(0, std::memory_order_relaxed);
    b.cursorsValid.store(false, std::memory_order_release);
}

}  // namespace zendari
