// The 8D morph below the window: the assignment commands and the one-axis
// rule, the entries' layout in the slots and in a program record, the
// periodic application of the assigned values, the glide at the speed
// slider's ends, and the pad's geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "MorphAssign.h"
#include "MorphPad.h"
#include "MorphProgram.h"
#include "ParameterSmoothing.h"
#include "SlotIds.h"
#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

constexpr int cutoff = 16;     // "Filter 1 Cutoff", slider 128
constexpr int resonance = 17;  // "Filter 1 Resonance", slider 128

class MorphTest : public SoundDataTest {
protected:
    MorphEntry Entry(int axis, int n, int part = 0) {
        return UnpackMorphEntry(MorphEntryWord(*data, part, axis, n));
    }
    uint32_t Word(int axis, int n) { return MorphEntryWord(*data, 0, axis, n); }
    void Put(int axis, int n, MorphEntry e) {
        SetMorphEntryWord(*data, 0, axis, n, PackMorphEntry(e));
    }
};

TEST_F(MorphTest, AssignCommandsSetTheEntrysValues) {
    struct Case {
        const char* what;
        MorphOperation operation;
        int oldUpper, oldLower;  // negative: the entry starts empty
        int value, max;
        int upper, lower;
    };
    const Case cases[] = {
        {"upper keeps the lower", MorphOperation::upper, 100, 20, 77, 128, 77, 20},
        {"lower keeps the upper", MorphOperation::lower, 100, 20, 77, 128, 100, 77},
        {"upper on an empty entry", MorphOperation::upper, -1, -1, 90, 128, 90, 0},
        {"center near the top", MorphOperation::center, -1, -1, 100, 128, 128, 72},
        {"center near the bottom", MorphOperation::center, -1, -1, 30, 128, 60, 0},
        {"distance within range", MorphOperation::distance, 100, 20, 90, 128, 90, 30},
        {"distance above twice the centre", MorphOperation::distance, 100, 20, 130, 255, 120, 0},
        {"distance below the centre", MorphOperation::distance, 100, 20, 10, 128, 10, 110},
        {"distance pushed against the top", MorphOperation::distance, 120, 100, 10, 128, 92, 128},
    };
    for (const Case& c : cases) {
        SetMorphEntryWord(*data, 0, 2, 0, 0);
        if (c.oldUpper >= 0) Put(2, 0, {spaceSound, cutoff, c.oldUpper, c.oldLower});
        Assign(*data, c.operation, 2, {spaceSound, cutoff, c.value, c.max});
        const MorphEntry e = Entry(2, 0);
        EXPECT_EQ(e.space, spaceSound) << c.what;
        EXPECT_EQ(e.index, cutoff) << c.what;
        EXPECT_EQ(e.upper, c.upper) << c.what;
        EXPECT_EQ(e.lower, c.lower) << c.what;
    }
    Assign(*data, MorphOperation::clear, 2, {spaceSound, cutoff, 5, 128});
    EXPECT_EQ(Word(2, 0), 0u) << "clear empties the entry";
}

TEST_F(MorphTest, EntriesPackSpaceIndexAndValuesIntoOneWord) {
    Assign(*data, MorphOperation::center, 0, {spaceSound, cutoff, 30, 128});
    // Space 0 XOR 15, index 16, upper 60, lower 0.
    EXPECT_EQ(Word(0, 0), 0xF0103C00u);
    EXPECT_EQ(Slots().U(slotMorphAssignments), 0xF0103C00u) << "axis 0, entry 0: slot 416";
    Assign(*data, MorphOperation::upper, 7, {spaceSound, 298, 255, 255});
    EXPECT_EQ(Slots().U(slotMorphAssignments + 56), 0xF12AFF00u) << "axis 7: slot 472";
    EXPECT_EQ(PackMorphEntry({spaceGlobal, 12, 1, 2}), 0xD00C0102u);
}

TEST_F(MorphTest, AParameterBelongsToOneAxisAndAFullAxisTakesNoMore) {
    Assign(*data, MorphOperation::upper, 1, {spaceSound, cutoff, 100, 128});
    Assign(*data, MorphOperation::upper, 1, {spaceSound, resonance, 50, 128});
    Assign(*data, MorphOperation::lower, 3, {spaceSound, cutoff, 20, 128});
    EXPECT_FALSE(AxisCarries(*data, 1, spaceSound, cutoff)) << "moved off axis 1";
    EXPECT_TRUE(AxisCarries(*data, 1, spaceSound, resonance));
    ASSERT_TRUE(AxisCarries(*data, 3, spaceSound, cutoff));
    EXPECT_EQ(Entry(3, 0).upper, 0) << "a new entry: the old values of an empty one";
    EXPECT_EQ(Entry(3, 0).lower, 20);
    // Assigning again on the same axis keeps its entry.
    Assign(*data, MorphOperation::upper, 3, {spaceSound, cutoff, 99, 128});
    EXPECT_EQ(Entry(3, 0).upper, 99);
    EXPECT_EQ(Word(3, 1), 0u);

    // Eight parameters fill axis 5; the ninth is ignored and stays where it was.
    for (int i = 0; i < morphEntriesPerAxis; ++i)
        Assign(*data, MorphOperation::upper, 5, {spaceSound, 7 + i, 10 + i, 128});
    Assign(*data, MorphOperation::upper, 5, {spaceSound, resonance, 1, 128});
    EXPECT_FALSE(AxisCarries(*data, 5, spaceSound, resonance));
    EXPECT_TRUE(AxisCarries(*data, 1, spaceSound, resonance));
    for (int i = 0; i < morphEntriesPerAxis; ++i) EXPECT_EQ(Entry(5, i).index, 7 + i);

    const auto mark = MorphMarkOf(*data, spaceSound, cutoff);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->axis, 3);
    EXPECT_EQ(mark->upper, 99);
    EXPECT_EQ(mark->lower, 20);
    EXPECT_FALSE(MorphMarkOf(*data, spaceSound, 20));
    data->editedPart = 4;
    EXPECT_FALSE(MorphMarkOf(*data, spaceSound, cutoff)) << "assignments belong to the part";
}

