// The WAV recorder as the engine feeds it: a recording holds every rendered
// frame up to the stop, its header agrees with its length and a standard
// reader (libsndfile) opens it; the half-buffer hand-off writes each half
// once; a second take starts empty; the engine-silent time is left out; and a
// folder that cannot be written or a disk that fills is reported.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "FileSupport.h"
#include "RenderCycle.h"
#include "TestSupport.h"
#include "WaveRecorder.h"

namespace zendari {
namespace {

using test::FileSizeLimit;
using test::LoadBytes;
using test::TempPath;
using test::U16;
using test::U32;

// Frames with a running count in both channels, so any lost, doubled or
// reordered frame shows.
std::vector<int16_t> Counting(int first, int frames) {
    std::vector<int16_t> v(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        v[2 * i] = static_cast<int16_t>(first + i);
        v[2 * i + 1] = static_cast<int16_t>(-(first + i));
    }
    return v;
}

// Appends `frames` in 256-frame blocks, flushing after every block as the
// monitor thread would between callbacks.
void Feed(WaveRecorder& r, int& next, int frames) {
    for (int done = 0; done < frames; done += 256) {
        const int n = std::min(256, frames - done);
        AppendFrames(r, Counting(next, n).data(), n);
        next += n;
        EXPECT_EQ(FlushFullHalves(r), "");
    }
}

void ExpectConsistentHeader(const test::Bytes& b, uint32_t rate) {
    ASSERT_GE(b.size(), 56u);
    const uint32_t dataSize = U32(b, 52);
    EXPECT_EQ(b.size(), 56u + dataSize);
    EXPECT_EQ(U32(b, 4), 48u + dataSize) << "RIFF size";
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), rate);
    EXPECT_EQ(U32(b, 28), rate * 4);
    EXPECT_EQ(U16(b, 32), 4);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "fact");
    EXPECT_EQ(U32(b, 44), dataSize / 2) << "fact: sample values of both channels";
}

// Frames read back through libsndfile, as any standard reader would.
std::vector<int16_t> ReadWithLibsndfile(const std::string& path, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return {};
    std::vector<int16_t> v(static_cast<std::size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_short(f, v.data(), info.frames), info.frames);
    sf_close(f);
    return v;
}

TEST(WaveRecorder, ARecordingStoppedAfterOneSecondHoldsAllOfIt) {
    const std::string path = TempPath("second.wav");
    auto r = std::make_unique<WaveRecorder>();
    std::string error;
    ASSERT_TRUE(StartRecording(*r, path, 44100, error)) << error;
    EXPECT_TRUE(IsRecording(*r));
    int next = 0;
    Feed(*r, next, 44100 + 100);  // one second and a little, not a whole half
    EXPECT_EQ(StopRecording(*r), "");
    EXPECT_FALSE(IsRecording(*r));

    const test::Bytes bytes = LoadBytes(path);
    ExpectConsistentHeader(bytes, 44100);
    EXPECT_EQ(U32(bytes, 52), (44100u + 100) * 4) << "every appended frame, and nothing more";
    SF_INFO info;
    const std::vector<int16_t> frames = ReadWithLibsndfile(path, info);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    ASSERT_EQ(info.frames, 44200);
    EXPECT_EQ(frames, Counting(0, 44200));
    std::filesystem::remove(path);
}

TEST(WaveRecorder, StopWritesAFlaggedHalfBeforeThePartOfTheNextOne) {
    // The monitor has not run since the first half completed: at stop the
    // first half and then the started second half go to the file, in order.
    const std::string path = TempPath("late.wav");
    auto r = std::make_unique<WaveRecorder>();
    std::string error;
    ASSERT_TRUE(StartRecording(*r, path, 48000, error)) << error;
    AppendFrames(*r, Counting(0, 20000).data(), 20000);  // 40,000 values: past the first half
    EXPECT_TRUE(r->firstHalfReady.load());
    EXPECT_EQ(StopRecording(*r), "");
    SF_INFO info;
    EXPECT_EQ(ReadWithLibsndfile(path, info), Counting(0, 20000));
    ExpectConsistentHeader(LoadBytes(path), 48000);
    std::filesystem::remove(path);
}

