// The stream path's fill pass against a simulated cursor device (the test
// sets the play and write cursors as a device would), and the timer
// callback's load monitor: which segments a pass renders, the measured
// latency, the wrap with a large write-ahead, and the voice limit under load.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LoadMonitor.h"
#include "StreamFill.h"
#include "StreamOutput.h"

namespace zendari {
namespace {

// A simulated device plus a renderer that fills each segment with its number,
// so the test sees which segments were rendered and that they reached the buffer.
struct FillRig {
    std::unique_ptr<StreamBuffer> buffer = std::make_unique<StreamBuffer>();
    std::unique_ptr<StreamFillState> state = std::make_unique<StreamFillState>();
    std::vector<int> rendered;

    FillRig() { state->bufferExists.store(true); }

    void SetWriteAheadFrames(uint32_t frames) { state->writeAheadBytes.store(frames * 4); }

    void Cursors(uint32_t play, uint32_t write) {
        buffer->playCursor.store(play);
        buffer->writeCursor.store(write);
        buffer->cursorsValid.store(true);
    }

    static void Render(void* context, int16_t* frames, int frameCount) {
        auto& rig = *static_cast<FillRig*>(context);
        const int segment = rig.state->lastWrittenSegment;
        rig.rendered.push_back(segment);
        for (int i = 0; i < 2 * frameCount; ++i) frames[i] = static_cast<int16_t>(segment + 1);
    }

    std::vector<int> Pass() {
        rendered.clear();
        RunFillPass(*state, *buffer, SegmentRenderer{Render, this});
        return rendered;
    }

