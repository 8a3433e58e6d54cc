// The value and signal curves: checked against their definitions at the
// sample points, and against the physics they stand for (a filter section
// built from the coefficient tables is -3 dB at the table's frequency).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>

#include "EngineTables.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using test::Tables;
constexpr double pi = std::numbers::pi;

// Ten octaves over 4096 steps: 20 Hz at x = 0, 640 Hz at 2048 and 20480 Hz at 4096.
double FrequencyAt(double x) { return 20.0 * std::pow(2.0, 10.0 * x / 4096.0); }

struct CurveCase {
    std::string name;
    const ValueCurve* table;
    std::function<double(double)> f;
};

// Every 4096-segment value curve equals its definition at the sample points
// 1..4094 (the two end segments are flat) to the precision of the float
// evaluation x * slope + offset.
TEST(ValueCurves, MatchDefinitionsAtSamplePoints) {
    const EngineTables& t = Tables();
    // Half the angular frequency per sample, which is why the cosine below takes 2 x omega while
    // the tangent and the decay take omega itself.
    auto omega = [](double x) { return pi * FrequencyAt(x) / 44100.0; };
    const CurveCase cases[] = {
        {"PitchToIncrement", &t.pitchToIncrement, [](double x) { return 128.0 * std::pow(2.0, x / 256.0); }},
        {"PitchToDelay", &t.pitchToDelay,
         [](double x) { return std::min(131072.0 / std::pow(2.0, x / 256.0) - 0.5, 2047.0); }},
        {"FormantCos", &t.formantCos, [&](double x) { return std::cos(2 * omega(x)); }},
        {"FormantInvFreq", &t.formantInvFreq, [](double x) { return 660.0 / FrequencyAt(x); }},
        {"FormantDecay", &t.formantDecay, [&](double x) { return std::exp(-omega(x)); }},
        {"FormantAllpassCoef", &t.formantAllpassCoef,
         [&](double x) { return (1 - std::tan(omega(x))) / (1 + std::tan(omega(x))); }},
    };
    for (const CurveCase& c : cases) {
        for (int x = 1; x < 4095; x += 7) {
            const double want = c.f(x);
            const Segment& seg = c.table->seg[x];
            const double got = LookUp(*c.table, static_cast<float>(x));
            // The two terms can be far larger than their sum, so the rounding error follows their
            // size, not the result's. Near the top of PitchToIncrement about 9.1e7 and -8.3e7
            // leave only 8.2e6. The fixed 1e-7 covers values near zero.
            const double ulps = std::abs(x * double(seg.slope)) + std::abs(double(seg.offset));
            EXPECT_NEAR(got, want, 2.5e-7 * ulps + 1e-7)
                << c.name << " at x = " << x;
        }
    }
}

TEST(ValueCurves, PitchToIncrementEdgesAnd440Hz) {
    const EngineTables& t = Tables();
    EXPECT_EQ(LookUp(t.pitchToIncrement, 0.0f), 0.0f);  // segment 0 zeroed
    // 2048 / 256 = 8 octaves above 128, so 128 x 2^8 = 32768.
    EXPECT_FLOAT_EQ(LookUp(t.pitchToIncrement, 4096.0f * 0.5f), 32768.0f);
    const double inc = LookUp(t.pitchToIncrement, 4096.0f * 0.6470571f);
    // Takes 2^24 = 16777216 phase units as one cycle: 440 Hz at 44100 Hz needs an increment of
    // about 167392 per sample.
    EXPECT_NEAR(inc * 44100.0 / 16777216.0, 440.0, 0.05);
}

TEST(ValueCurves, PitchToDelayIsCappedAtTheLineLengthMinusOne) {
    const EngineTables& t = Tables();
    for (int x = 0; x <= 4096; ++x) ASSERT_LE(LookUp(t.pitchToDelay, float(x)), 2047.0f) << x;
    EXPECT_EQ(LookUp(t.pitchToDelay, 0.0f), 2047.0f);
    // The uncapped formula would give about 8700 here; it only drops below 2047 a little above x =
    // 1536.
    EXPECT_EQ(LookUp(t.pitchToDelay, 1000.0f), 2047.0f);
}

