// The oscillator wave sets: cycles checked against a direct evaluation of
// their harmonic definitions, every band against its harmonic limit (no
// energy above N), the two drawn band-0 cycles, and the band selection.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WaveSets.h"

namespace zendari {
namespace {

using test::Tables;

// The stored cycle: the band table at the 256 sample phases.
std::vector<double> StoredCycle(int shape, int band) {
    // The bands of all shapes lie in one array, the bands of a shape next to each other, so shape
    // 3 band 3 is entry 3 * 8 + 3 = 27.
    const WaveBand& b = Tables().waveBands[shape * waveBandsPerShape + band];
    std::vector<double> s(waveCycleSamples);
    // A phase holds the sample number above 16 fraction bits, so i << 16 falls exactly on sample i
    // and the result is the stored value, not one between two samples.
    for (int i = 0; i < waveCycleSamples; ++i) s[i] = PhaseLookUp(b, uint32_t(i) << 16);
    return s;
}

// Float evaluation error of x * slope + offset at a sample phase.
double LookUpTolerance(int shape, int band, int i) {
    const Segment& seg = Tables().waveBands[shape * waveBandsPerShape + band][i];
    // Near the end of the cycle the phase reaches 255 * 65536, so the product and the offset can
    // both be far larger than their sum. Rounding grows with those two terms, not with the result,
    // hence a tolerance scaled by them plus a small floor.
    return 2.5e-7 * (std::abs(double(i) * 65536.0 * seg.slope) + std::abs(double(seg.offset))) +
           2e-6;
}

// The harmonic start phases, drawn from x <- x * 214013 + 2531011 seeded 17731.
std::vector<double> HarmonicPhases() {
    // Entry j is the phase of harmonic j, up to 127. Entry 0 takes the first draw, about 4.824,
    // but no harmonic reads it; dropping that draw would shift every later phase.
    std::vector<double> phi(128);
    uint32_t x = 17731;
    for (double& p : phi) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        x = x * 214013u + 2531011u;
        // Bits 16 to 30 give 0..32767, mapped onto 0..6.28 and rounded to single precision.
        p = float(((x >> 16) & 32767u) * 6.28 / 32767.0);
    }
    return phi;
}

// One row of the comparison. `phased` selects the drawn start phases instead of zero, `runningSum`
// stores the accumulated sum instead of the sum itself, and `amplitude` is called with j from 1 to
// `harmonics`, which may not exceed 127 because the phase table ends there.
struct CycleCase {
    std::string name;
    int shape, band, harmonics;
    bool phased, runningSum;
    std::function<double(int)> amplitude;
};

// s_i = sum over j <= N of a_j sin(phi_j + j * 6.28318531 * i / 256), summed
// directly (or its running sum), zero mean, peak 1.
std::vector<double> ReferenceCycle(const CycleCase& c) {
    const std::vector<double> phi = HarmonicPhases();
    std::vector<double> s(waveCycleSamples);
    double running = 0.0;
    for (int i = 0; i < waveCycleSamples; ++i) {
        double v = 0.0;
        for (int j = 1; j <= c.harmonics; ++j)
            v += c.amplitude(j) * std::sin((c.phased ? phi[j] : 0.0) + j * 6.28318531 * i / 256.0);
        // The sum accumulates in double precision; only the stored sample is rounded to float, so
        // rounding errors don't build up along the cycle.
        running += v;
        s[i] = float(c.runningSum ? running : v);
    }
    double mean = 0.0;
    for (double v : s) mean += v / waveCycleSamples;
    double peak = 0.0;
    // Needs the finished mean, and the division below needs the finished peak, so these are three
    // separate passes. At least one harmonic must be non-zero, or the peak would be 0.
    for (double& v : s) peak = std::max(peak, std::abs(v -= mean));
    for (double& v : s) v /= peak;
    return s;
}

bool IsPrime(int j) {
    if (j < 2) return false;
    for (int d = 2; d * d <= j; ++d)
        if (j % d == 0) return false;
    return true;
}

TEST(WaveSets, CyclesMatchTheirHarmonicDefinitions) {
    const double vocalSourceDb[] = {12,  0,   -1,  -3,  -5,  -7,  -9, -11,
                                    -13, -15, -17, -19, -20, -21, -22};
    // The harmonic count of each row equals the entry of HarmonicLimits for its shape and band.
    // Amplitudes matter only relative to each other, since the cycle is normalised.
    const CycleCase cases[] = {
        {"Sawtooth band 3", waveSawtooth, 3, 20, false, false, [](int j) { return 1.0 / j; }},
        {"Parabolic band 6", waveParabolic, 6, 3, false, true, [](int j) { return 1.0 / j; }},
        {"Triangle band 1", waveTriangle, 1, 80, false, false,
         [](int j) { return j % 2 ? std::pow(-1.0, (j - 1) / 2) / (j * j) : 0.0; }},
        {"Formant 4 band 5", waveFormant1 + 3, 5, 3, false, false,
         [](int j) { return 1.0 / (j - 3 - 0.5); }},
        {"Vocal source band 2", waveVocalSource, 2, 40, true, false,
         [&](int j) {
             // From harmonic 16 the level starts at -22.5 dB and drops 0.5 dB per harmonic,
             // reaching -34.5 dB at harmonic 40.
             return std::pow(10.0, (j <= 15 ? vocalSourceDb[j - 1] : -22.5 - 0.5 * (j - 16)) / 20);
         }},
        {"Vocal O band 1", waveVocalO, 1, 80, true, false,
         [](int j) {
             // Two groups of harmonics, 1 to 8 and 21 to 26, with silence between and above them.
             const double a[] = {80, 90, 99, 90, 30, 25, 20, 10};
             const double b[] = {4, 15, 80, 50, 15, 10};
             return j <= 8 ? a[j - 1] : (j >= 21 && j <= 26 ? b[j - 21] : 0.0);
         }},
        {"Quint band 0", waveQuint, 0, 127, true, false,
         [](int j) {
             if (j == 1) return 0.5;
             // Harmonic 3 gets 1, harmonic 6 gets 0.5 and harmonic 96 about 0.103.
             for (int q : {3, 6, 12, 24, 48, 96})
                 if (j == q) return 1.0 / std::sqrt(j - 2.0);
             return 0.0;
         }},
        {"Prime 1 band 7", wavePrime1, 7, 3, true, false, [](int j) { return j == 3 ? 1.0 : 0.0; }},
        {"Not prime band 2", waveNotPrime, 2, 40, true, false,
         [](int j) { return (j == 1 || (j >= 4 && j != 9 && !IsPrime(j))) ? 1.0 / j : 0.0; }},
        {"ResoPulse 12 band 3", waveResoPulse1 + 11, 3, 20, true, false,
         [](int j) { return 1.0 / (j - 11 - 0.5) + 0.5; }},
        {"Slope 12 band 0", waveSlope1 + 11, 0, 127, true, false,
         [](int j) { return j == 1 ? 1.0 : 0.0; }},
        {"Slope 4 band 4", waveSlope1 + 3, 4, 10, true, false,
         [](int j) { return std::pow(1.0 - 3.0 / 11.0, j - 1); }},
        {"NegSlope 9 band 0", waveNegSlope1 + 8, 0, 80, true, false,
         [](int j) {
             // Both branches meet at harmonic 19 with 1.4^18, about 427; above it each harmonic is
             // 5% weaker.
             return j <= 19 ? std::pow(1.4, j - 1) : std::pow(1.4, 18) * std::pow(0.95, j - 19);
         }},
    };
    for (const CycleCase& c : cases) {
        const std::vector<double> want = ReferenceCycle(c);
        const std::vector<double> got = StoredCycle(c.shape, c.band);
        for (int i = 0; i < waveCycleSamples; ++i)
            ASSERT_NEAR(got[i], want[i], LookUpTolerance(c.shape, c.band, i))
                << c.name << ", sample " << i;
    }
}

// Harmonic limit N of each band, per shape (bands 0..7).
std::array<int, 8> HarmonicLimits(int shape) {
    if (shape == waveParabolic) return {127, 80, 40, 20, 10, 5, 3, 1};
    if (shape == waveSine) return {1, 1, 1, 1, 1, 1, 1, 1};
    if (shape >= waveFormant1 && shape < waveVocalSource) return {127, 60, 30, 20, 10, 3, 1, 1};
    // Harmonics 1 and 2 are absent from this shape's top band, so a limit below 3 would leave a
    // silent cycle with no peak to normalise.
    if (shape == wavePrime1) return {127, 80, 40, 20, 10, 5, 3, 3};
    if (shape == wavePrime2) return {127, 80, 40, 20, 10, 5, 5, 5};
    if (shape >= waveResoPulse1 && shape < waveNegSlope1) return {127, 60, 30, 20, 10, 5, 2, 1};
    // Open-ended: covers every shape code from here to the end of the list, so a shape appended
    // later would get these limits too.
    if (shape >= waveNegSlope1) return {80, 40, 20, 10, 5, 3, 1, 1};
    return {127, 80, 40, 20, 10, 5, 2, 1};
}

// Magnitude of harmonic h of a 256-sample cycle.
double HarmonicMagnitude(const std::vector<double>& s, int h) {
    std::complex<double> sum = 0.0;
    for (int i = 0; i < waveCycleSamples; ++i)
        sum += s[i] * std::polar(1.0, -2.0 * std::numbers::pi * h * i / waveCycleSamples);
    // The factor 2 / 256 makes a full-scale sine read 1. Harmonic 128, half the sample count,
    // reads double.
    return 2.0 * std::abs(sum) / waveCycleSamples;
}

TEST(WaveSets, EveryBandIsZeroMeanFullScaleAndHoldsNoHarmonicAboveItsLimit) {
    for (int shape = 0; shape < waveShapeCount; ++shape) {
        const std::array<int, 8> limits = HarmonicLimits(shape);
        for (int band = 0; band < waveBandsPerShape; ++band) {
            // These two cycles are drawn directly rather than summed from harmonics, and the
            // square peaks at 0.75; each has its own test below.
            if (band == 0 && (shape == waveSawtooth || shape == waveSquare)) continue;
            const std::vector<double> s = StoredCycle(shape, band);
            double mean = 0.0, peak = 0.0;
            for (double v : s) {
                mean += v / waveCycleSamples;
                peak = std::max(peak, std::abs(v));
            }
            EXPECT_NEAR(mean, 0.0, 2e-5) << "shape " << shape << " band " << band;
            EXPECT_NEAR(peak, 1.0, 2e-5) << "shape " << shape << " band " << band;
            double strongest = 0.0, above = 0.0;
            // 128 is the highest harmonic that 256 samples can tell apart; anything higher would
            // fold onto a lower one.
            for (int h = 1; h <= 128; ++h) {
                double& largest = h <= limits[band] ? strongest : above;
                largest = std::max(largest, HarmonicMagnitude(s, h));
            }
            // The limit is 100 dB below the strongest harmonic, plus an absolute allowance for
            // rounding.
            EXPECT_LT(above, 1e-5 * strongest + 1e-6)
                << "shape " << shape << " band " << band << " holds energy above harmonic "
                << limits[band];
        }
    }
}

TEST(WaveSets, SquareBandZeroIsThreeQuartersUnnormalised) {
    const std::vector<double> s = StoredCycle(waveSquare, 0);
    // Sample 128 is still high, so 129 samples are high and 127 low, leaving a mean of about
    // 0.006. Comparison is exact because 0.75 has an exact float value.
    for (int i = 0; i < waveCycleSamples; ++i)
        EXPECT_EQ(s[i], i <= 128 ? 0.75 : -0.75) << "sample " << i;
}

TEST(WaveSets, SawtoothBandZeroIsTheNormalisedRamp) {
    std::vector<double> ramp(waveCycleSamples, 0.0);
    // Sample 0 stays at 0, outside the ramp, which falls from 0.86625 at sample 1 to -0.88 at
    // sample 255. The mean is about -0.0068, so the peak after removing it is about 0.8732, at the
    // last sample.
    for (int i = 1; i < waveCycleSamples; ++i) ramp[i] = float((255 - i) * 1.76 / 256 - 0.88);
    double mean = 0.0;
    for (double v : ramp) mean += v / waveCycleSamples;
    double peak = 0.0;
    for (double& v : ramp) peak = std::max(peak, std::abs(v -= mean));
    const std::vector<double> s = StoredCycle(waveSawtooth, 0);
    for (int i = 0; i < waveCycleSamples; ++i)
        EXPECT_NEAR(s[i], ramp[i] / peak, LookUpTolerance(waveSawtooth, 0, i)) << "sample " << i;
}

TEST(WaveSets, BandFollowsTheIncrement) {
    struct Case {
        uint32_t increment, band;
    };
    // The band is the bit length of the whole-sample step in bits 16 to 22: step 1 gives 1, steps
    // 2 and 3 give 2, step 4 gives 3, step 127 gives 7. Bit 23 is left out, so 2^23 falls back to
    // band 0.
    const Case cases[] = {
        {0, 0},
        {65535, 0},
        {65536, 1},
        {2 * 65536, 2},
        {4 * 65536 - 1, 2},
        {4 * 65536, 3},
        {16 * 65536, 5},
        {127 * 65536 + 65535, 7},
        {1u << 23, 0},
        {(1u << 23) + 65535, 0},
        {(1u << 23) + 65536, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BandForIncrement(c.increment), c.band) << "increment " << c.increment;
    EXPECT_EQ(WaveBandIndex(waveTriangle, 4 * 65536), uint32_t(3 * 8 + 3));
    // Code 99 lands on shape 63, and increment 0 selects its band 0, giving index 504.
    EXPECT_EQ(WaveBandIndex(99, 0), uint32_t(63 * 8)) << "shape codes beyond the list clamp";
}

}  // namespace
}  // namespace zendari
