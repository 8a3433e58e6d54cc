// The waveguide measured through its impulse response: the first arrival of
// an impulse has its centroid at the loop delay (the allpass and the damping
// lowpass both have unit gain at DC, so each arrival's sum is the previous
// one times the loop gain and its centroid moves by one period).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Oscillators.h"
#include "VoiceModuleRig.h"
#include "Waveguide.h"

namespace zendari {
namespace {

using test::Impulse;

struct WaveguideSetup {
    float pitch = 0.0f, offset = 0.0f;
    float cutoff = 1.0f, feedback = 0.5f, level = 1.0f;
};

struct WaveguideRig : test::VoiceRig {
    uint32_t noiseSeed = 486723u;
    bool makeNull = false;  // run the null-signal generator every sample

    explicit WaveguideRig(const WaveguideSetup& s) {
        Slots().SetI(slotWaveguideSource, test::rigInput);
        Slots().SetI(slotWaveguideFeedbackSource, sigWDelay);
        Control()[vc::waveguidePitch] = s.pitch;
        Control()[vc::pitchOffset] = s.offset;
        Control()[slotWaveDelayCutoff] = s.cutoff;
        Control()[slotWaveDelayFeedback] = s.feedback;
        Control()[slotWaveDelayLevel] = s.level;
        Render(std::vector<float>(4 * blockFrames, 0.0f));  // settle the ramps
    }

