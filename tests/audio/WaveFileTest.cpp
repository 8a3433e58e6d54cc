// WAV file writer: header fields and samples read back byte by byte for both
// sample formats, the empty file, and the failures (cannot create, disk full,
// wrong format, size limit) reported as results.
#include <gtest/gtest.h>

#include <unistd.h>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "WaveFile.h"

namespace zendari {
namespace {

using test::Bytes;
using test::LoadBytes;
using test::TempPath;
using test::U16;
using test::U32;

std::string Id(const Bytes& b, std::size_t at) {
    return std::string(b.begin() + at, b.begin() + at + 4);
}

// The fields every file shares; `fmtSize` is 16 for PCM and 18 for float.
void ExpectHeader(const Bytes& b, uint32_t fmtSize, uint16_t tag, uint32_t rate,
                  uint16_t bitsPerSample, uint32_t dataBytes) {
    const uint16_t blockAlign = 2 * bitsPerSample / 8;
    const std::size_t fact = 20 + fmtSize;
    const std::size_t data = fact + 12;
    ASSERT_EQ(b.size(), data + 8 + dataBytes);
    EXPECT_EQ(Id(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Id(b, 8), "WAVE");
    EXPECT_EQ(Id(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), fmtSize);
    EXPECT_EQ(U16(b, 20), tag);
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), rate);
    EXPECT_EQ(U32(b, 28), rate * blockAlign);
    EXPECT_EQ(U16(b, 32), blockAlign);
    EXPECT_EQ(U16(b, 34), bitsPerSample);
    if (fmtSize == 18) {
        EXPECT_EQ(U16(b, 36), 0);  // no extra format bytes
    }
    EXPECT_EQ(Id(b, fact), "fact");
    EXPECT_EQ(U32(b, fact + 4), 4u);
    EXPECT_EQ(U32(b, fact + 8), dataBytes / (bitsPerSample / 8));  // sample values, both channels
    EXPECT_EQ(Id(b, data), "data");
    EXPECT_EQ(U32(b, data + 4), dataBytes);
}

TEST(WaveFile, Pcm16HeaderAndSamplesReadBack) {
    const std::string path = TempPath("pcm.wav");
    // More frames than one conversion piece, written in two calls.
    std::vector<int16_t> frames;
    for (int i = 0; i < 3000; ++i) {
        frames.push_back(int16_t(i * 37 - 40000));
        frames.push_back(int16_t(-i * 11));
    }
    frames[0] = -32768;
    frames[1] = 32767;
    WaveFile w;
    ASSERT_TRUE(CreateWaveFile(w, path, 48000, WaveSampleFormat::pcm16).Ok());
    ASSERT_TRUE(WriteWaveFrames16(w, frames.data(), 1234).Ok());
    ASSERT_TRUE(WriteWaveFrames16(w, frames.data() + 2 * 1234, 3000 - 1234).Ok());
    ASSERT_TRUE(CloseWaveFile(w).Ok());

    const Bytes b = LoadBytes(path);
    ExpectHeader(b, 16, 1, 48000, 16, 3000 * 4);
    ASSERT_EQ(WaveHeaderBytes(WaveSampleFormat::pcm16), 56u);
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(int16_t(U16(b, 56 + 2 * i)), frames[i]) << "value " << i;
    std::filesystem::remove(path);
}

TEST(WaveFile, Float32HeaderAndSamplesReadBack) {
    const std::string path = TempPath("float.wav");
    const float left[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.123456789f, 1e-40f, 3.5f};
    const float right[] = {0.5f, -0.25f, 1e-7f, -2.0f, 0.999f, -1e-40f, -3.5f};
    constexpr std::size_t n = std::size(left);
    WaveFile w;
    ASSERT_TRUE(CreateWaveFile(w, path, 22050, WaveSampleFormat::float32).Ok());
    ASSERT_TRUE(WriteWaveFramesFloat(w, left, right, n).Ok());
    ASSERT_TRUE(CloseWaveFile(w).Ok());

    const Bytes b = LoadBytes(path);
    ExpectHeader(b, 18, 3, 22050, 32, n * 8);
    ASSERT_EQ(WaveHeaderBytes(WaveSampleFormat::float32), 58u);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(U32(b, 58 + 8 * i), std::bit_cast<uint32_t>(left[i])) << i;
        EXPECT_EQ(U32(b, 62 + 8 * i), std::bit_cast<uint32_t>(right[i])) << i;
    }
    std::filesystem::remove(path);
}

