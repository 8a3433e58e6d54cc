// The callback path's buffer processing: the 32-frame carry (the 100-frame
// example, buffers shorter than the carry), output identical to one straight
// render whatever the buffer size, the silent and running flags, the busy
// flag's "ASIO Overrun", and the load figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "CallbackPath.h"
#include "ExamplePatches.h"
#include "Instrument.h"
#include "RenderCycle.h"
#include "SampleConversion.h"
#include "TestSupport.h"

namespace zendari {
namespace {

uint32_t Message(int status, int d1, int d2) {
    return uint32_t(status | d1 << 8 | d2 << 16);
}

// An instrument playing a sawtooth chord, its engine marked running.
Instrument SoundingInstrument() {
    Instrument in = CreateInstrument(44100, 0, &test::SharedTables());
    SawThroughLowpass(*in.data, 0);
    Synth& s = *in.synth;
    for (int key : {48, 55, 64}) PushEvent(s.control.queue, 0, Message(0x90, key, 100), 0);
    s.engine.running.store(1);
    return in;
}

struct PathRig {
    Instrument instrument = SoundingInstrument();
    std::unique_ptr<DebugTrace> trace = std::make_unique<DebugTrace>();
    std::atomic<int32_t> reportedLoad{0};
    std::unique_ptr<CallbackPath> path = std::make_unique<CallbackPath>();

    PathRig() {
        path->synth = instrument.synth.get();
        path->trace = trace.get();
        path->reportedLoad = &reportedLoad;
    }

    // One buffer switch of `frames` float frames; appends them to the output.
    void Switch(int frames, std::vector<float>& left, std::vector<float>& right) {
        std::vector<float> l(frames), r(frames);
        ProcessAsioBuffers(*path, reinterpret_cast<uint8_t*>(l.data()),
                           reinterpret_cast<uint8_t*>(r.data()), frames, ASIOSTFloat32LSB);
        left.insert(left.end(), l.begin(), l.end());
        right.insert(right.end(), r.begin(), r.end());
    }

    uint32_t Ticks() const { return instrument.synth->engine.tickCounter.load(); }
};

// The same instrument rendered in one call.
std::vector<float> StraightRender(int frames, std::vector<float>* rightOut = nullptr) {
    Instrument in = SoundingInstrument();
    std::vector<float> left(frames), right(frames);
    RenderFloat(*in.synth, left.data(), right.data(), frames);
    if (rightOut) *rightOut = right;
    return left;
}

TEST(CallbackPath, TheHundredFrameExampleCarriesAndRendersWholeBlocks) {
    PathRig rig;
    std::vector<float> left, right;
    struct Step {
        int carried, rendered, pending;
    };
    // carried + rendered - pending = 100 in every switch; rendered is whole blocks.
    const Step steps[] = {{0, 128, 28}, {28, 96, 24}, {24, 96, 20}, {20, 96, 16}, {16, 96, 12},
                          {12, 96, 8},  {8, 96, 4},   {4, 96, 0},   {0, 128, 28}};
    for (const Step& s : steps) {
        const uint32_t ticks = rig.Ticks();
        rig.Switch(100, left, right);
        EXPECT_EQ(rig.path->adapter.aligner.carriedFrames, s.carried);
        EXPECT_EQ(rig.Ticks() - ticks, uint32_t(s.rendered / blockFrames));
        EXPECT_EQ(rig.path->adapter.aligner.pendingFrames, s.pending);
    }
}

TEST(CallbackPath, AnyBufferSizeGivesTheStraightRenderFrameForFrame) {
    constexpr int total = 2048;
    std::vector<float> refRight;
    const std::vector<float> refLeft = StraightRender(total, &refRight);
    ASSERT_GT(test::Rms(refLeft), 0.01)
        << "the reference must sound for the comparison to mean anything";
    for (int frames : {256, 100, 64, 33, 10, 1}) {
        PathRig rig;
        std::vector<float> left, right;
        while (static_cast<int>(left.size()) + frames <= total) rig.Switch(frames, left, right);
        ASSERT_FALSE(left.empty());
        EXPECT_TRUE(std::equal(left.begin(), left.end(), refLeft.begin()))
            << frames << "-frame buffers, left";
        EXPECT_TRUE(std::equal(right.begin(), right.end(), refRight.begin()))
            << frames << "-frame buffers, right";
        EXPECT_LT(rig.path->adapter.aligner.pendingFrames, blockFrames);
    }
}

TEST(CallbackPath, SilentEngineWritesZerosAndLeavesTheCarryAlone) {
    PathRig rig;
    std::vector<float> left, right;
    rig.Switch(100, left, right);  // carries 28
    rig.instrument.synth->engine.silent.store(1);
    const uint32_t ticks = rig.Ticks();
    for (int type : {ASIOSTInt16LSB, ASIOSTInt24MSB, ASIOSTFloat64LSB, ASIOSTInt32LSB20}) {
        std::vector<uint8_t> l(1000, 0xAB), r(1000, 0xAB);
        ProcessAsioBuffers(*rig.path, l.data(), r.data(), 100, type);
        const std::size_t bytes = 100u * AsioSampleBytes(type);
        EXPECT_TRUE(std::all_of(l.begin(), l.begin() + bytes, [](uint8_t b) { return b == 0; }))
            << type;
        EXPECT_TRUE(std::all_of(r.begin(), r.begin() + bytes, [](uint8_t b) { return b == 0; }))
            << type;
        EXPECT_EQ(l[bytes], 0xAB) << "type " << type << " wrote past its samples";
    }
    EXPECT_EQ(rig.Ticks(), ticks) << "nothing rendered";
    EXPECT_EQ(rig.path->adapter.aligner.pendingFrames, 28);
}

TEST(CallbackPath, LeavesTheBuffersAloneWhileNotRunningOrStillBusy) {
    PathRig rig;
    SetTraceEnabled(*rig.trace, true);
    std::vector<uint8_t> l(400, 0xAB), r(400, 0xAB);
    rig.instrument.synth->engine.running.store(0);
    ProcessAsioBuffers(*rig.path, l.data(), r.data(), 100, ASIOSTFloat32LSB);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](uint8_t b) { return b == 0xAB; }));

    rig.instrument.synth->engine.running.store(1);
    rig.path->load.busy.store(1);  // a previous switch still running
    ProcessAsioBuffers(*rig.path, l.data(), r.data(), 100, ASIOSTFloat32LSB);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](uint8_t b) { return b == 0xAB; }));
    EXPECT_EQ(rig.Ticks(), 0u);
    EXPECT_EQ(TraceEntryText(*rig.trace, 0), "ASIO Overrun");
}

TEST(CallbackPath, BackToBackBuffersReportNearlyTheWholePeriodAsLoad) {
    PathRig rig;
    std::vector<float> left, right;
    for (int n = 0; n < 100; ++n) rig.Switch(256, left, right);
    EXPECT_EQ(rig.reportedLoad.load(), 0)
        << "the first switch has no previous one to measure against";
    rig.Switch(256, left, right);
    // Switches back to back spend nearly all of each cycle inside, so the
    // smoothed load approaches 1 - 0.95^100 of full; the figure is
    // 100 x load x the 11 ms period.
    const int reported = rig.reportedLoad.load();
    EXPECT_GT(reported, 400);
    EXPECT_LE(reported, 1100);
}

}  // namespace
}  // namespace zendari
