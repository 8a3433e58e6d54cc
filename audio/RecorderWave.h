// The recorder's WAV file writer (`wave`): a 16-bit PCM stereo RIFF WAVE file
// written in the recorder's order: "RIFF" (size 0), "WAVE", a 16-byte "fmt "
// chunk, a "fact" chunk holding 0xFFFFFFFF, and a "data" chunk (size 0) whose
// bytes follow; closing patches the data size, then the RIFF size, then the
// "fact" value. Writes go straight to the file descriptor, so the byte count
// a write reports is what the file took. Functions return 0 or an errno code.
// One thread at a time per file (the recorder serialises them).
#pragma once

#include <cstdint>

namespace zendari::wave {

// The PCM format record, in the order of its 16 bytes in the file.
struct PcmFormat {
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t samplesPerSecond = 44100;
    uint32_t averageBytesPerSecond = 44100 * 4;
    uint16_t blockAlign = 4;
    uint16_t bitsPerSample = 16;
};

constexpr uint32_t headerBytes = 56;  // everything before the first data byte

struct WaveOutput {
    int fd = -1;
    uint32_t dataBytes = 0;  // data bytes the file has taken
};

int CreateWaveFile(WaveOutput& out, const char* path, const PcmFormat& format);
int BeginDataChunk(WaveOutput& out);

// Returns the number of bytes taken; stops at the first error, whose code goes
// to `error` (0 when all were taken).
uint32_t WriteDataBytes(WaveOutput& out, const uint8_t* bytes, uint32_t count, int& error);

// Cuts the data to `dataBytes` (whole frames), patches the sizes and the
// "fact" value, and closes the file in every case.
int CloseWaveFile(WaveOutput& out, uint32_t dataBytes, uint32_t sampleCount);

}  // namespace zendari::wave