TEST(WaveRecorder, EachHalfIsWrittenOnceHoweverOftenTheMonitorRuns) {
    const std::string path = TempPath("halves.wav");
    auto r = std::make_unique<WaveRecorder>();
    std::string error;
    ASSERT_TRUE(StartRecording(*r, path, 44100, error)) << error;
    int next = 0;
    for (int round = 0; round < 5; ++round) {
        AppendFrames(*r, Counting(next, 16384).data(), 16384);  // exactly one half
        next += 16384;
        for (int pass = 0; pass < 3; ++pass) FlushFullHalves(*r);
        EXPECT_EQ(r->totalBytes, uint32_t(65536 * (round + 1))) << "round " << round;
    }
    StopRecording(*r);
    SF_INFO info;
    EXPECT_EQ(ReadWithLibsndfile(path, info), Counting(0, next));
    std::filesystem::remove(path);
}

TEST(WaveRecorder, ASecondTakeStartsEmptyAndKeepsItsOwnRate) {
    const std::string first = TempPath("take1.wav"), second = TempPath("take2.wav");
    auto r = std::make_unique<WaveRecorder>();
    std::string error;
    ASSERT_TRUE(StartRecording(*r, first, 44100, error));
    AppendFrames(*r, Counting(0, 1000).data(), 1000);
    StopRecording(*r);
    ASSERT_TRUE(StartRecording(*r, second, 22050, error));
    AppendFrames(*r, Counting(5000, 300).data(), 300);
    StopRecording(*r);
    SF_INFO info;
    EXPECT_EQ(ReadWithLibsndfile(second, info), Counting(5000, 300));
    EXPECT_EQ(info.samplerate, 22050);
    ExpectConsistentHeader(LoadBytes(second), 22050);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST(WaveRecorder, TheEngineFeedsItExceptWhileSilent) {
    const std::string path = TempPath("engine.wav");
    auto synth = test::MakeSynth();
    auto r = std::make_unique<WaveRecorder>();
    ConnectRecorder(*r, synth->engine);
    std::string error;
    ASSERT_TRUE(StartRecording(*r, path, synth->engine.sampleRate, error));
    std::vector<int16_t> out(2 * 256);
    RenderInterleaved16(*synth, out.data(), 256);
    synth->engine.silent.store(1);
    RenderInterleaved16(*synth, out.data(), 256);
    std::vector<float> left(256), right(256);
    RenderFloat(*synth, left.data(), right.data(), 256);
    synth->engine.silent.store(0);
    RenderFloat(*synth, left.data(), right.data(), 256);
    StopRecording(*r);
    EXPECT_EQ(U32(LoadBytes(path), 52), 2u * 256 * 4) << "the two calls rendered while not silent";
    std::filesystem::remove(path);
}

TEST(WaveRecorder, AFolderThatCannotBeWrittenFailsWithAMessage) {
    auto r = std::make_unique<WaveRecorder>();
    std::string error;
    const std::string path = TempPath("no-such-folder") + "/take.wav";
    EXPECT_FALSE(StartRecording(*r, path, 44100, error));
    EXPECT_EQ(error, "cannot record to " + path + ": No such file or directory");
    EXPECT_FALSE(IsRecording(*r));
    EXPECT_FALSE(StartRecording(*r, std::string(600, 'a'), 44100, error));
    EXPECT_NE(error.find("511"), std::string::npos) << error;
}

// The file may grow to 100,000 bytes only.
TEST(WaveRecorder, ADiskThatFillsIsReportedAndTheFileStaysValid) {
    const std::string path = TempPath("full.wav");
    auto r = std::make_unique<WaveRecorder>();
    std::string error;
    std::string flushError;
    {
        const FileSizeLimit limit(100000);
        ASSERT_TRUE(StartRecording(*r, path, 44100, error)) << error;
        for (int half = 0; half < 4 && flushError.empty(); ++half) {
            AppendFrames(*r, Counting(half * 16384, 16384).data(), 16384);
            flushError = FlushFullHalves(*r);
        }
        AppendFrames(*r, Counting(65536, 16384).data(), 16384);
        EXPECT_EQ(FlushFullHalves(*r), "") << "reported once, and nothing more written";
        EXPECT_EQ(StopRecording(*r), flushError);
    }
    EXPECT_EQ(flushError, "cannot write " + path + ": File too large");
    const test::Bytes bytes = LoadBytes(path);
    ExpectConsistentHeader(bytes, 44100);
    const uint32_t frames = U32(bytes, 52) / 4;
    EXPECT_GE(frames, 16384u) << "the first half fitted";
    EXPECT_LT(frames, 32768u) << "the second did not";
    SF_INFO info;
    EXPECT_EQ(ReadWithLibsndfile(path, info), Counting(0, static_cast<int>(frames)));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace zendari
