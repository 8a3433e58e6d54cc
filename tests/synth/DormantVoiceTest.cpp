// Dormant voices: resting voices whose glide, smoothed sources and
// envelopes have settled skip their short pass, and wake when what the pass
// reads changes. The sound stays bit for bit what the full computation
// makes, through a pitch bend, an envelope edit and new notes while the
// voices sleep.
#include <algorithm>
#include <cstring>

#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr int rate = 44100;

struct Take {
    std::vector<float> left, right;
    int dormantBeforeBend = 0;  // voices dormant when the wheel moves
    int dormantAfterBend = 0;   // ... one tick after it
};

int Dormant(const Engine& e) {
    return static_cast<int>(std::count_if(e.voiceDormant.begin(), e.voiceDormant.end(),
                                          [](uint8_t d) { return d != 0; }));
}

Take Play(bool skip) {
    Instrument in = CreateInstrument(rate, 0, &test::SharedTables());
    Synth& s = *in.synth;
    s.engine.skipResting = skip;
    auto edit = [&](int index, int position) {
        EditParameter(*in.data, 0, spaceSound, index, position);
    };
    edit(slotFilter1Source, 1);  // OSC1 -> Filter 1 -> amplifier
    edit(slotAmpSource, 9);
    edit(slotLfoRate, 70);
    edit(65 + 1, 9);  // LFO 1 -> Filter 1 cutoff: an LFO a dormant voice keeps running
    edit(85 + 1, 13);
    edit(slotModAmount1 + 1, 40);
    edit(slotPortamentoCoef, 90);  // a glide that settles slowly
    EditParameter(*in.data, 0, spaceMixer, mixVoices, 4);
    Take t;
    auto render = [&](double seconds) {
        const int frames = static_cast<int>(seconds * rate) / 256 * 256;
        std::vector<float> l(frames), r(frames);
        for (int f = 0; f < frames; f += 256) RenderFloat(s, l.data() + f, r.data() + f, 256);
        t.left.insert(t.left.end(), l.begin(), l.end());
        t.right.insert(t.right.end(), r.begin(), r.end());
    };
    auto send = [&](int status, int d1, int d2) {
        PushEvent(s.control.queue, s.engine.tickCounter.load(), test::ShortMessage(status, d1, d2),
                  0);
    };
    for (int key : {48, 55}) send(0x90, key, 100);
    render(0.4);
    for (int key : {48, 55}) send(0x80, key, 0);
    render(10.0);
    t.dormantBeforeBend = Dormant(s.engine);
    send(0xE0, 0, 100);  // the wheel moves the glide target of every voice
    render(256.0 / rate);
    t.dormantAfterBend = Dormant(s.engine);
    render(6.0);
    edit(slotEgSustain, 20);  // the short pass reads the sustain level
    render(1.0);
    for (int key : {50, 60}) send(0x90, key, 100);  // on voices that slept
    render(0.4);
    for (int key : {50, 60}) send(0x80, key, 0);
    render(1.0);
    return t;
}

TEST(DormantVoiceTest, SleepingVoicesWakeAndSoundBitForBitAsTheFullComputation) {
    const Take full = Play(false), skipped = Play(true);
    EXPECT_EQ(full.dormantBeforeBend, 0);
    EXPECT_EQ(skipped.dormantBeforeBend, 4) << "every allotted voice settles in ten seconds";
    EXPECT_EQ(skipped.dormantAfterBend, 0) << "a pitch bend wakes them";
    ASSERT_EQ(full.left.size(), skipped.left.size());
    EXPECT_GT(test::Peak(full.left), 0.01);
    EXPECT_EQ(std::memcmp(full.left.data(), skipped.left.data(), full.left.size() * sizeof(float)),
              0);
    EXPECT_EQ(
        std::memcmp(full.right.data(), skipped.right.data(), full.right.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace zendari
