// The render entry points: whole blocks only, the silent path keeping the
// tick counter in real time, and the hand-off of the 16-bit output.
#include <gtest/gtest.h>

#include <vector>

#include "RenderCycle.h"
#include "TestSupport.h"

namespace zendari {
namespace {

// Each test hooks a spy in as the engine's recorder, renders through one of the entry points, then
// checks the output buffers, the tick counter and what reached the spy. The hook pairs a plain
// function with a context pointer, which is why Append is static and casts the context back. The
// spy must outlive the render calls, since the hook holds its bare address.
struct RecorderSpy {
    int calls = 0;
    int frames = 0;
    std::vector<int16_t> data;
    static void Append(void* context, const int16_t* frames, int count) {
        auto* spy = static_cast<RecorderSpy*>(context);
        ++spy->calls;
        spy->frames += count;
        // The count is in stereo frames, so the interleaved data holds twice as many samples.
        spy->data.insert(spy->data.end(), frames, frames + 2 * count);
    }
};

void Attach(Synth& s, RecorderSpy& spy) { s.engine.recorder = RecorderHook{RecorderSpy::Append, &spy}; }

TEST(RenderCycle, ARemainderBelow32FramesIsNeitherRenderedNorTouched) {
    auto s = test::MakeSynth();
    RecorderSpy spy;
    Attach(*s, spy);
    // 48 frames make one block of 32 plus 16 left over; the fill value shows that samples 64 to 95
    // were never written.
    std::vector<int16_t> out(2 * 48, int16_t{0x7777});
    RenderInterleaved16(*s, out.data(), 48);
    EXPECT_EQ(s->engine.tickCounter.load(), 1u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], 0) << i;
    for (int i = 64; i < 96; ++i) EXPECT_EQ(out[i], 0x7777) << i;
    EXPECT_EQ(spy.frames, 32);
}

TEST(RenderCycle, SilentFlagWritesZerosAdvancesTicksAndPassesNothingOn) {
    auto s = test::MakeSynth();
    RecorderSpy spy;
    Attach(*s, spy);
    SetSilent(s->engine, true);
    std::vector<int16_t> out(640, int16_t{0x1234});
    RenderInterleaved16(*s, out.data(), 320);
    for (int16_t v : out) ASSERT_EQ(v, 0);
    // 320 frames / 32 = 10 ticks; the counter runs on through the later calls to 20 and 30.
    EXPECT_EQ(s->engine.tickCounter.load(), 10u);
    std::vector<float> left(320, 1.0f), right(320, 1.0f);
    RenderFloat(*s, left.data(), right.data(), 320);
    for (int i = 0; i < 320; ++i) ASSERT_TRUE(left[i] == 0.0f && right[i] == 0.0f) << i;
    EXPECT_EQ(s->engine.tickCounter.load(), 20u);
    EXPECT_EQ(spy.calls, 0);

    SetSilent(s->engine, false);
    RenderInterleaved16(*s, out.data(), 320);
    EXPECT_EQ(s->engine.tickCounter.load(), 30u);
    EXPECT_EQ(spy.frames, 320);
}

TEST(RenderCycle, FloatRenderHandsTheSixteenBitFramesToTheRecorderInPieces) {
    auto s = test::MakeSynth();
    RecorderSpy spy;
    Attach(*s, spy);
    // Two full scratch buffers and a shorter last piece of 64 frames give the three calls.
    const int frames = floatScratchFrames * 2 + 64;
    std::vector<float> left(frames), right(frames);
    RenderFloat(*s, left.data(), right.data(), frames);
    EXPECT_EQ(spy.frames, frames);
    EXPECT_EQ(spy.calls, 3);
    EXPECT_EQ(s->engine.tickCounter.load(), uint32_t(frames / 32));
}

}  // namespace
}  // namespace zendari
