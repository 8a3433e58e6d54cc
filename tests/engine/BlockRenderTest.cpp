// The block render around the voices: the subsampling interpolation, the
// carried frame, and parts without voices.
#include <gtest/gtest.h>

#include "BlockRender.h"
#include "SlotIds.h"
#include "TestSupport.h"

namespace zendari {
namespace {

TEST(BlockRender, StepFourFramesLieOnTheLineFromThePreviousBlock) {
    PartBus bus{};
    bus[blockFrames] = {1.0f, -1.0f};  // carried frame 31 of the previous block
    for (int k = 0; k < 8; ++k) bus[4 * k + 3] = {float(5 * k + 5), float(-2 * k - 2)};
    InterpolateBus(bus, 4);
    // Frames 0, 1, 2 at a quarter, half and three quarters from 1 to 5.
    EXPECT_FLOAT_EQ(bus[0].left, 2.0f);
    EXPECT_FLOAT_EQ(bus[1].left, 3.0f);
    EXPECT_FLOAT_EQ(bus[2].left, 4.0f);
    EXPECT_FLOAT_EQ(bus[1].right, -1.5f);
    // Frames 4, 5, 6 between frame 3 (5) and frame 7 (10).
    EXPECT_FLOAT_EQ(bus[4].left, 6.25f);
    EXPECT_FLOAT_EQ(bus[6].left, 8.75f);
}

TEST(BlockRender, StepTwoFramesAreTheMeanOfTheirNeighbours) {
    PartBus bus{};
    bus[blockFrames] = {2.0f, 0.0f};
    for (int k = 0; k < 16; ++k) bus[2 * k + 1] = {float(k), float(k * k)};
    InterpolateBus(bus, 2);
    EXPECT_FLOAT_EQ(bus[0].left, 1.0f);  // (2 + 0) / 2
    EXPECT_FLOAT_EQ(bus[6].left, 2.5f);
    EXPECT_FLOAT_EQ(bus[6].right, 6.5f);
    // The mean itself, (a + b) / 2, which for 0.1 and 0.7 rounds one unit in
    // the last place away from a + (b - a) / 2.
    const float a = 0.1f, b = 0.7f;
    ASSERT_NE((a + b) * 0.5f, a + (b - a) * 0.5f) << "the case tells the two apart";
    bus[blockFrames] = {a, b};
    bus[1] = {b, a};
    InterpolateBus(bus, 2);
    EXPECT_EQ(bus[0].left, (a + b) * 0.5f);
    EXPECT_EQ(bus[0].right, (b + a) * 0.5f);
}

TEST(BlockRender, APartWithoutVoicesNeitherClearsNorMixesItsBus) {
    auto s = test::MakeSynth();
    Engine& e = s->engine;
    e.globals.SetF(globalMasterLevel, 1.0f);
    e.globals.SetF(globalMasterPanning, 0.5f);
    e.partMix[2].SetF(mixVolume, 1.0f);
    e.partMix[2].SetF(mixPan, 0.5f);
    for (auto& f : e.bus[2]) f = {0.5f, 0.5f};  // part 2 is inactive
    int16_t out[64];
    BlockRender(e, out, nullptr, nullptr);
    for (const StereoFrame& f : e.bus[2]) EXPECT_EQ(f.left, 0.5f);
    for (int16_t v : out) EXPECT_EQ(v, 0);
}

TEST(BlockRender, TheLastFrameIsCarriedForTheNextBlock) {
    auto s = test::MakeSynth();
    Engine& e = s->engine;
    e.bus[0][blockFrames] = {9.0f, 9.0f};
    BlockRender(e, nullptr, nullptr, nullptr);
    EXPECT_EQ(e.bus[0][blockFrames].left, e.bus[0][blockFrames - 1].left);
}

TEST(BlockRender, SoftClipperLimitsAtFullScale) {
    const EngineTables& t = test::Tables();
    EXPECT_NEAR(SoftClip(t, 0.25f), 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(SoftClip(t, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoftClip(t, -5.0f), -1.0f);
}

}  // namespace
}  // namespace zendari
