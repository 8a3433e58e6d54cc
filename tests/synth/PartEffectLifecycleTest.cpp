// A part's insert effects keep their memories across notes and program
// changes, and start from silence again once the part has lost all its voices.
#include <algorithm>
#include <cstring>

#include "ApplyOperations.h"
#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::InstrumentTest;

constexpr int inputOsc1 = 1;

bool DelayLinesSilent(const Engine& e, int part) {
    for (const auto& line : e.partEffectLines[part].echo)
        if (std::any_of(line.begin(), line.end(), [](float x) { return x != 0.0f; })) return false;
    return true;
}

bool ModStateFresh(const Engine& e, int part) {
    const ModEffectState fresh{};
    return std::memcmp(&e.partEffects[part].mod, &fresh, sizeof fresh) == 0;
}

TEST_F(InstrumentTest, PartEffectsClearWhenThePartLosesAllItsVoices) {
    Edit(0, spaceSound, slotAmpSource, inputOsc1);
    Edit(0, spaceSound, slotEchoOn, 1);
    Edit(0, spaceSound, slotModFxOn, 1);
    Send(0x90, 60, 100);
    Render(8192);
    ASSERT_FALSE(DelayLinesSilent(E(), 0));
    ASSERT_FALSE(ModStateFresh(E(), 0));

    // A program apply takes the voices away only for a moment.
    ApplyProgram(*in.data, 0);
    Render(256);
    EXPECT_FALSE(DelayLinesSilent(E(), 0)) << "memories persist across program changes";

    ApplyMixerParam(*in.data, mixVoices, 0, 0);
    Render(32);
    EXPECT_TRUE(DelayLinesSilent(E(), 0));
    EXPECT_TRUE(ModStateFresh(E(), 0));
    for (int f = 0; f <= blockFrames; ++f) ASSERT_EQ(E().bus[0][f].left, 0.0f) << "frame " << f;

    // Given voices again, the part plays through effects that start empty.
    ApplyMixerParam(*in.data, mixVoices, 0, 4);
    Send(0x90, 64, 100);
    const auto r = Render(4096);
    EXPECT_GT(test::Peak(r.left), 0.01);
    EXPECT_FALSE(DelayLinesSilent(E(), 0));
}

}  // namespace
}  // namespace zendari