TEST(ValueCurves, LevelCurveIsSixtyDecibelsPerUnit) {
    const EngineTables& t = Tables();
    struct Case {
        float a;
        double gain;
    };
    // The gain is 10^(3(A - 1)) between A = 0 and A = 2 and stays at the end values outside, as -1
    // and 3 show. With six decades covered, the tolerance has to be relative.
    const Case cases[] = {{0.0f, 0.001}, {0.5f, std::pow(10.0, -1.5)}, {1.0f, 1.0}, {2.0f, 1000.0},
                          {-1.0f, 0.001}, {3.0f, 1000.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(LookUp(t.levelCurve, 512.0f * c.a), c.gain, c.gain * 1e-5) << "A = " << c.a;
}

// |H| at the digital frequency of a biquad g (1 + k z^-1 + z^-2) / (1 - c1 z^-1 - c2 z^-2).
double BiquadMagnitude(double g, double k, double c1, double c2, double hz) {
    // Only k tells the filter types apart: 2 puts a double zero at half the sample rate for a
    // lowpass, -2 puts it at DC for a highpass. c1 and c2 are added feedback, hence the minus
    // signs in the denominator.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * hz / 44100.0);
    const std::complex<double> num = g * (1.0 + k * z1 + z1 * z1);
    const std::complex<double> den = 1.0 - c1 * z1 - c2 * z1 * z1;
    return std::abs(num / den);
}

// Gain and poles come from separate arguments because the fourth-order sections take them from
// different tables. The response is measured at the frequency that x itself stands for, so x is
// both the setting and the test tone.
double SectionMagnitude(const BiquadCurves& b, const BiquadCurves& poles, double k, float x) {
    return BiquadMagnitude(LookUp(b.gain, x), k, LookUp(poles.c1, x), LookUp(poles.c2, x),
                           FrequencyAt(x));
}

TEST(ValueCurves, BiquadTablesAreMinusThreeDecibelsAtTheirFrequency) {
    const EngineTables& t = Tables();
    const double halfPower = 1.0 / std::sqrt(2.0);
    // About 55 Hz, 640 Hz and 7.5 kHz.
    for (float x : {600.0f, 2048.0f, 3500.0f}) {
        EXPECT_NEAR(SectionMagnitude(t.lp2, t.lp2, 2.0, x), halfPower, 1e-4) << "LP2 x=" << x;
        EXPECT_NEAR(SectionMagnitude(t.hp2, t.hp2, -2.0, x), halfPower, 1e-4) << "HP2 x=" << x;
        // Fourth order: section A's gain with B's poles and the reverse.
        const double lp4 = SectionMagnitude(t.lp4A, t.lp4B, 2.0, x) *
                           SectionMagnitude(t.lp4B, t.lp4A, 2.0, x);
        const double hp4 = SectionMagnitude(t.hp4A, t.hp4B, -2.0, x) *
                           SectionMagnitude(t.hp4B, t.hp4A, -2.0, x);
        // Half power belongs to the two sections in series; neither has to be -3 dB alone.
        EXPECT_NEAR(lp4, halfPower, 1e-4) << "LP4 x=" << x;
        EXPECT_NEAR(hp4, halfPower, 1e-4) << "HP4 x=" << x;
    }
}

TEST(ValueCurves, OnePoleTablesAreMinusThreeDecibelsAtTheirFrequency) {
    const EngineTables& t = Tables();
    for (float x : {800.0f, 2048.0f, 3800.0f}) {
        const double g = LookUp(t.onePoleGain, x), p = LookUp(t.onePolePole, x);
        const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * FrequencyAt(x) / 44100.0);
        EXPECT_NEAR(std::abs(g / (1.0 - p * z1)), 1.0 / std::sqrt(2.0), 1e-4) << "x=" << x;
        // At DC z^-1 is 1 and the gain is g / (1 - p), which equals 1 exactly when g + p = 1.
        EXPECT_NEAR(g + p, 1.0, 1e-6);  // unity gain at DC
    }
}

TEST(ValueCurves, ResonanceAndTimeCurves) {
    const EngineTables& t = Tables();
    EXPECT_NEAR(LookUp(t.resoCurveLP4, 512.0f), 1.8, 1e-5);
    EXPECT_NEAR(LookUp(t.resoCurveLP2, 512.0f), 16.0, 1e-4);
    // 778.24 lies between sample points, so the value comes from a line rather than the exact
    // curve.
    EXPECT_NEAR(LookUp(t.resoCurveCC18, 0.76f * 1024.0f), 20.0, 0.15);
    EXPECT_NEAR(LookUp(t.resoCurveCC24, 1024.0f), 4.1, 1e-5);
    // Envelope times: 0.01 ms at the bottom, 2^17 ms at the top.
    const double msPerTick = 32000.0 / 44100.0;
    // An abscissa of 0.2 rounds to segment 0, which is flat, so the bottom value is read
    // unchanged. TimeToCoef takes seconds, hence 0.00001 for 0.01 ms.
    EXPECT_FLOAT_EQ(LookUp(t.envTimeCoef, 0.2f), TimeToCoef(0.00001, msPerTick));
    EXPECT_NEAR(LookUp(t.envTimeCoef, 200.0f), TimeToCoef(131.072, msPerTick), 1e-9);
    // Halfway up the exponent is half of 17: 2^8.5 ms, about 362 ms.
    EXPECT_NEAR(LookUp(t.envTimeCoef, 64.0f), TimeToCoef(0.001 * std::pow(2.0, 8.5), msPerTick), 1e-7);
    // Here the coefficient is what remains per tick, not the part closed: about 0.482, which
    // leaves 0.2 after 2.205 ticks.
    EXPECT_NEAR(LookUp(t.decayTimeCoef, 0.0f), std::exp(std::log(0.2) / 2.205), 1e-6);
}

TEST(SignalCurves, DriveCurve) {
    const EngineTables& t = Tables();
    EXPECT_NEAR(LookUp(t.driveCurve, 1000.0f), 1000.0 / 1024.0, 1e-5);
    EXPECT_NEAR(LookUp(t.driveCurve, -500.0f), -500.0 / 1024.0, 1e-5);
    // The limit holds from the table's edge outwards, however large the input, and in both
    // directions.
    for (float x : {2048.0f, 2600.0f, 100000.0f}) {
        EXPECT_NEAR(LookUp(t.driveCurve, x), 1.8, 1e-5) << x;
        EXPECT_NEAR(LookUp(t.driveCurve, -x), -1.8, 1e-5) << -x;
    }
}

TEST(SignalCurves, ClipCurveIsSymmetricWithUnitLimit) {
    const EngineTables& t = Tables();
    // A quarter of the way to the limit at 2048 already yields a third of full output.
    EXPECT_NEAR(LookUp(t.clipCurve, 512.0f), 1.0 / 3.0, 1e-6);
    for (float x : {2048.0f, 3000.0f, 1e6f}) EXPECT_NEAR(LookUp(t.clipCurve, x), 1.0, 1e-6) << x;
    for (float x : {100.0f, 700.0f, 1500.0f, 2000.0f})
        EXPECT_FLOAT_EQ(LookUp(t.clipCurve, -x), -LookUp(t.clipCurve, x)) << x;
}

TEST(SignalCurves, OverdriveAndShaperCurvesAtKnownPoints) {
    const EngineTables& t = Tables();
    // Tape and tube sums vanish at u = 0 (their even terms cancel c_0).
    EXPECT_NEAR(LookUp(t.overdriveTape, 0.0f), 0.0, 1e-6);
    EXPECT_NEAR(LookUp(t.overdriveTube, 0.0f), 0.0, 1e-6);
    EXPECT_NEAR(LookUp(t.overdriveSoft, 2048.0f), 0.8, 1e-6);
    // 1024 is u = 0.5, so sin(pi / 4) x 0.85 = 0.601. The top end above is held at 0.8, not at
    // 0.85.
    EXPECT_NEAR(LookUp(t.overdriveSoft, 1024.0f), std::sin(pi / 4) * 0.85, 1e-5);
    // Shape 1 at u = 0 keeps c_0 = 0.34 of the tube step: with T_i(0) =
    // cos(i pi/2) and c_i = s_i / i the even terms sum to H_63 / 2.
    double harmonic63 = 0.0;
    // The sum is about 4.728, so shape 1 should read 0.34 + 2.364 = 2.704 at u = 0.
    for (int m = 1; m <= 63; ++m) harmonic63 += 1.0 / m;
    EXPECT_NEAR(LookUp(t.shaper[0], 0.0f), 0.34 + harmonic63 / 2.0, 1e-4);
    EXPECT_NEAR(LookUp(t.shaper[7], 2048.0f), std::cos(5 * pi), 1e-5);                 // FM 1
    EXPECT_NEAR(LookUp(t.shaper[15], 0.0f), std::cos(pi), 1e-5);                       // Free 3
    // 2048 / 3 = 682.67 is no sample point, hence the wider tolerance.
    EXPECT_NEAR(LookUp(t.shaper[14], 2048.0f / 3.0f), -1.0, 1e-3);                     // Free 2
}

TEST(LfoTables, WaveValuesAtSegmentStarts) {
    const EngineTables& t = Tables();
    struct Case {
        int wave;
        uint32_t phase;
        float value;
    };
    // A cycle is 256 segments of 2^16 phase units, so 64 is a quarter and 192 three quarters. The
    // square is low in the first half and high in the second, and its phases 10 and 200 keep clear
    // of the jumps.
    const Case cases[] = {{lfoSine, 64u << 16, 1.0f},     {lfoSine, 192u << 16, -1.0f},
                          {lfoTriangle, 64u << 16, 1.0f}, {lfoTriangle, 192u << 16, -1.0f},
                          {lfoTriangle, 0, 0.0f},         {lfoSquare, 10u << 16, -1.0f},
                          {lfoSquare, 200u << 16, 1.0f},  {lfoRampUp, 0, -1.0f},
                          {lfoRampUp, 128u << 16, 0.0f},  {lfoRampDown, 0, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(PhaseLookUp(t.lfoWaves[c.wave], c.phase), c.value, 2e-3)
            << "wave " << c.wave << " phase " << c.phase;
}

}  // namespace
}  // namespace zendari