    int16_t SampleOfSegment(int segment) const {
        return static_cast<int16_t>(buffer->frames[segment * segmentFrames].load() & 0xFFFF);
    }
};

using Segments = std::vector<int>;

TEST(FillPass, FirstPassRendersFourSegmentsFromTheCursorSegment) {
    FillRig rig;              // write-ahead: the default 8 frames = 32 bytes
    rig.Cursors(3000, 5000);  // cursor segment (5000 + 32) >> 10 = 4
    EXPECT_EQ(rig.Pass(), (Segments{4, 5, 6, 7}));
    for (int s : {4, 5, 6, 7}) EXPECT_EQ(rig.SampleOfSegment(s), s + 1) << "segment " << s;
    EXPECT_EQ(rig.SampleOfSegment(8), 0);
    EXPECT_EQ(rig.state->measuredLatency.load(), 4u * 1024 - 3000);
}

// Each row moves the device from the state after a first pass at cursor
// segment 4 (segments 4..7 written).
struct MoveCase {
    const char* what;
    uint32_t write;
    Segments expected;
};

TEST(FillPass, RendersWhatTheCursorMovementCalls) {
    const MoveCase cases[] = {
        {"no move", 5000, {}},
        {"one segment", 5000 + 1024, {8}},
        {"two segments", 5000 + 2048, {8, 9}},
        {"overtake by 10 segments", 5000 + 10 * 1024, {14, 15}},
        {"overtake by 30 segments", 5000 + 30 * 1024, {34, 35}},
        {"34 segments: the last overtake", 5000 + 34 * 1024, {38, 39}},
        {"35 segments: the first move that renders nothing", 5000 + 35 * 1024, {}},
        {"40 segments: nothing until the cursor comes round", 5000 + 40 * 1024, {}},
    };
    for (const MoveCase& c : cases) {
        FillRig rig;
        rig.Cursors(3000, 5000);
        rig.Pass();
        rig.Cursors(4000, c.write);
        EXPECT_EQ(rig.Pass(), c.expected) << c.what;
    }
}

TEST(FillPass, AfterAJumpItWaitsUntilTheCursorIsTwoSegmentsBelowTheLastWritten) {
    FillRig rig;
    rig.Cursors(3000, 5000);
    rig.Pass();                         // 4..7 written
    uint32_t write = 5000 + 40 * 1024;  // cursor segment 44
    int passesWithoutRendering = 0;
    for (; passesWithoutRendering < 64; ++passesWithoutRendering) {
        rig.Cursors(0, write % streamBufferBytes);
        if (!rig.Pass().empty()) break;
        write += 1024;
    }
    // Segments 44..63 and 0..4 pass by silently; at cursor segment 5 (two
    // below segment 7) the pass renders segment 8 again.
    EXPECT_EQ(passesWithoutRendering, 25);
    EXPECT_EQ(rig.rendered, Segments{8});
}

TEST(FillPass, LargeWriteAheadFillsOnAcrossTheEndOfTheBuffer) {
    FillRig rig;
    rig.SetWriteAheadFrames(1024);  // 4,096 bytes: the cursor segment runs past 63
    uint32_t write = 60000;
    rig.Cursors(0, write);
    const Segments first = rig.Pass();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.front(), ((60000 + 4096) >> 10) % 64);
    int last = first.back();
    // Two full cycles of the buffer, one segment per pass: every pass renders
    // the next segment, three past the cursor segment.
    for (int pass = 0; pass < 128; ++pass) {
        write = (write + 1024) % streamBufferBytes;
        rig.Cursors(0, write);
        const Segments got = rig.Pass();
        ASSERT_EQ(got, Segments{(last + 1) % 64}) << "pass " << pass << ", write cursor " << write;
        EXPECT_EQ(got.front(), (static_cast<int>((write + 4096) >> 10) + 3) % 64);
        last = got.front();
    }
}

TEST(FillPass, PlayCursorAtTheFirstFilledSegmentMeasuresAWholeBuffer) {
    FillRig rig;
    rig.Cursors(4096, 5000);  // first filled segment 4 starts at byte 4,096
    rig.Pass();
    EXPECT_EQ(rig.state->measuredLatency.load(), 65536u);
    EXPECT_NEAR(LatencyMs(65536, 44100), 371.5, 0.05);
}

TEST(FillPass, NothingHappensWithoutABufferOrReadableCursors) {
    FillRig rig;
    EXPECT_TRUE(rig.Pass().empty()) << "cursors not readable yet";
    rig.Cursors(0, 5000);
    rig.state->bufferExists.store(false);
    EXPECT_TRUE(rig.Pass().empty()) << "no stream buffer";
}

TEST(LoadMonitor, ReportsTheMillisecondsInsideTheLast100Callbacks) {
    LoadMonitor m;
    std::atomic<int32_t> reported{0}, voices{64};
    for (int call = 0; call < 100; ++call) {
        ASSERT_TRUE(BeginTimerCallback(m, reported));
        EndTimerCallback(m, 3, 11, voices);
    }
    EXPECT_EQ(reported.load(), 0) << "reported only when the 101st call begins";
    ASSERT_TRUE(BeginTimerCallback(m, reported));
    EXPECT_EQ(reported.load(), 300);
    EXPECT_EQ(voices.load(), 64) << "3 ms of an 11 ms period is no overload";
}

TEST(LoadMonitor, AnOverloadedWindowLowersTheVoiceLimitThenLongCallsDoToo) {
    LoadMonitor m;
    std::atomic<int32_t> reported{0}, voices{64};
    auto call = [&](int ms) {
        BeginTimerCallback(m, reported);
        EndTimerCallback(m, ms, 11, voices);
    };
    // Calls of 12 ms with an 11 ms period: the window passes 50 x 11 = 550 ms
    // at its 46th call (552 ms).
    for (int n = 1; n <= 45; ++n) call(12);
    EXPECT_EQ(voices.load(), 64);
    call(12);
    EXPECT_EQ(voices.load(), 63);
    // Overloaded: a call of more than two periods costs one more voice.
    call(22);
    EXPECT_EQ(voices.load(), 63) << "22 ms is not more than two periods";
    call(23);
    EXPECT_EQ(voices.load(), 62);
    // The overload flag clears at the window boundary (call 51).
    call(1);
    call(1);
    call(23);
    EXPECT_EQ(voices.load(), 62);
}

TEST(LoadMonitor, TheVoiceLimitNeverGoesBelowOne) {
    LoadMonitor m;
    std::atomic<int32_t> reported{0}, voices{64};
    for (int call = 0; call < 10000; ++call) {
        BeginTimerCallback(m, reported);
        EndTimerCallback(m, 200, 10, voices);
    }
    EXPECT_EQ(voices.load(), 1);
}

TEST(LoadMonitor, ACallbackThatStartsWhileOneRunsIsDropped) {
    LoadMonitor m;
    std::atomic<int32_t> reported{0}, voices{64};
    ASSERT_TRUE(BeginTimerCallback(m, reported));
    EXPECT_FALSE(BeginTimerCallback(m, reported));
    EXPECT_EQ(m.callCounter, 1);
    EndTimerCallback(m, 1, 11, voices);
    EXPECT_TRUE(BeginTimerCallback(m, reported));
}

TEST(SoundDeviceList, KeepsOneHundredCutDescriptionsAndFindsTheSelectedOne) {
    std::vector<SoundDeviceInfo> reported;
    for (unsigned i = 0; i < 120; ++i) reported.push_back({"device " + std::to_string(i), 0, i});
    reported[7].description = std::string(70, 'x');
    SoundDeviceList list;
    list.selectedName = std::string(63, 'x');  // the cut description
    FillSoundDeviceList(list, reported);
    EXPECT_EQ(list.entries.size(), 100u);
    EXPECT_EQ(list.entries[7].description.size(), 63u);
    EXPECT_EQ(list.selectedIndex, 7u);

    list.selectedName = "device 110";  // beyond the hundred kept: not found
    FillSoundDeviceList(list, reported);
    EXPECT_EQ(list.selectedIndex, 0u) << "the default device";
    list.selectedName = "no such device";
    FillSoundDeviceList(list, reported);
    EXPECT_EQ(list.selectedIndex, 0u);
}

}  // namespace
}  // namespace zendari
