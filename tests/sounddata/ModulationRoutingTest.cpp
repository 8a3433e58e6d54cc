// Modulation slots: the routing of (source, destination) pairs, the amount
// curves with their values and texts, and how the editor's slot controls
// drive them.
#include <gtest/gtest.h>

#include <string>

#include "AmountCurves.h"
#include "ModulationRouting.h"
#include "SlotIds.h"
#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

// Checks modulation in two layers: the pure functions that turn a (source, destination) pair into
// a route and an amount curve, and then the editor controls that write the result into a part's
// slots. A route names the field to read and the field to multiply or add to, and the curve
// converts the amount position into a value and a text. The slot tests start from program 0,
// because a slot's curve depends on the source and destination stored there. The sink is the field
// that takes the unused half of a route; in the table at least one of the two targets is the sink.
constexpr int sink = 231;

struct RouteCase {
    int source, destination;
    // The source field holds the modulator's value, and the other two name the fields it
    // multiplies and adds to.
    int sourceField, mulField, addField;
    // Added to source times amount. With offset 1, a multiplying slot leaves the level unchanged
    // when the source or the amount is 0.
    float offset;
    AmountCurve curve;
};

TEST(ModulationRoutingTest, PairsRouteByDestinationClassAndSourceGroup) {
    using A = AmountCurve;
    // One source can read different fields, depending on the destination. EG 1 (source 5) uses 81
    // for volume but 82, the envelope minus its sustain, for pitch and tempo. One destination can
    // also be reached in different ways: for detune (56), velocity multiplies with offset 0,
    // keytrack multiplies with offset 1 and the mod wheel adds. Source 0 is a valid "off" with a
    // linear curve, while source 21 and destination 82 lie just past the ends and give the curve
    // none.
    const RouteCase cases[] = {
        {5, 22, 81, 20, sink, 0.0f, A::linear},    // EG 1 scales the volume
        {3, 22, 76, sink, 215, 0.0f, A::decibel},  // velocity adds to the accumulator
        {9, 8, 89, 7, sink, 1.0f, A::linear},      // LFO 1: level x (s a + 1)
        {13, 8, 56, sink, 208, 0.0f, A::decibel},  // mod wheel
        {1, 22, 74, sink, 215, 0.0f, A::decibelPerOctave},
        {5, 1, 82, sink, 65, 0.0f, A::interval},  // envelope minus sustain
        {1, 1, 74, sink, 65, 0.0f, A::intervalPerOctave},
        {9, 29, 89, sink, 69, 0.0f, A::interval},
        {14, 5, 57, 4, sink, 1.0f, A::linear16},  // bend multiplies FM depth
        {13, 5, 56, sink, 4, 0.0f, A::linear16},
        {2, 7, 75, sink, 6, 0.0f, A::linear4PerOctave},
        {13, 45, 56, 46, sink, 0.0f, A::linear},          // amount of slot 11
        {1, 13, 173, sink, 16, 0.0f, A::sweepPerOctave},  // smoothed keytrack
        {20, 32, 181, sink, 25, 0.0f, A::sweep},          // smoothed sequencer B
        {1, 15, 74, sink, 19, 0.0f, A::sweepPerOctave},   // shifts read the plain source
        {6, 17, 83, sink, 15, 0.0f, A::linear},           // envelopes add to the shaper level
        {12, 78, 92, 222, sink, 1.0f, A::linear},         // LFO 4 -> LFO 1 level accumulator
        {12, 79, 92, 227, sink, 1.0f, A::linear},
        {3, 56, 76, 64, sink, 0.0f, A::linear},  // detune: velocity multiplies
        {1, 56, 74, 64, sink, 1.0f, A::linearPerOctave},
        {13, 56, 56, sink, 64, 0.0f, A::linear},
        {5, 76, 82, sink, 207, 0.0f, A::linear},  // tempo: envelope minus sustain
        {9, 25, 89, sink, 147, 0.0f, A::timeFactor},
        {5, 24, 81, sink, 146, 0.0f, A::linear},
        {1, 73, 74, sink, 206, 0.0f, A::timeFactorPerOctave},
        {4, 67, 77, sink, 161, 0.0f, A::linear},
        {0, 22, 0, sink, sink, 0.0f, A::linear},  // "OFF": slot off
        {5, 82, 0, sink, sink, 0.0f, A::none},    // no such destination
        {21, 22, 0, sink, sink, 0.0f, A::none},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source) + " destination " +
                     std::to_string(c.destination));
        const ModRoute r = RouteFor(c.source, c.destination);
        EXPECT_EQ(r.sourceField, c.sourceField);
        EXPECT_EQ(r.mulField, c.mulField);
        EXPECT_EQ(r.addField, c.addField);
        EXPECT_EQ(r.offset, c.offset);
        // The curve comes from the same pair as the route, so both are checked per row. Keytrack
        // (source 1) takes the per-octave form of a curve where another source takes the plain
        // one.
        EXPECT_EQ(ModulationCurve(c.source, c.destination), c.curve);
    }
}