TEST_F(MorphTest, ParameterListNamesTheEntriesInOrder) {
    Put(6, 0, {spaceSound, resonance, 1, 2});
    Put(6, 2, {spaceSound, 0, 1, 2});  // index field 0: not listed
    Put(6, 5, {spaceSound, 298, 1, 2});
    EXPECT_EQ(ParameterList(*data, 6),
              (std::vector<std::string>{"Filter 1 Resonance", "Morph speed [seconds]"}));
    EXPECT_TRUE(ParameterList(*data, 0).empty());
}

TEST_F(MorphTest, StoreAndLoadCarryPositionsEntriesAndLabels) {
    Slots().SetF(slotMorphTarget + 2, 0.7f);
    Slots().SetF(slotMorphCurrent + 2, 0.25f);
    Slots().SetF(slotMorphTarget + 7, 1.0f);
    Put(4, 3, {spaceSound, cutoff, 100, 20});
    SetAxisLabelText(*data, 1, "a label far longer than fifteen");
    ProgramRecord record{};
    AxisLabels labels{};
    labels.fill(0xAA);
    StoreMorph(*data, data->editedPart, record, labels);
    EXPECT_EQ(record[301], 89) << "trunc(128 x 0.7)";
    EXPECT_EQ(record[309], 32);
    EXPECT_EQ(record[306], 128);
    const int at = 416 + 4 * (8 * 4 + 3);
    EXPECT_EQ(record[at], 0xF0);
    EXPECT_EQ(record[at + 1], 0x10);
    EXPECT_EQ(record[at + 2], 100);
    EXPECT_EQ(record[at + 3], 20);
    EXPECT_EQ(std::string(labels.begin() + 16, labels.begin() + 31), "a label far lon");
    EXPECT_EQ(labels[31], 0) << "zero-terminated";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(labels.data())), "Morph 1-X");
    EXPECT_EQ(labels[15], 0) << "the rest of a label is zero";

    // Part 5 loads what part 0 stored.
    data->editedPart = 5;
    record[300] = 200;  // beyond the end of the axis: kept to 1
    LoadMorph(*data, data->editedPart, record, labels);
    const PartSlotArray& five = Slots(5);
    EXPECT_FLOAT_EQ(five.F(slotMorphTarget + 2), 89.0f / 128.0f);
    EXPECT_FLOAT_EQ(five.F(slotMorphCurrent + 2), 0.25f);
    EXPECT_FLOAT_EQ(five.F(slotMorphTarget + 1), 1.0f);
    EXPECT_EQ(Entry(4, 3, 5).upper, 100);
    EXPECT_EQ(AxisLabelText(*data, 1), "a label far lon");
    EXPECT_EQ(AxisLabelText(*data, 7), "Morph 4-Y");
}

