// The template's General MIDI drum kit on channel 10, measured key by key at
// 44,100 Hz (each key struck alone on a fresh template): at least twelve
// clearly different sounds over keys 35-81, every key within 6 dB of the
// kit's median level, the open hi-hat ringing longer than the pedal and the
// closed one, crash and ride ringing past a second, the toms pitched as toms
// from low to high, and kick, snare and hi-hat where a drummer expects them.
#include <gtest/gtest.h>

#include <algorithm>

#include "FactoryFixture.h"
#include "KitFigures.h"

namespace zendari::test {
namespace {

using factory::KitKey;

constexpr int firstKey = 35, lastKey = 81;

const std::vector<KitKey>& Kit() {
    static const auto* kit = new std::vector<KitKey>(factory::MeasureKit(
        [] { return std::move(TemplateOf<44100>().in); }, firstKey, lastKey));
    return *kit;
}

const KitKey& Key(int key) {
    return Kit()[std::size_t(key - firstKey)];
}

std::string Figures() {
    std::string all;
    for (const KitKey& k : Kit()) all += factory::KitKeyLine(k) + "\n";
    return all;
}

// One test, as the figures take a render per key.
TEST(DrumKit, SoundsAsAGeneralMidiKit) {
    SCOPED_TRACE("twelve or more different sounds at one level");
    EXPECT_GE(factory::DistinctSounds(Kit()), 12) << Figures();
    std::vector<double> levels;
    for (const KitKey& k : Kit()) levels.push_back(k.levelDb);
    std::nth_element(levels.begin(), levels.begin() + long(levels.size() / 2), levels.end());
    const double median = levels[levels.size() / 2];
    for (const KitKey& k : Kit())
        EXPECT_NEAR(k.levelDb, median, 6.0) << factory::KitKeyLine(k) << " against " << median;

    // The hi-hats open longer than closed, the cymbals ringing past a second.
    const double closed = Key(42).ringSeconds, pedal = Key(44).ringSeconds,
                 open = Key(46).ringSeconds;
    EXPECT_LT(closed, pedal) << Figures();
    EXPECT_GT(open, 2.0 * pedal) << Figures();
    for (int key : {42, 44, 46}) EXPECT_GT(Key(key).centroidHz, 5000.0) << factory::KitKeyLine(Key(key));
    for (int key : {49, 51, 52, 55, 57, 59})
        EXPECT_GT(Key(key).ringSeconds, 1.0) << factory::KitKeyLine(Key(key));

    // The toms sound at a pitch, low to high, and are dark (the old kit
    // played them as hi-hats); kick, snare and side stick keep their places.
    double previous = 0.0;
    for (int key : {41, 43, 45, 47, 48, 50}) {
        const KitKey& tom = Key(key);
        EXPECT_GT(tom.pitchHz, previous * 1.05) << factory::KitKeyLine(tom);
        EXPECT_LT(tom.centroidHz, 1500.0) << factory::KitKeyLine(tom);
        previous = tom.pitchHz;
    }
    EXPECT_LT(Key(36).centroidHz, 200.0) << factory::KitKeyLine(Key(36));
    EXPECT_GT(Key(38).centroidHz, 1000.0) << factory::KitKeyLine(Key(38));
    EXPECT_FALSE(factory::SameSound(Key(37), Key(38))) << "side stick and snare";
    EXPECT_FALSE(factory::SameSound(Key(38), Key(39))) << "snare and hand clap";
    EXPECT_FALSE(factory::SameSound(Key(51), Key(56))) << "ride and cowbell";
}

}  // namespace
}  // namespace zendari::test
