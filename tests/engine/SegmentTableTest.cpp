// Segment table builder and evaluation: flat ends, rounding of the abscissa
// (ties to even, upper half of a segment evaluated on the next one), the
// point interpolation and the time-constant formula.
#include <gtest/gtest.h>

#include <cmath>

#include "SegmentTable.h"

namespace zendari {
namespace {

double Square(double x, int, const void*) { return x * x; }

TEST(SegmentTable, FlatEndsAndLinesThroughSamplePoints) {
    SegmentTable<8> t;
    BuildFlat(t, Square, nullptr, 0);
    EXPECT_EQ(t.seg[0].slope, 0.0f);
    EXPECT_EQ(t.seg[0].offset, 0.0f);
    EXPECT_EQ(t.seg[7].slope, 0.0f);
    EXPECT_EQ(t.seg[7].offset, 64.0f);  // f(x_8)
    // Segment 3 is the line through (3, 9) and (4, 16).
    EXPECT_FLOAT_EQ(t.seg[3].slope, 7.0f);
    EXPECT_FLOAT_EQ(3.0f * t.seg[3].slope + t.seg[3].offset, 9.0f);
}

TEST(SegmentTable, LookUpRoundsTheAbscissaTiesToEven) {
    SegmentTable<8> t;
    BuildFlat(t, Square, nullptr, 0);
    struct Case {
        float x;
        int segment;
    };
    // 2.5 rounds to 2, 3.5 to 4; 3.6 (upper half of segment 3) uses segment 4.
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {3.4f, 3}, {3.6f, 4}, {-5.0f, 0}, {100.0f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentIndex(t, c.x), c.segment) << "x = " << c.x;
        const Segment& s = t.seg[c.segment];
        EXPECT_FLOAT_EQ(LookUp(t, c.x), c.x * s.slope + s.offset) << "x = " << c.x;
    }
}

TEST(SegmentTable, SignalTablesAreCentredOnZero) {
    SegmentTable<4096> t;
    BuildFlat(t, Square, nullptr, -2048);
    EXPECT_EQ(SegmentIndex(t, 0.0f), 2048);
    EXPECT_FLOAT_EQ(LookUp(t, 100.0f), 10000.0f);
    EXPECT_FLOAT_EQ(LookUp(t, -3000.0f), LookUp(t, -2048.5f));  // flat below the table
    // Beyond the integer range the nearer end is still chosen.
    EXPECT_EQ(SegmentIndex(t, 3e9f), 4095);
    EXPECT_EQ(SegmentIndex(t, -3e9f), 0);
}

TEST(SegmentTable, InterpolatePointsWalksIntervalsInOrder) {
    const double xs[] = {0.0, 0.5, 1.0};
    const double ys[] = {2.0, 4.0, 0.0};
    EXPECT_DOUBLE_EQ(InterpolatePoints(0.25, xs, ys, 3), 3.0);
    EXPECT_DOUBLE_EQ(InterpolatePoints(0.75, xs, ys, 3), 2.0);
    EXPECT_DOUBLE_EQ(InterpolatePoints(-0.5, xs, ys, 3), 0.0);  // first interval extended
    EXPECT_DOUBLE_EQ(InterpolatePoints(2.0, xs, ys, 3), 0.0);   // last value
}

TEST(SegmentTable, TimeToCoefClosesEightyPercentInTheGivenTime) {
    const double msPerTick = 32000.0 / 44100.0;
    for (double seconds : {0.001, 0.05, 2.0}) {
        const double c = TimeToCoef(seconds, msPerTick);
        const double ticks = seconds * 1000.0 / msPerTick;
        EXPECT_NEAR(std::pow(1.0 - c, ticks), 0.2, 1e-4) << seconds << " s";
    }
}

}  // namespace
}  // namespace zendari
