// An LFO that no route reads steps only its phase while its voice sounds:
// once a route reads it, it stands where it would have stood had it been
// computed all along, and its value is the wave at that phase.
#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr int lfo1Source = 9, filter1Cutoff = 13;

struct Lfo {
    uint32_t phase;
    float raw;
};

// A held note; LFO 1 routed from the start or only after `silentTicks`.
Lfo Play(bool routedFromStart, int silentTicks) {
    Instrument in = CreateInstrument(44100, 0, &test::SharedTables());
    Synth& s = *in.synth;
    auto route = [&] {
        EditParameter(*in.data, 0, spaceSound, 65 + 1, lfo1Source);
        EditParameter(*in.data, 0, spaceSound, 85 + 1, filter1Cutoff);
        EditParameter(*in.data, 0, spaceSound, slotModAmount1 + 1, 40);
    };
    EditParameter(*in.data, 0, spaceSound, slotFilter1Source, 1);
    EditParameter(*in.data, 0, spaceSound, slotAmpSource, 9);
    EditParameter(*in.data, 0, spaceSound, slotLfoRate, 90);
    if (routedFromStart) route();
    PushEvent(s.control.queue, s.engine.tickCounter.load(), test::ShortMessage(0x90, 60, 100), 0);
    std::vector<float> l(32), r(32);
    for (int k = 0; k < silentTicks; ++k) RenderFloat(s, l.data(), r.data(), 32);
    if (!routedFromStart) route();
    RenderFloat(s, l.data(), r.data(), 32);
    const VoiceControl& w = s.engine.voiceControl[0];
    EXPECT_EQ(w.I(vc::gate), 1) << "the voice sounds throughout";
    return {w.U(vc::lfoPhase), w[vc::lfoRaw]};
}

TEST(UnheardLfoTest, ARouteAddedLaterHearsTheLfoWhereTheFullComputationHasIt) {
    for (int ticks : {20, 57, 400}) {
        SCOPED_TRACE(ticks);
        const Lfo always = Play(true, ticks), later = Play(false, ticks);
        EXPECT_EQ(later.phase, always.phase);
        EXPECT_EQ(later.raw, always.raw);
        EXPECT_NE(always.raw, 0.0f) << "the LFO must be somewhere to prove anything";
    }
}

}  // namespace
}  // namespace zendari