struct CurveCase {
    AmountCurve curve;
    int position;
    double value;
    const char* text;
};

TEST(ModulationRoutingTest, AmountCurvesGiveValueAndText) {
    using A = AmountCurve;
    // Most amounts are based on (64 - position) / 64, so 0 gives +1, 64 gives 0 and 128 gives -1.
    // The stored value and the text use different scales: linear16 at 32 stores 0.5 and shows
    // 8.00, and decibel at 32 stores 0.5 and shows 30 dB. Intervals read octaves:semitones:cents
    // and are stored in units of 16 octaves, so one octave is 1/16, whereas intervalPerOctave
    // stores octaves directly.
    const CurveCase cases[] = {
        {A::linear, 0, 1.0, "   +1.00"},
        {A::linear, 128, -1.0, "   -1.00"},
        {A::linear16, 32, 0.5, "   +8.00"},
        {A::linearPerOctave, 0, 4.0, "   +0.25/Oct"},
        {A::linear4PerOctave, 96, -2.0, "   -2.00/Oct"},
        {A::decibel, 32, 0.5, "   +30.0 dB"},
        {A::decibelPerOctave, 0, 4.0, "   +15.0 dB/Oct"},
        {A::timeFactor, 64, 0.0, "       1.00 x"},
        {A::timeFactor, 128, -1.0, "   0.000008 x"},
        {A::timeFactorPerOctave, 0, 1.0, "   19.03 x/Oct"},
        {A::interval, 64, 0.0, "+0:00:00"},
        {A::interval, 63, 1.0 / 1200.0 / 16.0, "+0:00:01"},
        {A::interval, 53, 15.0 / 1200.0 / 16.0, "+0:00:15"},
        {A::interval, 30, 1.0 / 16.0, "+1:00:00"},
        {A::interval, 0, 10.0 / 16.0, "+10:00:00"},
        {A::interval, 128, -10.0 / 16.0, "-10:00:00"},
        {A::intervalPerOctave, 63, 1.0 / 2400.0, "+00:00:005/Oct"},
        {A::intervalPerOctave, 65, -1.0 / 2400.0, "-00:00:005/Oct"},
        {A::intervalPerOctave, 12, 1.0, "+1:00:00/Oct"},
        {A::intervalPerOctave, 0, 2.0, "+2:00:00/Oct"},
        {A::intervalPerOctave, 34, 2.0 / 12.0 + 0.5 / 12.0, "+0:02:50/Oct"},
        {A::sweep, 32, 0.25, "+2:00:00"},
        {A::sweep, 0, 1.0, "+8:00:00"},
        {A::sweep, 128, -1.0, "-8:00:00"},
        {A::sweepPerOctave, 0, 2.4, "+2:00:00/Oct"},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE("curve " + std::to_string(int(c.curve)) + " at " + std::to_string(c.position));
        EXPECT_NEAR(AmountFor(c.curve, c.position).amount, c.value, 1e-6);
        TextBuffer text;
        AmountText(c.curve, c.position, text);
        EXPECT_EQ(text.View(), c.text);
    }
}

TEST(ModulationRoutingTest, DecibelCurveSetsTheOffset) {
    const AmountValue full = AmountFor(AmountCurve::decibel, 0);
    EXPECT_TRUE(full.setsOffset);
    EXPECT_NEAR(full.offset, -1.0, 1e-7);  // velocity 1 leaves the level, velocity 0 is -60 dB
    // Position 96 gives the negative amount -0.5. It needs no offset, because velocity 0 then
    // leaves the level alone and higher velocities lower it.
    EXPECT_EQ(AmountFor(AmountCurve::decibel, 96).offset, 0.0f);
    // Without setsOffset the offset chosen by the route stays in force.
    EXPECT_FALSE(AmountFor(AmountCurve::linear, 0).setsOffset);
}