    std::vector<float> Render(const std::vector<float>& input) {
        const WaveguidePartParams p = ReadWaveguidePartParams(Slots());
        return Run(input, WaveguideHandoff, [&] {
            if (makeNull) RenderNoise(Audio(), noiseSeed);
            RenderWaveguide(Audio(), Line(), p);
            return Audio().signal[sigWDelay];
        });
    }
};

// Pitch whose period is `samples` at the table's 131072 / 2^(16 p) samples.
float PitchForPeriod(double samples) {
    return static_cast<float>(std::log2(131072.0 / samples) / 16.0);
}
double PeriodOfPitch(float pitch) {
    return 131072.0 / std::pow(2.0, 16.0 * double(pitch));
}

double Sum(const std::vector<float>& y, double from, double to) {
    double s = 0.0;
    for (std::size_t n = std::size_t(std::max(0.0, std::ceil(from))); n < to && n < y.size(); ++n)
        s += y[n];
    return s;
}

double Centroid(const std::vector<float>& y, double from, double to) {
    double s = 0.0, m = 0.0;
    for (std::size_t n = std::size_t(std::max(0.0, std::ceil(from))); n < to && n < y.size(); ++n) {
        s += y[n];
        m += double(n) * y[n];
    }
    return m / s;
}

// The loop delay is one period of the waveguide pitch, fractions included,
// whatever the damping.
TEST(Waveguide, RingsAtThePlayedPitch) {
    struct Case {
        double period;
        float cutoff;
    };
    for (const Case c : {Case{50.5, 1.0f}, Case{100.5, 0.9f}, Case{200.25, 0.3f},
                         Case{1000.5, 0.8f}, Case{1800.7, 0.6f}, Case{150.5, 0.0f}}) {
        const float pitch = PitchForPeriod(c.period);
        WaveguideRig rig({pitch, 0.0f, c.cutoff});
        const double period = PeriodOfPitch(pitch);
        const std::vector<float> y = rig.Render(Impulse(std::size_t(3 * period), 0.5f));
        EXPECT_NEAR(Centroid(y, 0.0, 1.5 * period), period, 0.02) << "period " << c.period;
        EXPECT_NEAR(Centroid(y, 1.5 * period, 2.5 * period), 2.0 * period, 0.04)
            << "period " << c.period;
    }
}

// The feedback control's magnitude sets the loop gain through the decay
// curve, its sign the polarity: each arrival is the previous one times g.
TEST(Waveguide, FeedbackSignInvertsTheLoop) {
    const float pitch = PitchForPeriod(100.5);
    const double period = PeriodOfPitch(pitch);
    for (float v : {0.8f, -0.8f, 0.3f, -0.3f}) {
        WaveguideRig rig({pitch, 0.0f, 0.9f, v});
        const std::vector<float> y = rig.Render(Impulse(std::size_t(4 * period), 0.5f));
        const double x = 128.0 * (std::abs(v) + 1e-13);
        const double g = std::copysign(
            std::exp(std::log(0.2) / (std::pow(2.0, x / 10.666666666666666) * 0.005 * 441.0)), v);
        const double s1 = Sum(y, 0.5 * period, 1.5 * period);
        const double s2 = Sum(y, 1.5 * period, 2.5 * period);
        const double s3 = Sum(y, 2.5 * period, 3.5 * period);
        EXPECT_NEAR(s1, 0.5, 1e-4) << "feedback " << v;
        EXPECT_NEAR(s2 / s1, g, 1e-3) << "feedback " << v;
        EXPECT_NEAR(s3 / s2, g, 1e-3) << "feedback " << v;
    }
}

// Periods beyond the line play at the longest delay, 2047 samples plus the
// half sample of the allpass (about 21.5 Hz at 44.1 kHz), including pitches
// just below the point where the delay curve leaves its cap, and when the
// common pitch modulation takes the pitch there.
TEST(Waveguide, LongPeriodsPlayAtTheLongestDelay) {
    const float edge = 1535.6f / 4096.0f;  // rounds onto the first uncapped segment
    const WaveguideSetup cases[] = {
        {0.0f}, {1000.0f / 4096.0f}, {edge}, {edge - 0.01f, 0.01f}, {-0.3f}};
    for (const WaveguideSetup& s : cases) {
        WaveguideRig rig(s);
        const std::vector<float> y = rig.Render(Impulse(5000, 0.5f));
        EXPECT_LE(rig.Audio().wgDelay, 2047) << "pitch " << s.pitch << " offset " << s.offset;
        EXPECT_NEAR(Centroid(y, 0.0, 3000.0), 2047.5, 0.02)
            << "pitch " << s.pitch << " offset " << s.offset;
    }
}

// The common pitch modulation moves the integer length only; the allpass
// keeps the fraction of the unmodulated pitch. A period of 400.5 samples an
// octave up: length round(200.25 - 0.5) = 200 plus the unmodulated 0.5.
TEST(Waveguide, CommonPitchOffsetMovesTheIntegerLength) {
    const float pitch = PitchForPeriod(400.5);
    WaveguideRig rig({pitch, 1.0f / 16.0f});
    const std::vector<float> y = rig.Render(Impulse(800, 0.5f));
    EXPECT_NEAR(Centroid(y, 0.0, 300.0), 200.5, 0.02);
}

// With input and feedback both "NONE" the line is refilled with the null
// signal only, so the output falls to that level within one line length.
TEST(Waveguide, NoneSourcesDecayToTheNullLevel) {
    WaveguideRig rig({PitchForPeriod(300.0), 0.0f, 0.7f, 0.9f});
    rig.makeNull = true;
    std::vector<float> noise(8192);
    uint32_t seed = 777;
    for (float& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int32_t>(seed)) * 2.3e-10f;
    }
    EXPECT_GT(test::Rms(rig.Render(noise)), 0.05);
    rig.Slots().SetI(slotWaveguideSource, sigNull);
    rig.Slots().SetI(slotWaveguideFeedbackSource, sigNull);
    const std::vector<float> y = rig.Render(std::vector<float>(3 * waveguideLength, 0.0f));
    const std::vector<float> tail(y.end() - waveguideLength, y.end());
    // Null signal below 2^-31, times input gain plus loop gain (2), times the
    // allpass's absolute sum (at most 3).
    EXPECT_LT(test::Peak(tail), 3e-9);
}

}  // namespace
}  // namespace zendari
