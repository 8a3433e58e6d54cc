// WAV file writer: stereo RIFF WAVE files in 16-bit PCM or 32-bit float, laid
// out as RIFF, "fmt " (16 bytes for PCM, 18 for float), "fact" and "data". The
// RIFF size, the data size and the "fact" value (the number of sample values of
// both channels together) are written as 0 / 0xFFFFFFFF at creation and patched
// when the file is closed. Files stay below the 4 GiB RIFF limit. Failures come
// back as error text, never as exceptions. Not thread-safe: one thread per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace zendari {

enum class WaveSampleFormat : uint8_t { pcm16, float32 };

struct WaveStatus {
    std::string error;  // empty on success, otherwise one line
    bool Ok() const { return error.empty(); }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// An open WAV file. Destroying it without CloseWaveFile closes the file with
// the creation-time placeholder sizes; only CloseWaveFile finishes it.
struct WaveFile {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string path;
    WaveSampleFormat format = WaveSampleFormat::pcm16;
    int sampleRate = 0;
    uint32_t dataBytes = 0;  // data bytes the file has taken so far
};

// Bytes before the sample data, and the most frames one file can hold.
std::size_t WaveHeaderBytes(WaveSampleFormat format);
uint32_t WaveFrameBytes(WaveSampleFormat format);
uint64_t MaxWaveFrames(WaveSampleFormat format);

// Creates (or truncates) `path` and writes the header with placeholder sizes.
WaveStatus CreateWaveFile(WaveFile& wave, const std::string& path, int sampleRate,
                          WaveSampleFormat format);

// Append frames: interleaved left/right 16-bit values, or separate float
// channels. Each must match the file's format. A write that would take the
// file past the size limit writes nothing and fails.
WaveStatus WriteWaveFrames16(WaveFile& wave, const int16_t* interleaved, std::size_t frames);
WaveStatus WriteWaveFramesFloat(WaveFile& wave, const float* left, const float* right,
                                std::size_t frames);

// Patches the data size, the RIFF size and the "fact" value, then closes the
// file (in every case).
WaveStatus CloseWaveFile(WaveFile& wave);

}  // namespace zendari
