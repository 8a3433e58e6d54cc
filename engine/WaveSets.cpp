// The oscillator wave sets: for each of the 64 shapes and each of its 8 bands
// one cycle of 256 samples, an additive sum of at most N harmonics (N falls
// with the band), made zero-mean and scaled to a peak of 1, then turned into
// a plain segment table. Built once at start-up; the harmonic phases come from
// a fixed generator, so the sets are the same on every start.
#include "WaveSets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zendari {

namespace {

constexpr int maxHarmonic = 127;  // a 256-sample cycle holds harmonics below 128
constexpr int phaseCount = 128;
// The angle of harmonic j at sample i is phase_j + j * cycleAngle * i / 256.
constexpr double cycleAngle = 6.28318531;

using BandHarmonics = std::array<int, waveBandsPerShape>;  // N for bands 0..7
constexpr BandHarmonics rowStandard = {127, 80, 40, 20, 10, 5, 2, 1};
constexpr BandHarmonics rowParabolic = {127, 80, 40, 20, 10, 5, 3, 1};
constexpr BandHarmonics rowSine = {1, 1, 1, 1, 1, 1, 1, 1};
constexpr BandHarmonics rowFormant = {127, 60, 30, 20, 10, 3, 1, 1};
constexpr BandHarmonics rowPrime1 = {127, 80, 40, 20, 10, 5, 3, 3};
constexpr BandHarmonics rowPrime2 = {127, 80, 40, 20, 10, 5, 5, 5};
constexpr BandHarmonics rowNarrow = {127, 60, 30, 20, 10, 5, 2, 1};
constexpr BandHarmonics rowNegSlope = {80, 40, 20, 10, 5, 3, 1, 1};

// Band 0 of two shapes is drawn directly instead of summed.
enum class FirstBand { summed, sawtoothRamp, squareFixed };

struct ShapeHarmonics {
    std::array<double, maxHarmonic + 1> amp{};  // a_j for j = 1..127; a_0 unused
    const BandHarmonics* bands = &rowStandard;
    bool randomPhase = false;
    bool runningSum = false;  // the cycle is the running sum of the series
    FirstBand firstBand = FirstBand::summed;
};

// Level lists in dB of the two vocal sources, from harmonic 1.
constexpr double vocalSourceDb[] = {12,  0,   -1,  -3,  -5,  -7,  -9, -11,
                                    -13, -15, -17, -19, -20, -21, -22};
constexpr double vocalFilteredDb[] = {
    4,   -3,    -6,  -12,   -10, 0,     -2,  -8,    -13, -15,   -17, -19,   -21, -23,  -24, -23,
    -18, -19,   -28, -34.5, -36, -36.5, -37, -37,   -35, -32,   -28, -32,   -35, -38,  -42, -45,
    -47, -48.5, -49, -49.5, -50, -49.5, -48, -47.5, -46, -44,   -40, -34,   -42, -48,  -49, -49.5,
    -50, -50.5, -51, -52,   -52, -51,   -49, -40.5, -40, -50.5, -55, -60.5, -65, -65.5};
static_assert(std::size(vocalFilteredDb) == 62);

// Amplitude lists of the vowel shapes, from harmonic 1; the rest is 0.
constexpr double vocalA[] = {0.5,   0.3,   0.25,  0.25,  0.3,   0.4,   0.7,   1,     0.25,  0.2,
                             0.5,   0.15,  0.08,  0.03,  0.02,  0.015, 0.008, 0.006, 0.005, 0.004,
                             0.004, 0.005, 0.005, 0.006, 0.008, 0.01,  0.02,  0.01,  0.007, 0.005,
                             0.006, 0.007, 0.008, 0.01,  0.015, 0.03,  0.06,  0.03,  0.015, 0.01,
                             0.007, 0.005, 0.004, 0.003, 0.002, 0.001, 0.001};
static_assert(std::size(vocalA) == 47);
constexpr double vocalE[] = {60, 60, 99, 75, 10, 8,  2,  2,  0,  1,  2,  10, 9,
                             70, 80, 20, 15, 40, 41, 40, 20, 40, 35, 20, 10, 3};
constexpr double vocalI[] = {90, 99, 99, 50, 3,  3,  3,  2,  0,  5,  4,  5, 15, 20, 40,
                             8,  5,  8,  10, 80, 99, 70, 85, 80, 60, 20, 5, 2,  1};
constexpr double vocalO[] = {80, 90, 99, 90, 30, 25, 20, 10, 0,  0,  0,  0,  0,
                             0,  0,  0,  0,  0,  0,  0,  4,  15, 80, 50, 15, 10};
constexpr double vocalU[] = {80, 90, 99, 30, 20, 15, 0, 0,  0,  0,  0, 6,
                             8,  0,  0,  0,  0,  0,  8, 10, 11, 10, 4};

constexpr int prime1[] = {3, 7, 9, 11, 13, 17, 19, 23, 29};
constexpr int prime2[] = {5,  7,  9,  11, 13, 17, 19, 23, 29, 31,  37,  41,  43,  47,  53,
                          59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127};
constexpr int quintHarmonics[] = {3, 6, 12, 24, 48, 96};

template <std::size_t N>
void SetFromList(ShapeHarmonics& h, const double (&list)[N]) {
    for (std::size_t i = 0; i < N; ++i) h.amp[i + 1] = list[i];
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

bool IsComposite(int j) {
    for (int d = 2; d * d <= j; ++d)
        if (j % d == 0) return true;
    return false;
}

void DescribeRandomPhaseShape(int code, ShapeHarmonics& h) {
    h.randomPhase = true;
    auto& a = h.amp;
    switch (code) {
        case waveVocalSource:
            for (int j = 1; j <= maxHarmonic; ++j)
                a[j] = DbToGain(j <= 15 ? vocalSourceDb[j - 1] : -22.5 - 0.5 * (j - 16));
            return;
        case waveVocalFiltered:
            for (int j = 1; j <= maxHarmonic; ++j)
                a[j] = DbToGain(j <= 62 ? vocalFilteredDb[j - 1] : -66.0 - 0.5 * (j - 63));
            return;
        case waveVocalA:
            SetFromList(h, vocalA);
            return;
        case waveVocalE:
            SetFromList(h, vocalE);
            return;
        case waveVocalI:
            SetFromList(h, vocalI);
            return;
        case waveVocalO:
            SetFromList(h, vocalO);
            return;
        case waveVocalU:
            SetFromList(h, vocalU);
            return;
        case waveAdd3:
            for (int j = 1; j <= maxHarmonic; j += 3) a[j] = 1.0 / std::sqrt(j);
            return;
        case waveAdd5:
            for (int j = 1; j <= maxHarmonic; j += 4) a[j] = 1.0 / std::sqrt(j);
            return;
        case waveOctave:
            for (int j = 1; j <= maxHarmonic; j *= 2) a[j] = 1.0 / std::sqrt(j);
            return;
        case waveQuint:
            a[1] = 0.5;
            for (int j : quintHarmonics) a[j] = 1.0 / std::sqrt(j - 2.0);
            return;
        case wavePrime1:
            h.bands = &rowPrime1;
            for (int j : prime1) a[j] = 1.0;
            return;
        case wavePrime2:
            h.bands = &rowPrime2;
            for (int j : prime2) a[j] = 1.0 / std::sqrt(j);
            return;
        case waveNotPrime:
            a[1] = 1.0;
            for (int j = 4; j <= 126; ++j)
                if (j != 9 && IsComposite(j)) a[j] = 1.0 / j;
            return;
        default:
            break;
    }
    if (code >= waveResoPulse1 && code < waveSlope1) {
        const int w = code - waveResoPulse1;
        h.bands = &rowNarrow;
        for (int j = 1; j <= maxHarmonic; ++j) a[j] = 1.0 / (j - w - 0.5) + 0.5;
    } else if (code >= waveSlope1 && code < waveNegSlope1) {
        const int w = code - waveSlope1;
        h.bands = &rowNarrow;
        a[1] = 1.0;
        for (int j = 1; j < maxHarmonic; ++j) a[j + 1] = a[j] * (1.0 - w / 11.0);
    } else {
        const int n = code - waveNegSlope1 + 1;
        h.bands = &rowNegSlope;
        a[1] = 1.0;
        for (int j = 1; j < maxHarmonic; ++j) a[j + 1] = a[j] * (j > 2 * n ? 0.95 : 1.4);
    }
}

ShapeHarmonics DescribeShape(int code) {
    ShapeHarmonics h;
    auto& a = h.amp;
    switch (code) {
        case waveSawtooth:
            h.firstBand = FirstBand::sawtoothRamp;
            for (int j = 1; j <= maxHarmonic; ++j) a[j] = 1.0 / j;
            return h;
        case waveParabolic:
            h.bands = &rowParabolic;
            h.runningSum = true;
            for (int j = 1; j <= maxHarmonic; ++j) a[j] = 1.0 / j;
            return h;
        case waveSquare:
            h.firstBand = FirstBand::squareFixed;
            for (int j = 1; j <= maxHarmonic; j += 2) a[j] = 1.0 / j;
            return h;
        case waveTriangle:
            for (int j = 1; j <= maxHarmonic; j += 2) a[j] = (j % 4 == 1 ? 1.0 : -1.0) / (j * j);
            return h;
        case waveSine:
            h.bands = &rowSine;
            a[1] = 1.0;
            return h;
        default:
            break;
    }
    if (code >= waveFormant1 && code < waveVocalSource) {
        const int w = code - waveFormant1;
        h.bands = &rowFormant;
        for (int j = 1; j <= maxHarmonic; ++j) a[j] = 1.0 / (j - w - 0.5);
        return h;
    }
    DescribeRandomPhaseShape(code, h);
    return h;
}

// Start phases of the harmonics: phi = r * 6.28 / 32767 with r the successive
// outputs of x <- x * 214013 + 2531011 (mod 2^32), r = (x >> 16) & 32767.
std::array<float, phaseCount> HarmonicPhases() {
    std::array<float, phaseCount> phi{};
    uint32_t x = 17731u;
    for (float& p : phi) {
        x = x * 214013u + 2531011u;
        const uint32_t r = (x >> 16) & 32767u;
        p = static_cast<float>(r * 6.28 / 32767.0);
    }
    return phi;
}

// sin and cos of j * cycleAngle * i / 256 for every harmonic and sample, so
// that a harmonic with start phase phi is sin(phi) cos + cos(phi) sin.
struct HarmonicBasis {
    std::vector<double> sine, cosine;  // index j * 256 + i

    HarmonicBasis() : sine((maxHarmonic + 1) * waveCycleSamples), cosine(sine.size()) {
        for (int j = 1; j <= maxHarmonic; ++j) {
            for (int i = 0; i < waveCycleSamples; ++i) {
                const double angle = j * cycleAngle * i / waveCycleSamples;
                sine[j * waveCycleSamples + i] = std::sin(angle);
                cosine[j * waveCycleSamples + i] = std::cos(angle);
            }
        }
    }
};

using Cycle = std::array<float, waveCycleSamples>;
using CycleSum = std::array<double, waveCycleSamples>;

// Adds harmonics first..last of a shape to the running double sums.
void AddHarmonics(const ShapeHarmonics& h, const HarmonicBasis& basis,
                  const std::array<float, phaseCount>& phi, int first, int last, CycleSum& sum) {
    for (int j = first; j <= last; ++j) {
        const double a = h.amp[j];
        if (a == 0.0) continue;
        const double sinPhi = h.randomPhase ? std::sin(double(phi[j])) : 0.0;
        const double cosPhi = h.randomPhase ? std::cos(double(phi[j])) : 1.0;
        const double* s = &basis.sine[j * waveCycleSamples];
        const double* c = &basis.cosine[j * waveCycleSamples];
        for (int i = 0; i < waveCycleSamples; ++i) sum[i] += a * (cosPhi * s[i] + sinPhi * c[i]);
    }
}

// Zero mean, then the largest absolute sample scaled to 1.
void Normalise(Cycle& s) {
    double total = 0.0;
    for (float v : s) total += v;
    const float mean = static_cast<float>(total / waveCycleSamples);
    float peak = 0.0f;
    for (float& v : s) {
        v -= mean;
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0.0f)
        for (float& v : s) v /= peak;
}

Cycle SummedCycle(const ShapeHarmonics& h, const CycleSum& sum) {
    Cycle s{};
    double running = 0.0;
    for (int i = 0; i < waveCycleSamples; ++i) {
        running += sum[i];
        s[i] = static_cast<float>(h.runningSum ? running : sum[i]);
    }
    return s;
}

// The sawtooth's band 0: a falling ramp from sample 1 on, sample 0 at zero.
Cycle SawtoothRamp() {
    Cycle s{};
    for (int i = 1; i < waveCycleSamples; ++i)
        s[i] = static_cast<float>((255 - i) * 1.76 / 256.0 - 0.88);
    return s;
}

// The square's band 0: +0.75 for samples 0..128, -0.75 for 129..255.
Cycle SquareFixed() {
    Cycle s{};
    for (int i = 0; i < waveCycleSamples; ++i) s[i] = i <= 128 ? 0.75f : -0.75f;
    return s;
}

double CycleAt(double, int j, const void* context) {
    return static_cast<const float*>(context)[j & (waveCycleSamples - 1)];
}

void StoreBand(EngineTables& t, int code, int band, const Cycle& s) {
    BuildSegmentTablePlain(CycleAt, s.data(), t.waveBands[code * waveBandsPerShape + band].data(),
                           waveSegments, 0.0, 65536.0);
}

// Bands from 7 down to 0 need ever more harmonics, so one running sum serves
// the whole shape.
void BuildShape(EngineTables& t, int code, const HarmonicBasis& basis,
                const std::array<float, phaseCount>& phi) {
    const ShapeHarmonics h = DescribeShape(code);
    CycleSum sum{};
    int summed = 0;
    for (int band = waveBandsPerShape - 1; band >= 0; --band) {
        const int n = (*h.bands)[band];
        if (n < summed) {
            sum.fill(0.0);
            summed = 0;
        }
        AddHarmonics(h, basis, phi, summed + 1, n, sum);
        summed = n;
        if (band == 0 && h.firstBand == FirstBand::squareFixed) {
            StoreBand(t, code, band, SquareFixed());
            continue;
        }
        Cycle s = (band == 0 && h.firstBand == FirstBand::sawtoothRamp) ? SawtoothRamp()
                                                                        : SummedCycle(h, sum);
        Normalise(s);
        StoreBand(t, code, band, s);
    }
}

}  // namespace

void BuildWaveSets(EngineTables& t) {
    const std::array<float, phaseCount> phi = HarmonicPhases();
    const HarmonicBasis basis;
    for (int code = 0; code < waveShapeCount; ++code) BuildShape(t, code, basis, phi);
}

}  // namespace zendari
