// The rate adapter allocates nothing on the audio thread, the sample rate
// converter's processing included (counted down to malloc where the build
// allows): calls of random sizes at 96 kHz and at an odd rate while notes
// and controllers arrive.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "ExamplePatches.h"
#include "Instrument.h"
#include "RateAdapter.h"
#include "TestSupport.h"

namespace zendari {
namespace {

TEST(RateAdapterAudioPath, CallsOfAnySizeAllocateNothing) {
    constexpr int maxFrames = 4096;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(1, maxFrames);
    std::vector<float> left(maxFrames), right(maxFrames);
    for (int rate : {96000, 50000}) {
        SCOPED_TRACE(rate);
        Instrument in = CreateInstrument(EngineRateFor(rate), 0, &test::SharedTables());
        FullChain(*in.data, 0);
        Synth& s = *in.synth;
        RateAdapter adapter;
        std::string error;
        ASSERT_TRUE(SetUpRateAdapter(adapter, rate, maxFrames, error)) << error;
        ASSERT_TRUE(RateAdapterConverts(adapter));
        test::ResetCountedAllocations();
        for (int call = 0; call < 200; ++call) {
            const uint32_t ms = uint32_t(OutsideFrameMs(adapter, 0));
            const uint32_t key = uint32_t(48 + call % 24);
            PushEvent(s.control.queue, s.engine.tickCounter.load(), 0x90 | key << 8 | 100 << 16,
                      ms);
            PushEvent(s.control.queue, s.engine.tickCounter.load(),
                      0xB0 | 1 << 8 | uint32_t(call % 128) << 16, ms);
            if (call % 3 == 2)
                PushEvent(s.control.queue, s.engine.tickCounter.load(), 0x80 | key << 8, ms);
            test::AudioScope scope;
            RenderAdapted(adapter, s, left.data(), right.data(), size(random));
        }
        EXPECT_EQ(test::CountedAllocations(), 0u);
        EXPECT_GT(test::Peak(left), 0.001) << "the session sounds";
    }
}

}  // namespace
}  // namespace zendari
