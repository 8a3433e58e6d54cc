// The value curves built by "InitTransTables": pitch to phase increment and to
// delay length, the level curve, the filter and formant coefficient curves over
// ten octaves (20 Hz to 20480 Hz at 44100 Hz), the resonance curves and the
// two time curves. Flat-ended tables with x0 = 0 and h = 1.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "EngineTables.h"

namespace zendari {

namespace {

// Twice this angle is one sample's phase advance at the given frequency; the cosine curves double
// it, the tangents take it as it is. At x = 4096 it is about 1.459, still below pi / 2, so the
// tangents stay finite and positive.
constexpr double pi = std::numbers::pi;
constexpr double tableRate = 44100.0;
// 32 samples at 44100 Hz, about 0.7256 ms.
constexpr double defaultMsPerTick = 32000.0 / 44100.0;

// One octave per 409.6 steps of x.
double FrequencyAt(double x) { return 20.0 * std::pow(2.0, 10.0 * x / 4096.0); }
double OmegaAt(double x) { return pi * FrequencyAt(x) / tableRate; }

// 256 steps per octave from 128 at x = 0, so 256 at x = 256.
double PitchToIncrementAt(double x, int, const void*) { return 128.0 * std::pow(2.0, x / 256.0); }
// Before the half sample is taken off, this is 2^24 divided by the increment of the same pitch.
// The cap holds up to x = 1536, where the formula gives 2047.5; at x = 1792 the length is 1023.5.
double PitchToDelayAt(double x, int, const void*) {
    return std::min(131072.0 / std::pow(2.0, x / 256.0) - 0.5, 2047.0);
}
// Gives 0.001 at x = 0, 1 at x = 512 and 1000 at x = 1024.
double LevelAt(double x, int, const void*) { return std::pow(10.0, 6.0 * (x / 1024.0 - 0.5)); }

// With q = 2 - cos(w), the smaller root of p * p - 2 * q * p + 1 = 0 is the pole that puts a
// one-pole lowpass 3 dB down at w. q is never below 1, so the square roots taken from it stay
// real.
double OnePoleQ(double x) { return 2.0 - std::cos(2.0 * OmegaAt(x)); }
double OnePoleGainAt(double x, int, const void*) {
    const double q = OnePoleQ(x);
    // Equals 1 minus the pole of OnePolePoleAt, which gives unity gain at DC; a change to one
    // formula needs the other changed too.
    return std::sqrt(q * q - 1.0) + 1.0 - q;
}
double OnePolePoleAt(double x, int, const void*) {
    const double q = OnePoleQ(x);
    return q - std::sqrt(q * q - 1.0);
}
double FormantCosAt(double x, int, const void*) { return std::cos(2.0 * OmegaAt(x)); }
double FormantCos2At(double x, int, const void*) { return 2.0 * std::cos(2.0 * OmegaAt(x)); }
double FormantInvFreqAt(double x, int, const void*) { return 660.0 / FrequencyAt(x); }
// Pole radius of a resonator whose bandwidth is the table frequency in Hz.
double FormantDecayAt(double x, int, const void*) { return std::exp(-OmegaAt(x)); }
double FormantAllpassGainAt(double x, int, const void*) {
    return 1.0 / (1.0 + std::tan(OmegaAt(x)));
}
double FormantAllpassCoefAt(double x, int, const void*) {
    const double t = std::tan(OmegaAt(x));
    // Equals twice FormantAllpassGainAt minus 1; at 11025 Hz the tangent is 1, giving gain 0.5 and
    // coefficient 0.
    return (1.0 - t) / (1.0 + t);
}

// Second-order section coefficients for damping zeta.
struct BiquadSpec {
    double zeta;
    bool highpass;
};
enum BiquadPart { biquadGain, biquadC1, biquadC2 };
struct BiquadContext {
    BiquadSpec spec;
    BiquadPart part;
};

double BiquadAt(double x, int, const void* context) {
    const auto& c = *static_cast<const BiquadContext*>(context);
    const double w = OmegaAt(x);
    // The highpass uses the reciprocal of the tangent, so one gain formula serves both types and
    // only C1 changes sign.
    const double b = c.spec.highpass ? std::tan(pi / 2.0 - w) : std::tan(w);
    const double b2 = b * b;
    const double z = c.spec.zeta;
    const double d = 1.0 + 2.0 * z * b + b2;
    switch (c.part) {
        case biquadGain:
            return b2 / d;
        case biquadC1:
            return c.spec.highpass ? 2.0 * (b2 - 1.0) / d : 2.0 * (1.0 - b2) / d;
        case biquadC2:
            // The numerator factors into (1 - 2zb + b2) * d, so this is -(1 - 2zb + b2) / d.
            // Replacing b by 1 / b leaves that unchanged, hence no highpass case.
            return -((1.0 - b2) * (1.0 - b2) + 4.0 * b2 * (1.0 - z * z)) / (d * d);
    }
    return 0.0;
}

void BuildBiquad(BiquadCurves& curves, BiquadSpec spec) {
    BiquadContext gain{spec, biquadGain}, c1{spec, biquadC1}, c2{spec, biquadC2};
    BuildFlat(curves.gain, BiquadAt, &gain, 0);
    BuildFlat(curves.c1, BiquadAt, &c1, 0);
    BuildFlat(curves.c2, BiquadAt, &c2, 0);
}

struct PointList {
    const double* xs;
    const double* ys;
    int count;
};

double ResonanceAt(double x, int, const void* context) {
    const auto& p = *static_cast<const PointList*>(context);
    return InterpolatePoints(x / 1024.0, p.xs, p.ys, p.count);
}

// P is deduced from both arrays, so lists of unequal length do not compile.
template <int N, int P>
void BuildResonance(SegmentTable<N>& t, const double (&xs)[P], const double (&ys)[P]) {
    const PointList points{xs, ys, P};
    BuildFlat(t, ResonanceAt, &points, 0);
}

double EnvTimeAt(double x, int, const void*) {
    // The curve doubles 17 times over 128 steps, from 0.001 towards 131.072 at x = 128; x = 0 gets
    // 0.00001 instead, a near-instant time.
    const double t = x > 0.0 ? 0.001 * std::pow(2.0, x / 7.529411764705882) : 0.00001;
    return TimeToCoef(t, defaultMsPerTick);
}

double DecayTimeAt(double x, int, const void*) {
    const double a = std::pow(2.0, x / 10.666666666666666);
    // The factor that falls to 0.2 after a * 2.205 multiplications: at x = 32, a is 8, and 17.64
    // multiplications by about 0.913 leave 0.2.
    return std::exp(std::log(0.2) / (a * 0.005 * 44100.0 / 100.0));
}

void BuildResonanceCurves(EngineTables& t) {
    static constexpr double lp4x[] = {0, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0.9, 1};
    static constexpr double lp4y[] = {2, 2, 1.9, 1.8, 1.72, 1.56, 1.4, 1.36, 1.36};
    BuildResonance(t.resoCurveLP4, lp4x, lp4y);

    static constexpr double lp2x[] = {0,    0.15, 0.25, 0.28, 0.31, 0.34, 0.37, 0.4,  0.43,
                                      0.46, 0.5,  0.53, 0.56, 0.59, 0.62, 0.65, 0.68, 0.71,
                                      0.75, 0.78, 0.81, 0.84, 0.87, 0.9,  0.93, 0.96, 1};
    static constexpr double lp2y[] = {51,   50,  49,  48,   47,   46,  37,  30,   23.9,
                                      19.4, 16,  12.9, 10.4, 8.44, 7,   5.7, 4.7,  3.9,
                                      3.2,  2.7, 2.3, 1.94, 1.65, 1.44, 1.25, 1.1, 1};
    BuildResonance(t.resoCurveLP2, lp2x, lp2y);

    static constexpr double cc18x[] = {0,    0.1,  0.3, 0.4,  0.5, 0.6, 0.7,
                                       0.75, 0.76, 0.82, 0.85, 0.9, 0.94, 1};
    static constexpr double cc18y[] = {5,    5,  7.2, 8,   8.4, 10,  14,
                                       17.6, 20, 18.4, 11, 5.4, 3.6, 3};
    BuildResonance(t.resoCurveCC18, cc18x, cc18y);

    static constexpr double cc24x[] = {0, 0.5, 0.7, 0.8, 0.9, 1};
    static constexpr double cc24y[] = {5, 5, 6, 9, 6, 4.1};
    BuildResonance(t.resoCurveCC24, cc24x, cc24y);
}

}  // namespace

void InitTransTables(EngineTables& t) {
    BuildFlat(t.pitchToIncrement, PitchToIncrementAt, nullptr, 0);
    // Must come after the BuildFlat call that fills the table: it replaces the first segment,
    // which the formula would start at 128, with zeros.
    t.pitchToIncrement.seg[0] = Segment{0.0f, 0.0f};
    BuildFlat(t.pitchToDelay, PitchToDelayAt, nullptr, 0);
    BuildFlat(t.levelCurve, LevelAt, nullptr, 0);
    BuildFlat(t.onePoleGain, OnePoleGainAt, nullptr, 0);
    BuildFlat(t.onePolePole, OnePolePoleAt, nullptr, 0);
    BuildFlat(t.formantCos, FormantCosAt, nullptr, 0);
    BuildFlat(t.formantCos2, FormantCos2At, nullptr, 0);
    BuildFlat(t.formantInvFreq, FormantInvFreqAt, nullptr, 0);
    BuildFlat(t.formantDecay, FormantDecayAt, nullptr, 0);
    BuildFlat(t.formantAllpassGain, FormantAllpassGainAt, nullptr, 0);
    BuildFlat(t.formantAllpassCoef, FormantAllpassCoefAt, nullptr, 0);

    // The A and B sections form a fourth-order Butterworth pair: at the cutoff each has gain 1 /
    // (2 * zeta), about 0.541 and 1.307, together 0.707. zeta2 gives that same 3 dB drop in one
    // section.
    constexpr double zetaA = 0.923879533, zetaB = 0.382683432, zeta2 = 0.707106781;
    BuildBiquad(t.lp4A, {zetaA, false});
    BuildBiquad(t.lp4B, {zetaB, false});
    BuildBiquad(t.hp4A, {zetaA, true});
    BuildBiquad(t.hp4B, {zetaB, true});
    BuildBiquad(t.lp2, {zeta2, false});
    BuildBiquad(t.hp2, {zeta2, true});

    BuildResonanceCurves(t);
    BuildFlat(t.envTimeCoef, EnvTimeAt, nullptr, 0);
    BuildFlat(t.decayTimeCoef, DecayTimeAt, nullptr, 0);
}

}  // namespace zendari