// An assigned slider of range 128 receives max - v with
// v = trunc((x + 0.003) U + (1 - x) L), but only when the axis has moved by
// 0.001 since it was last applied.
TEST_F(MorphTest, RefreshSendsTheInterpolatedValueWhenTheAxisMoves) {
    Put(0, 0, {spaceSound, cutoff, 100, 20});
    Put(0, 4, {spaceSound, resonance, 0, 128});
    Put(1, 0, {spaceSound, 20, 128, 0});
    const auto at = [&](int axis, float x) { Slots().SetF(slotMorphCurrent + axis, x); };

    at(0, 0.5f);
    MorphRefresh(*data);
    EXPECT_EQ(Position(spaceSound, cutoff), 128 - 60) << "trunc(50.3 + 10)";
    EXPECT_EQ(Position(spaceSound, 20), DefaultPosition(spaceSound, 20)) << "axis 1 stood still";

    Move(spaceSound, cutoff, 5);
    at(0, 0.5009f);
    MorphRefresh(*data);
    EXPECT_EQ(Position(spaceSound, cutoff), 5) << "under 0.001: not applied again";
    at(0, 0.5011f);
    MorphRefresh(*data);
    EXPECT_EQ(Position(spaceSound, cutoff), 128 - 60);

    at(0, 1.0f);
    at(1, 1.0f);
    MorphRefresh(*data);
    EXPECT_EQ(Position(spaceSound, resonance), 128) << "upper 0, lower 128 at 1.0: value 0";
    EXPECT_EQ(Position(spaceSound, cutoff), 128 - 100);
    EXPECT_EQ(Position(spaceSound, 20), 0) << "trunc(1.003 x 128) kept to the slider's range";
    EXPECT_NEAR(Targets().F(20), std::pow(10.0, (-40.0 + 128.0 * 80.0 / 127.0) / 20.0), 1e-4)
        << "and applied";

    // After loading, the loaded positions count as applied.
    Move(spaceSound, cutoff, 5);
    ProgramRecord record{};
    StoreMorph(*data, data->editedPart, record, data->currentLabels[0]);
    LoadMorph(*data, data->editedPart, record, data->currentLabels[0]);
    MorphRefresh(*data);
    EXPECT_EQ(Position(spaceSound, cutoff), 5);
    // A starting position set from the command line is applied at the next refresh.
    SetMorphPosition(*data, 0, 0.0);
    MorphRefresh(*data);
    EXPECT_EQ(Position(spaceSound, cutoff), 128 - 20);
}

TEST_F(MorphTest, TheGlideAtTheSpeedSlidersEnds) {
    E().activePart.SetI(0, 0);
    E().activePart.SetI(1, -1);  // no voices: no glide
    for (int part : {0, 1}) {
        Slots(part).SetF(slotMorphTarget, 1.0f);
        Slots(part).SetF(slotMorphCurrent, 0.0f);
    }
    // Position 128: 0.01 s, coefficient 1 - 0.2^5.
    ApplySoundParam(*data, 0, slotMorphFactor, 128, false);
    EXPECT_NEAR(Slots().F(slotMorphFactor), 1.0 - std::pow(0.2, 5), 1e-6);
    SmoothMorph(E());
    EXPECT_NEAR(1.0 - Slots().F(slotMorphCurrent), std::pow(0.2, 5), 1e-6);
    EXPECT_EQ(Slots(1).F(slotMorphCurrent), 0.0f);

    // Position 0: 100 s, 80 % of the way in 2000 glide steps.
    ApplySoundParam(*data, 0, slotMorphFactor, 0, false);
    Slots().SetF(slotMorphCurrent, 0.0f);
    for (int i = 0; i < 2000; ++i) SmoothMorph(E());
    EXPECT_NEAR(Slots().F(slotMorphCurrent), 0.8, 1e-3);
}

TEST(MorphPad, PointsMapToTheirQuadrantAndPositions) {
    struct Case {
        double x, y;
        int quadrant;
        double px, py;
    };
    // u = (x - 300) / 260, w = (190 - y) / 160 (to 5e-5); d = u - w, s = u + w;
    // X = (clamp(|d| - 0.09375, 0.05, 0.95) - 0.05) / 0.9, Y likewise from |s|.
    const Case cases[] = {
        {300, 100, 1, 0.465307, 0.465307},  // d = -0.5625, s = 0.5625
        {430, 190, 2, 0.395859, 0.395859},  // d = s = 0.5
        {260, 300, 3, 0.433254, 0.775151},  // d = 0.5337, s = -0.8414
        {100, 250, 4, 0.278333, 1.0},       // s = -1.144: beyond the corner
        {302, 189, 2, 0.0, 0.0},            // at the centre
        {590, 20, 2, 0.0, 1.0},             // d = 0.053 lies in the edge band
        {300, 30, 1, 0.951441, 0.951441},   // the top corner, 160 pixels up
        {150, 120, 4, 0.967467, 0.0},
    };
    for (const Case& c : cases) {
        const PadPoint p = PadPointAt({c.x, c.y});
        EXPECT_EQ(p.quadrant, c.quadrant) << c.x << ", " << c.y;
        EXPECT_NEAR(p.x, c.px, 1e-5) << c.x << ", " << c.y;
        EXPECT_NEAR(p.y, c.py, 1e-5) << c.x << ", " << c.y;
    }
}

TEST(MorphPad, MarkersMapBackToTheirPositions) {
    for (int q = 1; q <= padQuadrants; ++q) {
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.3, 0.8}, {1.0, 0.5}, {1.0, 1.0}}) {
            const PadCoordinates at = PadCoordinatesOf(q, x, y);
            const PadPoint back = PadPointAt(at);
            EXPECT_EQ(back.quadrant, q) << x << ", " << y;
            EXPECT_NEAR(back.x, x, 1e-9);
            EXPECT_NEAR(back.y, y, 1e-9);
        }
    }
    // The top quadrant's far corner lies above the centre.
    const PadCoordinates top = PadCoordinatesOf(1, 1.0, 1.0);
    EXPECT_NEAR(top.x, 300.0, 1e-6);
    EXPECT_LT(top.y, 30.0);
}

}  // namespace
}  // namespace zendari::test
