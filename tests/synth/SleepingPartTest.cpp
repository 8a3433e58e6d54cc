// Sleeping parts: a part whose voices are all dormant skips its parameter
// smoothing, the reading of its routes and the look at each of its voices
// until something they read changes. Two parts fall asleep; a pitch bend,
// an edit, words written directly into the targets, the mixer and the
// globals, and a program apply wake them one by one, and new notes play on
// the voices that slept. The sound stays bit for bit what the full
// computation makes.
#include <cstring>
#include <utility>

#include "ApplyOperations.h"
#include "InstrumentFixture.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr int rate = 44100;

struct Take {
    std::vector<float> left, right;
    std::vector<std::array<uint8_t, numParts>> asleep;  // after each step
};

Take Play(bool skip) {
    Instrument in = CreateInstrument(rate, 0, &test::SharedTables());
    Synth& s = *in.synth;
    Engine& e = s.engine;
    e.skipResting = skip;
    for (int part : {0, 1}) {
        auto edit = [&](int index, int position) {
            EditParameter(*in.data, part, spaceSound, index, position);
        };
        edit(slotFilter1Source, 1);  // OSC1 -> Filter 1 -> amplifier
        edit(slotAmpSource, 9);
        edit(slotLfoRate, 50 + 20 * part);
        edit(65 + 1, 9);  // LFO 1 -> Filter 1 cutoff
        edit(85 + 1, 13);
        edit(slotModAmount1 + 1, 40);
        EditParameter(*in.data, part, spaceMixer, mixVoices, 4);
    }
    Take t;
    // Whole seconds in calls of 256 frames, or one tick (32 frames).
    auto render = [&](double seconds) {
        const int call = seconds > 0.0 ? 256 : blockFrames;
        const int frames = seconds > 0.0 ? static_cast<int>(seconds * rate) / call * call : call;
        std::vector<float> l(frames), r(frames);
        for (int f = 0; f < frames; f += call) RenderFloat(s, l.data() + f, r.data() + f, call);
        t.left.insert(t.left.end(), l.begin(), l.end());
        t.right.insert(t.right.end(), r.begin(), r.end());
        t.asleep.push_back(s.control.partAsleep);
    };
    auto send = [&](int status, int d1, int d2) {
        PushEvent(s.control.queue, e.tickCounter.load(), test::ShortMessage(status, d1, d2), 0);
    };
    auto notes = [&](int first) {
        for (int channel : {0, 1})
            for (int key : {first, first + 7}) send(0x90 | channel, key + channel, 100);
        render(0.3);
        for (int channel : {0, 1})
            for (int key : {first, first + 7}) send(0x80 | channel, key + channel, 0);
    };
    notes(48);
    render(10.0);                                               // 1: both parts asleep
    send(0xE0, 0, 100);                                         // a pitch bend on part 1's channel
    render(256.0 / rate);                                       // 2
    render(3.0);                                                // 3
    EditParameter(*in.data, 1, spaceSound, slotEgSustain, 20);  // an edit of part 2
    render(0.0);                                                // 4: one tick
    render(3.0);                                                // 5
    e.globalTargets.SetF(globalMasterLevel, 0.6f);              // a global word written directly
    ApplyProgram(*in.data, 1);                                  // part 2 takes its program again
    render(3.0);                                                // 6
    e.partTargets[0].SetF(slotFilter1Cutoff, 0.3f);             // words written directly
    e.mixTargets[1].SetF(mixTargetVolume, 0.4f);
    render(3.0);  // 7
    notes(50);    // on the voices that slept
    render(2.0);
    return t;
}

TEST(SleepingPartTest, PartsSleepWakeForEveryWriterAndSoundAsTheFullComputation) {
    const Take full = Play(false), skipped = Play(true);
    using Asleep = std::array<uint8_t, numParts>;
    const Asleep none{}, both{1, 1}, second{0, 1}, first{1, 0};
    EXPECT_EQ(full.asleep[1], none) << "nothing sleeps in the full computation";
    EXPECT_EQ(skipped.asleep[1], both) << "both parts fall asleep";
    EXPECT_EQ(skipped.asleep[2], second) << "the pitch bend wakes part 1 only";
    EXPECT_EQ(skipped.asleep[3], both);
    EXPECT_EQ(skipped.asleep[4], first) << "the sustain edit wakes part 2 only";
    EXPECT_EQ(skipped.asleep[6], both) << "the program's voices fall asleep again";
    EXPECT_EQ(skipped.asleep[7], both) << "the direct writes leave the voices dormant";

    ASSERT_EQ(full.left.size(), skipped.left.size());
    EXPECT_GT(test::Peak(full.left), 0.01);
    for (const auto& [a, b] : {std::pair{&full.left, &skipped.left}, {&full.right, &skipped.right}})
        EXPECT_EQ(std::memcmp(a->data(), b->data(), a->size() * sizeof(float)), 0) << "bit for bit";
}

}  // namespace
}  // namespace zendari
