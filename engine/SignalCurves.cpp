// The signal curves built by "InitWaveShapes": 4096 segments over a signal s
// at x = 2048 * s (x0 = -2048), flat beyond full scale. The soft saturators
// (filter drive, clipper, hard overdrive), the sine overdrive, and the
// Chebyshev sums of the tape and tube overdrives and the wave-shaper curves.
#include <cmath>
#include <numbers>

#include "EngineTables.h"

namespace zendari {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int signalX0 = -2048;
constexpr int chebyshevCount = 128;

// Soft saturator: linear up to the knee k, then a parabola reaching its
// maximum at full scale with zero slope.
struct SoftSat {
    double gain, kNeg, kPos;
    bool matched;
};

double SoftSatAt(double x, int, const void* context) {
    const auto& p = *static_cast<const SoftSat*>(context);
    const double u = x / 2048.0;
    const double aPos = 1.0 / (1.0 - p.kPos * p.kPos), aNeg = 1.0 / (1.0 - p.kNeg * p.kNeg);
    const double sPos = 2.0 * aPos * (1.0 - p.kPos), sNeg = 2.0 * aNeg * (1.0 - p.kNeg);
    double nPos = 1.0, nNeg = 1.0;
    if (p.matched) {
        if (sPos <= sNeg)
            nNeg = sPos / sNeg;
        else
            nPos = sNeg / sPos;
    } else {
        nPos = 1.0 / sPos;
        nNeg = 1.0 / sNeg;
    }
    if (x >= 0.0) {
        const double y = x < 2048.0 * p.kPos ? u * sPos : 1.0 - aPos * (1.0 - u) * (1.0 - u);
        return p.gain * nPos * y;
    }
    const double y = -x < 2048.0 * p.kNeg ? u * sNeg : aNeg * (1.0 + u) * (1.0 + u) - 1.0;
    return p.gain * nNeg * y;
}

double OverdriveSoftAt(double x, int, const void*) {
    const double u = x / 2048.0;
    return std::sin(pi * x / 4096.0) * (0.9 - 0.1 * u);
}

struct Chebyshev {
    double c[chebyshevCount] = {};
};

double ChebyshevAt(double x, int, const void* context) {
    const auto& ch = *static_cast<const Chebyshev*>(context);
    const double u = x / 2048.0;
    double prev = 1.0, cur = u;
    double sum = ch.c[0] * prev + ch.c[1] * cur;
    for (int i = 1; i + 1 < chebyshevCount; ++i) {
        const double next = 2.0 * u * cur - prev;
        prev = cur;
        cur = next;
        sum += ch.c[i + 1] * cur;
    }
    return sum;
}

// s_i: -1 when i mod 4 is 1 or 2, +1 when it is 3 or 0.
double ChebyshevSign(int i) {
    const int r = i % 4;
    return (r == 1 || r == 2) ? -1.0 : 1.0;
}

using ShapeFunction = double (*)(double u);
double Fm1(double u) { return std::cos(5 * pi * u); }
double Fm2(double u) { return (std::cos(14 * pi * u) + std::cos(5 * pi * u)) / 2; }
double Fm3(double u) { return (std::cos(14 * pi * u) + std::cos(20 * pi * u)) / 2; }
double Fm4(double u) {
    return (std::cos(2 * pi * u) + std::cos(4 * pi * u) + std::cos(8 * pi * u) +
            std::cos(16 * pi * u)) / 4;
}
double Fm5(double u) {
    return (std::cos(3 * pi * u) + std::cos(5 * pi * u) + std::cos(7 * pi * u) +
            std::cos(9 * pi * u)) / 4;
}
double Fm6(double u) { return std::cos(10 * pi * std::exp(u * u)); }
double Free1(double u) {
    const double c = std::cos(3 * pi * u);
    return 2 * c * c - 1;
}
double Free2(double u) {
    const double c = std::cos(3 * pi * u);
    return c * c * c;
}
double Free3(double u) { return std::cos(pi * std::exp(8 * u * u)); }

double ShapeAt(double x, int, const void* context) {
    return (*static_cast<const ShapeFunction*>(context))(x / 2048.0);
}

void BuildSignal(SignalCurve& t, TableFunction f, const void* context) {
    BuildFlat(t, f, context, signalX0);
}

void BuildChebyshev(SignalCurve& t, const Chebyshev& ch) { BuildSignal(t, ChebyshevAt, &ch); }

void ClearFrom(Chebyshev& ch, int first, int last) {
    for (int i = first; i <= last; ++i) ch.c[i] = 0.0;
}

// The nine values that step 7 writes (and step 8 writes again).
void WriteShape5Values(Chebyshev& ch) {
    ch.c[3] = -1;
    ch.c[5] = 1;
    ch.c[7] = -1;
    ch.c[9] = 1;
    ch.c[11] = -1;
    ch.c[13] = 1;
    ch.c[17] = 1;
    ch.c[19] = -1;
    ch.c[23] = -1;
}

// The coefficient array changes step by step; each step writes only the
// entries it names, so later shapes inherit entries from earlier ones.
void BuildChebyshevCurves(EngineTables& t) {
    Chebyshev ch;
    // Step 1: tape.
    ClearFrom(ch, 1, 126);
    const double tape[] = {0.19, 1, 0.08, -0.1, -0.06, 0.06, 0.03, -0.05, -0.02};
    for (int i = 0; i < 9; ++i) ch.c[i] = tape[i];
    BuildChebyshev(t.overdriveTape, ch);
    // Step 2: tube.
    ClearFrom(ch, 1, 126);
    const double tube[] = {0.34, 1, 0.1, 0, -0.08, 0, 0.06, 0, -0.05, 0, 0.05};
    for (int i = 0; i < 11; ++i) ch.c[i] = tube[i];
    BuildChebyshev(t.overdriveTube, ch);
    // Step 3: Shape 1.
    for (int i = 1; i <= 126; ++i) ch.c[i] = ChebyshevSign(i) / i;
    BuildChebyshev(t.shaper[0], ch);
    // Step 4: Shape 2.
    for (int i = 1; i <= 126; ++i) ch.c[i] = (i % 2 == 1) ? ChebyshevSign(i) / i : 0.0;
    BuildChebyshev(t.shaper[1], ch);
    // Step 5: Shape 3.
    for (int i = 1; i <= 126; ++i) ch.c[i] = ChebyshevSign(i) / std::abs(i - 8.5);
    BuildChebyshev(t.shaper[2], ch);
    // Step 6: Shape 4.
    for (int i = 1; i <= 126; ++i) ch.c[i] = ChebyshevSign(i) / std::abs(i - 20.5);
    BuildChebyshev(t.shaper[3], ch);
    // Step 7: Shape 5 (entries 100..126 stay from Shape 4).
    ClearFrom(ch, 1, 99);
    WriteShape5Values(ch);
    BuildChebyshev(t.shaper[4], ch);
    // Step 8: Shape 6.
    ClearFrom(ch, 1, 25);
    for (int i = 26; i <= 99; ++i) ch.c[i] = ChebyshevSign(i) / (i - 25);
    WriteShape5Values(ch);
    BuildChebyshev(t.shaper[5], ch);
    // Step 9: Shape 7.
    for (int i = 1; i <= 126; ++i) ch.c[i] = ChebyshevSign(i) / ((i - 10.0) * (i - 10.0) + 1.0);
    BuildChebyshev(t.shaper[6], ch);
}

}  // namespace

void InitWaveShapes(EngineTables& t) {
    const SoftSat drive{2.0, 0.8, 0.8, false};
    const SoftSat clip{1.0, 0.5, 0.5, true};
    const SoftSat hard{1.0, 0.99, 0.99, true};
    BuildSignal(t.driveCurve, SoftSatAt, &drive);
    BuildSignal(t.clipCurve, SoftSatAt, &clip);
    BuildSignal(t.overdriveHard, SoftSatAt, &hard);
    BuildSignal(t.overdriveSoft, OverdriveSoftAt, nullptr);
    BuildChebyshevCurves(t);

    static constexpr ShapeFunction shapes[] = {Fm1, Fm2, Fm3, Fm4, Fm5, Fm6, Free1, Free2, Free3};
    for (int i = 0; i < 9; ++i) BuildSignal(t.shaper[7 + i], ShapeAt, &shapes[i]);
}

}  // namespace zendari
