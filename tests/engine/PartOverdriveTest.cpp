// Part overdrive: one signal on both channels, each type reading its own
// curve at its own scale, and the crossover bands mixed by the tone control
// with the frequency responses of their first-order sections.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "EffectTestSupport.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr double pi = std::numbers::pi;

// Crossover coefficients for `hz`, as applied with "Overdrive cutoff":
// c = sqrt(t^2 - 1) - t with t = 2 - cos(2 pi f / 44100); (c + 1, c, 2 - e, e)
// with e = 1 - f / 22050.
void SetCrossover(PartEffectState& fx, double hz) {
    const double t = 2.0 - std::cos(2.0 * pi * hz / 44100.0);
    const double c = std::sqrt(t * t - 1.0) - t;
    const double e = 1.0 - hz / 22050.0;
    fx.odCoef[0] = float(c + 1.0);
    fx.odCoef[1] = float(c);
    fx.odCoef[2] = float(2.0 - e);
    fx.odCoef[3] = float(e);
}

void SetUpOverdrive(Engine& e, int type, float input, float output, float tone, double hz) {
    PartSlotArray& s = e.partSlots[0];
    s.SetI(slotOverdriveOn, 1);
    s.SetI(slotOverdriveType, type);
    s.SetF(slotOverdriveInput, input);
    s.SetF(slotOverdriveOutput, output);
    s.SetF(slotOverdriveTone, tone);
    SetCrossover(e.partEffects[0], hz);
}

TEST(PartOverdrive, StereoBusBecomesOneSignalOnBothChannels) {
    for (int type : {overdriveHard, overdriveSoft, overdriveTape, overdriveTube}) {
        auto synth = test::MakeSynth();
        Engine& e = synth->engine;
        SetUpOverdrive(e, type, 0.5f, 0.8f, 0.4f, 800.0);
        const auto out = test::RunPartChain(e, 0, 4096, [](int f) {
            return StereoFrame{test::Sine(440, f, 0.3), test::Sine(1234, f, 0.2)};
        });
        for (int f = 0; f < 4096; ++f) ASSERT_EQ(out[f].left, out[f].right) << "type " << type;
        EXPECT_GT(test::Rms(test::Channel(out, true)), 0.01) << "type " << type;
    }
}

// A constant input after the crossover has settled (cutoff 10 kHz, tone 0):
// the output is the curve value at the type's scale, times the compensation
// 1 / (input level + 0.01) for Tape and Tube, less the little that the DC
// blocker (pole 0.9995) has taken after 40 frames.
TEST(PartOverdrive, EachTypeReadsItsCurveAtItsScale) {
    const EngineTables& t = test::Tables();
    struct Case {
        int type;
        const SignalCurve* curve;
        float scale;
        bool compensated;
    };
    const Case cases[] = {{overdriveHard, &t.overdriveHard, 16384.0f, false},
                          {overdriveSoft, &t.overdriveSoft, 16384.0f, false},
                          {overdriveTape, &t.overdriveTape, 2048.0f, true},
                          {overdriveTube, &t.overdriveTube, 2048.0f, true}};
    const float input = 0.1f, output = 0.7f, sum = 0.6f;  // L + R
    for (const Case& c : cases) {
        auto synth = test::MakeSynth();
        Engine& e = synth->engine;
        SetUpOverdrive(e, c.type, input, output, 0.0f, 10000.0);
        const int start = 2 * blockFrames;  // ramps settled on silence first
        const auto out = test::RunPartChain(e, 0, start + 40, [&](int f) {
            return f < start ? StereoFrame{} : StereoFrame{0.4f, 0.2f};
        });
        const double silent = LookUp(*c.curve, 0.0f) * (c.compensated ? 1.0 / (input + 0.01) : 1.0);
        const double driven =
            LookUp(*c.curve, c.scale * sum * input) * (c.compensated ? 1.0 / (input + 0.01) : 1.0);
        // Before the step the DC blocker has absorbed the silent curve value.
        const double step = (driven - silent) * output;
        const double blocked = 1.0 - std::pow(0.9995, 40);
        EXPECT_NEAR(out.back().left - out[start - 1].left, step * (1.0 - blocked),
                    std::abs(step) * 0.01)
            << "type " << c.type;
    }
}

// Small signals (linear part of "Hard": slope 2 / (1 + 0.99) per full scale,
// read at 16384 x) through the bands: low = (1 - p) out / (1 - p z^-1), high =
// (2 - e) out (1 - z^-1) / (1 - e z^-1), mixed (1 - tone) low + 2 tone high,
// then the DC blocker 1 - 0.0005 / (1 - 0.9995 z^-1).
TEST(PartOverdrive, ToneMixesTheCrossoverBands) {
    const double cutoff = 1000.0, input = 0.01, output = 0.8;
    const double k = std::cos(2.0 * pi * cutoff / 44100.0), q = 2.0 - k;
    const double p = q - std::sqrt(q * q - 1.0), e = 1.0 - cutoff / 22050.0;
    const double linear = 8.0 * 2.0 / 1.99 * input;
    auto expected = [&](double tone, double hz) {
        const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * hz / 44100.0);
        const auto low = (1.0 - p) * output / (1.0 - p * z1);
        const auto high = (2.0 - e) * output * (1.0 - z1) / (1.0 - e * z1);
        const auto dc = 1.0 - 0.0005 / (1.0 - 0.9995 * z1);
        return linear * std::abs(((1.0 - tone) * low + 2.0 * tone * high) * dc);
    };
    for (double tone : {0.0, 0.5, 1.0}) {
        for (double hz : {100.0, 1000.0, 10000.0}) {
            auto synth = test::MakeSynth();
            Engine& eng = synth->engine;
            SetUpOverdrive(eng, overdriveHard, float(input), float(output), float(tone), cutoff);
            // 0.5 s of a unit sine split over both channels; measured over the
            // last 0.2 s (a whole number of cycles).
            const auto out = test::RunPartChain(eng, 0, 22050, [&](int f) {
                const float s = test::Sine(hz, f, 0.5);
                return StereoFrame{s, s};
            });
            const double got = test::MagnitudeAt(test::Channel(out, true, 22050 - 8820), hz, 44100);
            EXPECT_NEAR(got, expected(tone, hz), expected(tone, hz) * 0.02)
                << "tone " << tone << " at " << hz << " Hz";
        }
    }
    // The low band alone is a lowpass -3 dB at the crossover frequency.
    EXPECT_NEAR(expected(0.0, cutoff) / expected(0.0, 100.0), 1.0 / std::sqrt(2.0), 0.01);
}

}  // namespace
}  // namespace zendari
