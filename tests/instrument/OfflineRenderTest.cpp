// Offline rendering: byte-identical files from identical input, the frame
// count and file layout, every event reaching the queue's consumer at the tick
// its time stamp gives, dense passages delayed rather than dropped, and the
// checks made before any file is written.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "MidiFileReader.h"
#include "OfflineRender.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using test::Bytes;
using test::LoadBytes;
using test::TempPath;
using test::U16;
using test::U32;

uint32_t Consumed(const Synth& s) {
    return s.control.queue.mainIndex.load();
}
uint32_t Written(const Synth& s) {
    return s.control.queue.writeIndex.load();
}

TEST(OfflineRender, SameInputGivesIdenticalFilesOfTheRightLength) {
    const MidiReadResult midi =
        ReadMidiFile(test::TestDataDir() + "/midi/nfroidure_MIDIOkFormat0.mid");
    ASSERT_TRUE(midi.Ok()) << midi.error;
    struct Case {
        WaveSampleFormat format;
        int rate;
        std::size_t frameBytes;
    };
    const Case cases[] = {{WaveSampleFormat::pcm16, 44100, 4},
                          {WaveSampleFormat::float32, 32000, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        OfflineRenderOptions o;
        o.sampleRate = c.rate;
        o.format = c.format;
        o.tailSeconds = 0.5;
        uint64_t lastDone = 0, progressTotal = 0;
        int progressCalls = 0;
        o.progress = [&](uint64_t done, uint64_t total) {
            EXPECT_GT(done, lastDone);
            lastDone = done;
            progressTotal = total;
            ++progressCalls;
        };
        Bytes files[2];
        for (Bytes& file : files) {
            auto synth = test::MakeSynth();
            const std::string path = TempPath("same.wav");
            const OfflineRenderResult r = RenderOfflineToFile(*synth, midi.file.events, o, path);
            ASSERT_TRUE(r.Ok()) << r.error;
            // The last event is at 2.0 s; 2.5 s in all.
            const uint64_t frames = static_cast<uint64_t>(std::ceil(2.5 * c.rate));
            EXPECT_EQ(r.frames, frames);
            EXPECT_EQ(r.eventsPushed, midi.file.events.size());
            EXPECT_EQ(r.eventsDelayed + r.eventsNotPlayed, 0u);
            // Every block rendered ran one control tick and every event was consumed.
            EXPECT_EQ(synth->engine.tickCounter.load(), (frames + 31) / 32);
            EXPECT_EQ(Written(*synth), midi.file.events.size());
            EXPECT_EQ(Consumed(*synth), Written(*synth));
            EXPECT_EQ(synth->engine.sampleRate, c.rate);
            file = LoadBytes(path);
            std::filesystem::remove(path);
            EXPECT_EQ(file.size(), WaveHeaderBytes(c.format) + frames * c.frameBytes);
            EXPECT_EQ(U32(file, 24), uint32_t(c.rate));
            EXPECT_EQ(lastDone, frames);
            EXPECT_EQ(progressTotal, frames);
            EXPECT_EQ(progressCalls, int((frames + 255) / 256));
            lastDone = 0;
            progressCalls = 0;
        }
        EXPECT_EQ(files[0], files[1]);
    }
}

// Events every 7 ms (all positions within a segment) keep their spacing in
// the due ticks of the queue: each is pushed early enough that neither a late
// re-anchoring nor the look-ahead's two-tick minimum moves it.
TEST(OfflineRender, EventsAreDueAtTheTickOfTheirTime) {
    std::vector<MidiEvent> events;
    for (int i = 0; i < 100; ++i) events.push_back({7.0 * i, 0xB0u | uint32_t(i) << 16 | 1u << 8});
    auto synth = test::MakeSynth();
    const std::string path = TempPath("timing.wav");
    OfflineRenderOptions o;
    o.seconds = 1.0;
    const OfflineRenderResult r = RenderOfflineToFile(*synth, events, o, path);
    std::filesystem::remove(path);
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_EQ(r.eventsPushed, events.size());
    EXPECT_EQ(Consumed(*synth), 100u);
    const TimedEventQueue& q = synth->control.queue;
    const double msPerTick = 32000.0 / 44100.0;
    for (std::size_t i = 2; i < events.size(); ++i) {
        const double ticks = (events[i].timeMs - events[1].timeMs) / msPerTick;
        EXPECT_NEAR(q.dueTicks[i] - q.dueTicks[1], ticks, 1.0) << "event " << i;
    }
    // The first event (pushed at tick 0) is executed two ticks after the
    // look-ahead first sees it: tick 3.
    EXPECT_EQ(q.dueTicks[0], 3);
}

TEST(OfflineRender, DensePassageIsDelayedNotDropped) {
    // 7,000 controller messages at one instant: more than the queue takes
    // besides its room for releases.
    constexpr std::size_t dense = 7000;
    static_assert(dense > queueEntries - queueReleaseRoom);
    std::vector<MidiEvent> events(dense, MidiEvent{10.0, 0x0001B0});
    events.push_back({500.0, 0x004090});
    auto synth = test::MakeSynth();
    const std::string path = TempPath("dense.wav");
    OfflineRenderOptions o;
    o.seconds = 1.0;
    const OfflineRenderResult r = RenderOfflineToFile(*synth, events, o, path);
    std::filesystem::remove(path);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.eventsPushed, dense + 1);
    EXPECT_GE(r.eventsDelayed, 1u);
    EXPECT_EQ(Written(*synth), (dense + 1) % queueEntries);
    EXPECT_EQ(Consumed(*synth), Written(*synth));
    EXPECT_EQ(DroppedEvents(synth->control.queue), 0u);
}