TEST(ModulationRoutingTest, IntervalStepsCoverTheRange) {
    // Here u is the distance of the control from its centre: position 30 is u = 34, one octave, as
    // in the curve table above.
    struct StepCase {
        int u, octaves, semitones, cents;
    };
    // The rows sit on both sides of each change in step width. Single cents give way to tens of
    // cents (18 is 50, 19 is 60), then to semitones from 23. From 34 the steps are two semitones
    // wide, and from 40 four.
    for (const StepCase& c : {StepCase{10, 0, 0, 10},
                              {18, 0, 0, 50},
                              {19, 0, 0, 60},
                              {22, 0, 0, 90},
                              {23, 0, 1, 0},
                              {33, 0, 11, 0},
                              {34, 1, 0, 0},
                              {39, 1, 10, 0},
                              {40, 2, 0, 0},
                              {42, 2, 8, 0},
                              {64, 10, 0, 0}}) {
        const IntervalSteps s = IntervalStep(c.u);
        // The three parts are packed into one number so that a single check covers them: 1 octave
        // and 10 semitones become 11000.
        EXPECT_EQ(s.octaves * 10000 + s.semitones * 100 + s.cents,
                  c.octaves * 10000 + c.semitones * 100 + c.cents)
            << "u " << c.u;
    }
    // The per-octave table is finer near the centre: quarter semitones from 24, half semitones
    // from 36 and whole ones from 52. At u = 1 the step is half a cent, which the curve table
    // above covers.
    for (const StepCase& c : {StepCase{2, 0, 0, 1},
                              {7, 0, 0, 6},
                              {8, 0, 0, 9},
                              {13, 0, 0, 19},
                              {14, 0, 0, 20},
                              {23, 0, 0, 92},
                              {24, 0, 1, 0},
                              {27, 0, 1, 75},
                              {35, 0, 3, 75},
                              {36, 0, 4, 0},
                              {51, 0, 11, 50},
                              {52, 1, 0, 0},
                              {63, 1, 11, 0}}) {
        const IntervalSteps s = IntervalPerOctaveStep(c.u);
        EXPECT_EQ(s.octaves * 10000 + s.semitones * 100 + s.cents,
                  c.octaves * 10000 + c.semitones * 100 + c.cents)
            << "u " << c.u;
    }
}

class ModulationSlotTest : public SoundDataTest {
protected:
    void SetUp() override {
        // The base fixture has to run first, as it creates the data that the program is applied
        // to.
        SoundDataTest::SetUp();
        ApplyProgram(*data, 0);
    }
};

TEST_F(ModulationSlotTest, SourceChangeRecomputesTheAmountWithTheNewCurve) {
    Move(spaceSound, 86, 1);  // slot 2 -> "Osc 1 Pitch"
    Move(spaceSound, 66, 9);  // from "LFO 1"
    // For slot 2 the amount is index 37, the source 66 and the destination 86. The pair is set
    // first so that this move already uses the interval curve.
    Move(spaceSound, 37, 63);
    EXPECT_NEAR(Targets().F(37), 1.0 / 1200.0 / 16.0, 1e-9);
    EXPECT_EQ(Shown(spaceSound, 37), "+0:00:01");

    // Changing the source alone must convert the unmoved position again: 63 meant one cent and now
    // means half a cent per octave. Were the old amount kept, the slot would carry a value from
    // the wrong scale.
    Move(spaceSound, 66, 1);  // "Keytrack": the per-octave curve, same control position
    EXPECT_EQ(Position(spaceSound, 37), 63);
    EXPECT_NEAR(Targets().F(37), 1.0 / 2400.0, 1e-9);
    EXPECT_EQ(Shown(spaceSound, 37), "+00:00:005/Oct");
    // The slot holds the resolved route, not the chosen entries: field 74 for keytrack, and field
    // 65 as the place to add to.
    EXPECT_EQ(Slots().I(66), 74);
    EXPECT_EQ(Slots().I(106), 65);
}

TEST_F(ModulationSlotTest, VelocityToVolumeUsesTheDecibelOffset) {
    // The destination is not moved, so the test relies on program 0 routing slot 1 to the amp
    // volume.
    Move(spaceSound, 65, 3);  // slot 1: "Velocity" -> "Amp volume"
    Move(spaceSound, 36, 0);
    EXPECT_EQ(Slots().I(65), 76);
    EXPECT_EQ(Slots().I(105), 215);
    EXPECT_NEAR(Targets().F(36), 1.0, 1e-7);
    // The curve's offset replaces the one from the route. For a positive amount it is minus the
    // amount, so full velocity adds 0.
    EXPECT_NEAR(Slots().F(125), -1.0, 1e-7);
    EXPECT_EQ(Shown(spaceSound, 36), "   +60.0 dB");
    // The next pair uses a curve that sets no offset, so the -1 left by the decibel curve has to
    // be overwritten.
    Move(spaceSound, 65, 9);  // an LFO multiplies: the routing's offset 1 again
    EXPECT_EQ(Slots().F(125), 1.0f);
}

TEST_F(ModulationSlotTest, AnotherPartReadsItsOwnProgramForThePair) {
    // Part 5's slot 1 pairs with its own destination, not the edited part's.
    Move(spaceSound, 85, 1);  // edited part: slot 1 -> "Osc 1 Pitch"
    // The destination is written straight into part 5's stored program and is not applied. When
    // the source is applied next, it has to find its partner there; with the edited part's
    // destination the add field would be 65 instead of 215.
    data->currentProgram[5][85] = 22;
    ApplySoundParam(*data, 5, 65, 13, false);  // part 5: "ModWheel" -> "Amp volume"
    EXPECT_EQ(E().partSlots[5].I(105), 215);
    EXPECT_EQ(E().partSlots[0].I(105), 65);
}

}  // namespace
}  // namespace zendari::test
