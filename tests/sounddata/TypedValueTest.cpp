// Typed values: the text a position would show, formed without writing
// anything, is the text applying it shows; value texts and typed values read
// as numbers in their units; a typed value goes to the position whose text
// lies nearest, with the expected positions taken from the catalogue's
// formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SoundDataFixture.h"
#include "TypedValues.h"
#include "ValueUnits.h"

namespace zendari::test {
namespace {

// Checks typed input both ways: position to text, and text back to position. Expected positions
// are worked out here from the value formulas and compared with what PositionForTypedValue
// returns. Positions run from 0 at the top to the maximum at the bottom, so the formulas take v =
// max - p. Move changes a control for real, and some tests use it to switch a mode first, because
// the mode decides how another parameter's text and unit read.
constexpr int filterCutoff = 16;
constexpr int ampVolume = 20;
constexpr int echoHiCut = 290;
constexpr int lfo1Rate = 215;
constexpr int lfo1Sync = 216;
constexpr int modAmount2 = 37;
constexpr int modSource2 = 66;
constexpr int modDestination2 = 86;
// Indices count within their own space: this one belongs to the mixer and the next to the global
// settings, unlike the sound parameters above.
constexpr int mixerLevel = 2;
constexpr int reverbTime = 12;

class TypedValueTest : public SoundDataTest {
protected:
    void SetUp() override {
        SoundDataTest::SetUp();
        ApplyProgram(*data, 0);
    }
    // Passes on the text shown at the current position as well as the typed one, because a bare
    // number takes its unit from what the field shows. The current position also decides between
    // positions with equal text. The result is empty when the typed text does not fit the
    // parameter.
    std::optional<int> Typed(int space, int index, const char* typed, int current = 64) {
        const std::string shown(ParameterTextAt(*data, 0, space, index, current));
        return PositionForTypedValue(*data, 0, space, index, MaxPosition(space, index), current,
                                     shown, typed);
    }
    // The position whose value v = max - p gives f(v) nearest `target`.
    static int Nearest(int max, double target, double (*f)(double)) {
        // Only a strictly smaller distance replaces the best so far, so the lowest position wins a
        // tie. The formula is a plain function pointer, so a lambda passed here cannot capture
        // anything.
        int best = 0;
        for (int p = 1; p <= max; ++p)
            if (std::abs(f(max - p) - target) < std::abs(f(max - best) - target)) best = p;
        return best;
    }
};

// The engine's whole state is compared as bytes.
template <typename T>
bool SameBytes(const T& a, const T& b) {
    // Comparing bytes treats a NaN as equal to itself and tells 0 from -0, which comparing floats
    // would not.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(TypedValueTest, TheTextOfAPositionIsTheAppliedTextAndWritesNothing) {
    struct Address {
        int space, index;
    };
    const Address addresses[] = {{spaceSound, filterCutoff}, {spaceSound, ampVolume},
                                 {spaceSound, 36},           {spaceSound, 153},
                                 {spaceSound, echoHiCut},    {spaceMixer, mixerLevel},
                                 {spaceGlobal, 11},          {spaceGlobal, reverbTime},
                                 {spaceGlobal, 20},          {spaceGlobal, 10}};
    for (const Address& a : addresses) {
        const int max = MaxPosition(a.space, a.index);
        std::vector<std::string> texts;
        // These have to be copies: a reference would follow the engine and compare it with itself.
        const auto slots = E().partSlots;
        const auto targets = E().partTargets;
        const auto mix = E().partMix;
        const auto mixTargets = E().mixTargets;
        const auto globals = E().globals;
        const auto globalTargets = E().globalTargets;
        // The texts for the whole range are formed before any control moves. Move writes into the
        // engine, so the comparison below has to come before the first one.
        for (int p = 0; p <= max; ++p)
            texts.emplace_back(ParameterTextAt(*data, 0, a.space, a.index, p));
        EXPECT_TRUE(SameBytes(slots, E().partSlots) && SameBytes(targets, E().partTargets) &&
                    SameBytes(mix, E().partMix) && SameBytes(mixTargets, E().mixTargets) &&
                    SameBytes(globals, E().globals) && SameBytes(globalTargets, E().globalTargets))
            << a.space << ":" << a.index << " wrote into the engine";
        // Both ends belong to the range, so a maximum of 128 means 129 positions.
        for (int p = 0; p <= max; ++p)
            ASSERT_EQ(Move(a.space, a.index, p), texts[p])
                << a.space << ":" << a.index << " at " << p;
    }
}

TEST(ValueTextReading, NumbersFormsAndUnits) {
    using D = ValueDimension;
    struct Case {
        const char* text;
        const char* bareUnit;
        double value;
        D dimension;
    };
    // The bare unit applies when the text has none: "+12" in semitones is 1200 cents. Intervals
    // add octaves, semitones and cents, so "+1:02:30" is 1200 + 200 + 30 = 1430; a three-digit
    // last field counts tenths, so 005 is 0.5. Note lengths divide a whole note of 384 ticks: 1/16
    // is 24, and a dotted 1/8 is 48 * 1.5 = 72.
    const Case cases[] = {
        {"   20480.000000", "Hz", 20480.0, D::hertz},
        {" 1.2 k", "", 1200.0, D::hertz},
        {"1.5 kHz", "", 1500.0, D::hertz},
        {" 345 Hz", "", 345.0, D::hertz},
        {" -100dB", "", -100.0, D::decibels},
        {"  +0 dB", "", 0.0, D::decibels},
        {" off", "", -INFINITY, D::decibels},
        {"endless", "", INFINITY, D::seconds},
        {" 5.8 ms", "", 0.0058, D::seconds},
        {"   0.250", "s", 0.25, D::seconds},
        {"   +12", "semitones", 1200.0, D::cents},
        {"  1:7", "", 7.0, D::ratio},
        {"+1:02:30", "", 1430.0, D::cents},
        {"-0:00:05", "", -5.0, D::cents},
        {"+00:00:005/Oct", "", 0.5, D::cents},
        {"   +0.25/Oct", "", 0.25, D::plain},
        {"1/16   ", "", 24.0, D::ticks},
        {"1/8 .  ", "", 72.0, D::ticks},
        {"1/4 \xC2\xB3  ", "", 64.0, D::ticks},
        {"   0.500000 x", "", 0.5, D::factor},
        {" 50.00", "%", 50.0, D::percent},
    };
    for (const Case& c : cases) {
        const std::optional<ReadValue> read = ReadValueText(c.text, c.bareUnit);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->dimension, c.dimension) << c.text;
        // Infinite values need plain equality, since the difference of two equal infinities is not
        // a number and EXPECT_NEAR would fail.
        if (std::isinf(c.value))
            EXPECT_EQ(read->value, c.value) << c.text;
        else
            EXPECT_NEAR(read->value, c.value, 1e-9) << c.text;
    }
    // A number at the start is not enough: the unknown unit in "12 parsecs" and the letter in
    // "1:x" make the whole text unreadable.
    for (const char* nothing : {"", "  ", "abc", "12 parsecs", "C#4", "1:x"})
        EXPECT_FALSE(ReadValueText(nothing).has_value()) << nothing;
}

TEST_F(TypedValueTest, ATypedValueGoesToThePositionWithTheNearestText) {
    // Filter 1 Cutoff: 20 * 2^(10 x) Hz, x = v / 128.
    const int cutoff2000 =
        Nearest(128, 2000.0, [](double v) { return 20.0 * std::exp2(10.0 * v / 128.0); });
    // v = 85 gives about 1995.5 Hz and v = 86 about 2106.6 Hz, so 2000 belongs to v = 85, position
    // 43.
    EXPECT_EQ(Typed(spaceSound, filterCutoff, "2000"), cutoff2000);
    EXPECT_EQ(Typed(spaceSound, filterCutoff, "2 kHz"), cutoff2000);
    EXPECT_EQ(Typed(spaceSound, filterCutoff, "99999"), 0) << "beyond the top: the top";

    // Echo HiCut: 345 * 2^(6 x) Hz, shown " %4.1f k" from 1000 Hz on, so
    // several positions read " 1.5 k": of those, the nearest to the slider.
    const auto hiCut = [](double v) { return 345.0 * std::exp2(6.0 * v / 128.0); };
    // Rounds to one decimal in kHz as the field does, then picks the closest match to the slider.
    // " 1.5 k" appears at v = 45 (1488.7 Hz) and v = 46 (1537.9 Hz), positions 83 and 82: from 64
    // the answer is 82, from 100 it is 83.
    const auto showing = [&](double khz, int current) {
        int best = -1;
        for (int p = 0; p <= 128; ++p)
            if (std::round(hiCut(128 - p) / 100.0) / 10.0 == khz &&
                (best < 0 || std::abs(p - current) < std::abs(best - current)))
                best = p;
        return best;
    };
    EXPECT_EQ(Typed(spaceSound, echoHiCut, "1500 Hz"), showing(1.5, 64));
    EXPECT_EQ(Typed(spaceSound, echoHiCut, "1.5k"), showing(1.5, 64));
    EXPECT_EQ(Typed(spaceSound, echoHiCut, "1.5k", 100), showing(1.5, 100));
    // The next check depends on this: only while the field shows "k" does a bare 1.5 mean 1500 Hz.
    ASSERT_NE(ParameterTextAt(*data, 0, spaceSound, echoHiCut, 0).find('k'), std::string::npos);
    EXPECT_EQ(Typed(spaceSound, echoHiCut, "1.5", 0), showing(1.5, 0))
        << "a bare number is in the kHz the field shows";

    // AMP Volume: trunc(80 v / 128) - 40 dB; of the positions showing -6 dB,
    // the one nearest the slider's place.
    const std::optional<int> minus6 = Typed(spaceSound, ampVolume, "-6 dB", 80);
    ASSERT_TRUE(minus6.has_value());
    // v = 55 gives trunc(34.375) - 40 = -6, which is position 73.
    EXPECT_EQ(std::trunc(80.0 * (128 - *minus6) / 128.0) - 40.0, -6.0);
    EXPECT_EQ(Typed(spaceSound, ampVolume, "-6", 100), Typed(spaceSound, ampVolume, "-6 dB", 100));

    // The words stand at opposite ends of the slider: "endless" at the top, position 0, and "off"
    // at the bottom, position 128.
    EXPECT_EQ(Typed(spaceGlobal, reverbTime, "endless"), 0);
    EXPECT_EQ(Typed(spaceMixer, mixerLevel, "off"), 128);

    // EG 1 into pitch: the interval curve; seven semitones up.
    Move(spaceSound, modSource2, 5);
    Move(spaceSound, modDestination2, 0);
    // Has to follow the two moves, because the source and destination decide which curve and text
    // form the amount uses. The text means 700 cents, so a bare 7 must find the same position.
    const std::optional<int> fifth = Typed(spaceSound, modAmount2, "+0:07:00");
    ASSERT_TRUE(fifth.has_value());
    EXPECT_EQ(ParameterTextAt(*data, 0, spaceSound, modAmount2, *fifth), "+0:07:00");
    EXPECT_EQ(Typed(spaceSound, modAmount2, "7"), fifth) << "bare: semitones";

    // A tempo-synced LFO rate: note lengths.
    Move(spaceSound, lfo1Sync, 1);
    const std::optional<int> eighth = Typed(spaceSound, lfo1Rate, "1/8");
    ASSERT_TRUE(eighth.has_value());
    EXPECT_EQ(ParameterTextAt(*data, 0, spaceSound, lfo1Rate, *eighth), "1/8    ");

    // "abc" is no value at all, while "5 dB" and "1/8" can be read but are a level and a note
    // length, which a cutoff in hertz must refuse.
    for (const char* wrong : {"abc", "5 dB", "1/8"})
        EXPECT_FALSE(Typed(spaceSound, filterCutoff, wrong).has_value()) << wrong;
}

TEST_F(TypedValueTest, BareNumbersHaveTheirParametersUnits) {
    struct Case {
        int space, index;
        const char* unit;
    };
    // An empty unit means that a bare number gets none added, as for the AMP volume.
    const Case cases[] = {{spaceSound, filterCutoff, "Hz"},
                          {spaceSound, 186, "s"},
                          {spaceSound, 188, ""},
                          {spaceSound, 1, "%"},
                          {spaceSound, 148, "semitones"},
                          {spaceSound, 149, "cents"},
                          {spaceSound, lfo1Rate, "Hz"},
                          {spaceSound, ampVolume, ""},
                          {spaceGlobal, 18, "Hz"},
                          {spaceSeqTempo, 0, "BPM"}};
    for (const Case& c : cases)
        EXPECT_EQ(BareValueUnit(*data, 0, c.space, c.index), c.unit) << c.space << ":" << c.index;
    // The modes change the unit: ratio mode, an untracked oscillator.
    Move(spaceSound, 152, 1);
    EXPECT_EQ(BareValueUnit(*data, 0, spaceSound, 153), "");
    // Leaves ratio mode again before the tracking is switched off, so that the "Hz" comes from the
    // untracked oscillator alone.
    Move(spaceSound, 152, 0);
    Move(spaceSound, 151, 0);
    EXPECT_EQ(BareValueUnit(*data, 0, spaceSound, 153), "Hz");
    // Leading blanks and a sign are allowed. A unit, a colon, a fraction, a word or an empty text
    // makes it something other than a bare number.
    EXPECT_TRUE(IsBareNumber("   20480.000000"));
    EXPECT_TRUE(IsBareNumber("   +12"));
    for (const char* notBare : {" +3 dB", "  1:3", "1/16   ", "endless", "", "+0:07:00"})
        EXPECT_FALSE(IsBareNumber(notBare)) << notBare;
}

}  // namespace
}  // namespace zendari::test