TEST(OfflineRender, FixedLengthCutsLaterEvents) {
    const std::vector<MidiEvent> events = {{0.0, 0x403C90}, {499.0, 0x003C90}, {600.0, 0x403E90}};
    auto synth = test::MakeSynth();
    const std::string path = TempPath("fixed.wav");
    OfflineRenderOptions o;
    o.sampleRate = 22050;
    o.seconds = 0.5;
    const OfflineRenderResult r = RenderOfflineToFile(*synth, events, o, path);
    const Bytes file = LoadBytes(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.frames, 11025u);  // not a multiple of the segment or the block
    EXPECT_EQ(file.size(), 56u + 11025u * 4);
    EXPECT_EQ(r.eventsPushed, 2u);
    EXPECT_EQ(r.eventsNotPlayed, 1u);
}

TEST(OfflineRender, InvalidRequestsFailBeforeAnyFileIsWritten) {
    struct Case {
        const char* what;
        std::vector<MidiEvent> events;
        int rate;
        std::optional<double> seconds;
        double tail;
        const char* error;
    };
    const Case cases[] = {
        {"rate", {}, 96000, 1.0, 0.0, "unsupported sample rate 96000 Hz"},
        {"negative length", {}, 44100, -1.0, 0.0, "invalid render length -1 s"},
        {"infinite tail", {}, 44100, std::nullopt, INFINITY, "invalid tail length"},
        {"event time", {{0.0, 0x90}, {NAN, 0x80}}, 44100, 1.0, 0.0, "event 2 has an invalid time"},
        {"negative time", {{-5.0, 0x90}}, 44100, 1.0, 0.0, "event 1 has an invalid time"},
        {"too long", {{3.6e7, 0x90}}, 48000, std::nullopt, 1.0, "exceeds the 4 GiB WAV file limit"},
    };
    for (const Case& c : cases) {
        auto synth = test::MakeSynth();
        const std::string path = TempPath("invalid.wav");
        OfflineRenderOptions o;
        o.sampleRate = c.rate;
        o.seconds = c.seconds;
        o.tailSeconds = c.tail;
        const OfflineRenderResult r = RenderOfflineToFile(*synth, c.events, o, path);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // An output that cannot be created, and a file opened for another format.
    auto synth = test::MakeSynth();
    OfflineRenderOptions o;
    o.seconds = 0.1;
    EXPECT_NE(RenderOfflineToFile(*synth, {}, o, "/nonexistent-folder/out.wav")
                  .error.find("cannot create"),
              std::string::npos);
    const std::string path = TempPath("mismatch.wav");
    WaveFile wave;
    ASSERT_TRUE(CreateWaveFile(wave, path, 44100, WaveSampleFormat::float32).Ok());
    EXPECT_FALSE(RenderOffline(*synth, {}, o, wave).Ok());
    EXPECT_TRUE(CloseWaveFile(wave).Ok());
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace zendari
