// The stream buffer of the stream output path: a looping buffer of 65,536
// bytes (16,384 frames of 16-bit stereo) in 64 segments of 1,024 bytes, with
// a play cursor and a write cursor in bytes. An output device takes frames
// from it at the write cursor and advances both cursors (the play cursor to
// the start of what it took, the write cursor past it); the fill pass renders
// segments ahead of the write cursor. A simulated device in tests sets the
// cursors directly. Each frame is one 32-bit word (left in the low half), kept
// as a relaxed atomic because the device and the timer thread may meet in it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace zendari {

constexpr uint32_t streamBufferBytes = 65536;
constexpr uint32_t segmentBytes = 1024;
constexpr int segmentCount = 64;
constexpr int segmentFrames = 256;
constexpr int streamFrameBytes = 4;
constexpr uint32_t streamBufferFrames = streamBufferBytes / streamFrameBytes;

struct StreamBuffer {
    std::array<std::atomic<uint32_t>, streamBufferFrames> frames{};
    std::atomic<uint32_t> playCursor{0};
    std::atomic<uint32_t> writeCursor{0};
    // False until the device has started; reading the cursors fails meanwhile.
    std::atomic<bool> cursorsValid{false};
};

// Timer thread: the two cursors, or false when they cannot be read.
bool ReadCursors(const StreamBuffer& buffer, uint32_t& play, uint32_t& write);

// Device thread: stores what it took (`bytes` from the write cursor) as the
// new cursor pair.
void AdvanceCursors(StreamBuffer& buffer, uint32_t bytesTaken);

// Timer thread: one segment of interleaved 16-bit frames into the buffer.
void StoreSegment(StreamBuffer& buffer, int segment, const int16_t* interleaved);

// Device thread: `frames` frames from the write cursor, interleaved.
void TakeFrames(const StreamBuffer& buffer, int16_t* interleaved, int frames);

// User-interface thread, device stopped: silence and cursors at 0, invalid.
void ClearStreamBuffer(StreamBuffer& buffer);

}  // namespace zendari
