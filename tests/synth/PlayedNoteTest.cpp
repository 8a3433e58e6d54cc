// A note played end to end: from the event queue through note handling, the
// modulation pass, envelopes, the voice chain, the part mixer and the master
// stage to the outputs.
#include <cmath>

#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::InstrumentTest;

constexpr int inputOsc1 = 1;

// Its amplifier input is "(open)": the voice renders only the null signal
// (below 2^-31), the 16-bit output stays zero and the voice is dropped.
TEST_F(InstrumentTest, TheDefaultProgramIsSilentWhenPlayed) {
    Send(0x90, 69, 100);
    const auto r = Render(8192);
    EXPECT_LT(test::Peak(r.left), 1e-9);
    EXPECT_LT(test::Peak(r.right), 1e-9);
    for (int16_t v : Render16(1024)) ASSERT_EQ(v, 0);
    EXPECT_EQ(E().voiceControl[0].I(vc::gate), 1);  // the note did start
    EXPECT_GE(E().voiceSilence[0], silenceLimit);
}

TEST_F(InstrumentTest, Note69PlaysAt440HzOnceTheAmplifierHearsOsc1) {
    Edit(0, spaceSound, slotAmpSource, inputOsc1);
    Send(0x90, 69, 100);
    const auto r = Render(16384);
    std::vector<float> settled(r.left.begin() + 4096, r.left.end());
    EXPECT_GT(test::Rms(settled), 0.01);
    EXPECT_TRUE(test::AllFinite(r.left));
    EXPECT_NEAR(test::ZeroCrossingFrequency(settled, 44100.0), 440.0, 0.5);
    // Released: the fastest release leaves silence soon after.
    Send(0x80, 69, 0, 400);
    const auto after = Render(8192);
    std::vector<float> tail(after.left.begin() + 4096, after.left.end());
    EXPECT_LT(test::Peak(tail), 1e-4);
}

TEST_F(InstrumentTest, OutputMuteSilencesOnlyTheSixteenBitOutput) {
    Edit(0, spaceSound, slotAmpSource, inputOsc1);
    Send(0x90, 60, 100);
    Render(2048);
    SetOutputMute(E(), true);
    const auto r = Render(1024);
    EXPECT_GT(test::Peak(r.left), 0.01);
    for (int16_t v : Render16(1024)) ASSERT_EQ(v, 0);
    SetOutputMute(E(), false);
    int16_t largest = 0;
    for (int16_t v : Render16(1024)) largest = std::max<int16_t>(largest, int16_t(std::abs(v)));
    EXPECT_GT(largest, 100);
}

TEST_F(InstrumentTest, TwoInstrumentsRenderIndependently) {
    Instrument other = CreateInstrument(44100, 0, &test::SharedTables());
    EditParameter(*other.data, 0, spaceSound, slotAmpSource, inputOsc1);
    Edit(0, spaceSound, slotAmpSource, inputOsc1);
    // Only this instrument gets a note; the other stays silent while both render.
    Send(0x90, 64, 90);
    std::vector<float> l(4096), r(4096), ol(4096), orr(4096);
    for (int f = 0; f < 4096; f += 256) {
        RenderFloat(S(), l.data() + f, r.data() + f, 256);
        RenderFloat(*other.synth, ol.data() + f, orr.data() + f, 256);
    }
    EXPECT_GT(test::Peak(l), 0.01);
    EXPECT_EQ(test::Peak(ol), 0.0);
    // And a third, fresh instrument playing the same note alone renders the
    // same samples: nothing leaked between the first two.
    Instrument alone = CreateInstrument(44100, 0, &test::SharedTables());
    EditParameter(*alone.data, 0, spaceSound, slotAmpSource, inputOsc1);
    PushEvent(alone.synth->control.queue, 0, test::ShortMessage(0x90, 64, 90), 0);
    std::vector<float> al(4096), ar(4096);
    for (int f = 0; f < 4096; f += 256) RenderFloat(*alone.synth, al.data() + f, ar.data() + f, 256);
    EXPECT_EQ(al, l);
}

}  // namespace
}  // namespace zendari