TEST(WaveFile, EmptyFileIsValid) {
    // RIFF size 48 = the header after its first 8 bytes, data size 0, fact 0.
    const std::string path = TempPath("empty.wav");
    WaveFile w;
    ASSERT_TRUE(CreateWaveFile(w, path, 44100, WaveSampleFormat::pcm16).Ok());
    ASSERT_TRUE(CloseWaveFile(w).Ok());
    const Bytes b = LoadBytes(path);
    ExpectHeader(b, 16, 1, 44100, 16, 0);
    EXPECT_EQ(U32(b, 4), 48u);
    std::filesystem::remove(path);
}

TEST(WaveFile, FailuresAreReportedAsResults) {
    const int16_t pcm[4] = {1, 2, 3, 4};
    const float samples[2] = {0.5f, 0.25f};

    WaveFile missingFolder;
    const WaveStatus create =
        CreateWaveFile(missingFolder, "/nonexistent-folder/x.wav", 44100, WaveSampleFormat::pcm16);
    EXPECT_EQ(create.error, "cannot create /nonexistent-folder/x.wav: No such file or directory");
    EXPECT_FALSE(WriteWaveFrames16(missingFolder, pcm, 2).Ok());
    EXPECT_FALSE(CloseWaveFile(missingFolder).Ok());

    // Wrong sample format, the size limit, and writing after close.
    const std::string path = TempPath("errors.wav");
    WaveFile w;
    ASSERT_TRUE(CreateWaveFile(w, path, 44100, WaveSampleFormat::pcm16).Ok());
    EXPECT_FALSE(WriteWaveFramesFloat(w, samples, samples + 1, 1).Ok());
    w.dataBytes = static_cast<uint32_t>(MaxWaveFrames(WaveSampleFormat::pcm16) - 1) * 4;
    const WaveStatus full = WriteWaveFrames16(w, pcm, 2);
    EXPECT_NE(full.error.find("4 GiB"), std::string::npos) << full.error;
    ASSERT_TRUE(WriteWaveFrames16(w, pcm, 1).Ok());  // the last frame that fits
    // RIFF size = 48 + data must still fit in 32 bits.
    EXPECT_LE(uint64_t{w.dataBytes} + 48, uint64_t{0xFFFFFFFF});
    EXPECT_GT(uint64_t{w.dataBytes} + 48 + 4, uint64_t{0xFFFFFFFF});
    w.file.reset();
    EXPECT_FALSE(WriteWaveFrames16(w, pcm, 1).Ok());
    std::filesystem::remove(path);
}

TEST(WaveFile, DiskFullIsReported) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::vector<int16_t> frames(2 * 40000, 7);
    WaveFile big;
    ASSERT_TRUE(CreateWaveFile(big, "/dev/full", 44100, WaveSampleFormat::pcm16).Ok());
    const WaveStatus write = WriteWaveFrames16(big, frames.data(), 40000);  // past the buffer
    EXPECT_EQ(write.error, "cannot write /dev/full: No space left on device");
    EXPECT_FALSE(CloseWaveFile(big).Ok());

    WaveFile small;  // a small file fails only when the buffer is flushed at close
    ASSERT_TRUE(CreateWaveFile(small, "/dev/full", 44100, WaveSampleFormat::pcm16).Ok());
    ASSERT_TRUE(WriteWaveFrames16(small, frames.data(), 10).Ok());
    const WaveStatus close = CloseWaveFile(small);
    EXPECT_NE(close.error.find("No space left on device"), std::string::npos) << close.error;
    EXPECT_FALSE(small.file);
}

}  // namespace
}  // namespace zendari
