// The work skipped while voices and effects rest (handoffs of voices that are
// not rendered, the modulation bus of resting voices, resting effects and
// silent parts) leaves the sound as the full computation makes it: the
// voices bit for bit, the effects within 1e-6 at every sample, through a
// note, a long silence in which everything comes to rest, and new notes on
// the resting voices.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr int inputOsc1 = 1, inputFilter1 = 9;
constexpr int rate = 44100;

struct Take {
    test::Rendered out;
    bool voicesRested = false;   // every voice unrendered at the quiet point
    bool effectsRested = false;  // reverb, chorus and part 1's chain at the quiet point
};

// Modulation slot j: source parameter 65 + j, destination 85 + j, amount 36 + j.
void Route(Instrument& in, int slot, int source, int destination, int amount) {
    EditParameter(*in.data, 0, spaceSound, 65 + slot, source);
    EditParameter(*in.data, 0, spaceSound, 85 + slot, destination);
    EditParameter(*in.data, 0, spaceSound, slotModAmount1 + slot, amount);
}

Take Play(bool skip, bool effects) {
    Instrument in = CreateInstrument(rate, 0, &test::SharedTables());
    Synth& s = *in.synth;
    s.engine.skipResting = skip;
    auto edit = [&](int space, int index, int position) {
        EditParameter(*in.data, 0, space, index, position);
    };
    edit(spaceSound, slotFilter1Source, inputOsc1);
    edit(spaceSound, slotAmpSource, inputFilter1);
    edit(spaceSound, slotLfoRate, 70);
    Route(in, 1, 9, 13, 40);  // LFO 1 -> Filter 1 cutoff, free running
    Route(in, 2, 6, 1, 60);   // EG 2 -> OSC1 pitch
    edit(spaceMixer, mixVoices, 6);
    if (effects) {
        edit(spaceSound, slotOverdriveOn, 1);
        edit(spaceSound, slotEchoOn, 1);
        edit(spaceSound, slotEchoFeedback, 90);
        edit(spaceSound, slotEchoLevel, 90);
        edit(spaceSound, slotModFxOn, 1);
        edit(spaceGlobal, globalReverbOn, 1);
        edit(spaceGlobal, globalChorusOn, 1);
    }
    Take t;
    auto render = [&](double seconds) {
        const int frames = static_cast<int>(seconds * rate) / 256 * 256;
        std::vector<float> l(frames), r(frames);
        for (int f = 0; f < frames; f += 256) RenderFloat(s, l.data() + f, r.data() + f, 256);
        t.out.left.insert(t.out.left.end(), l.begin(), l.end());
        t.out.right.insert(t.out.right.end(), r.begin(), r.end());
    };
    auto send = [&](int status, int key) {
        PushEvent(s.control.queue, s.engine.tickCounter.load(),
                  test::ShortMessage(status, key, status == 0x90 ? 100 : 0), 0);
    };
    for (int key : {48, 55, 60}) send(0x90, key);
    render(0.5);
    for (int key : {48, 55, 60}) send(0x80, key);
    render(12.0);  // the voices fall silent, the tails die away, everything rests
    const Engine& e = s.engine;
    t.voicesRested = std::all_of(e.voiceSilence.begin(), e.voiceSilence.end(),
                                 [](int32_t n) { return n >= silenceLimit; });
    t.effectsRested = e.reverb.rest.Resting(reverbLineLength) &&
                      e.chorus.rest.Resting(chorusLineLength) &&
                      e.partEffects[0].echo.rest.Resting(echoLineLength) &&
                      e.partEffects[0].mod.rest.Resting(modLineLength);
    for (int key : {50, 57}) send(0x90, key);  // on voices that rested
    render(0.5);
    for (int key : {50, 57}) send(0x80, key);
    render(2.0);
    return t;
}

float LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

TEST(RestingWorkTest, VoicesSoundBitForBitAsTheFullComputationMakesThem) {
    const Take full = Play(false, false), skipped = Play(true, false);
    ASSERT_TRUE(skipped.voicesRested);
    ASSERT_EQ(full.out.left.size(), skipped.out.left.size());
    EXPECT_GT(test::Peak(full.out.left), 0.01);
    EXPECT_EQ(std::memcmp(full.out.left.data(), skipped.out.left.data(),
                          full.out.left.size() * sizeof(float)),
              0);
    EXPECT_EQ(std::memcmp(full.out.right.data(), skipped.out.right.data(),
                          full.out.right.size() * sizeof(float)),
              0);
}

TEST(RestingWorkTest, RestingEffectsStayWithinOneMillionthOfTheFullComputation) {
    const Take full = Play(false, true), skipped = Play(true, true);
    ASSERT_TRUE(skipped.effectsRested) << "the silence was too short for the effects to rest";
    EXPECT_FALSE(full.effectsRested);
    ASSERT_EQ(full.out.left.size(), skipped.out.left.size());
    EXPECT_GT(test::Peak(full.out.left), 0.01);
    EXPECT_LT(LargestDifference(full.out.left, skipped.out.left), 1e-6f);
    EXPECT_LT(LargestDifference(full.out.right, skipped.out.right), 1e-6f);
}

}  // namespace
}  // namespace zendari
