// The five LFO wave tables: 256 straight-line segments over the 24-bit phase
// (segment i covers phases i * 65536 .. (i + 1) * 65536), all bipolar.
#include <cmath>
#include <numbers>

#include "EngineTables.h"

namespace zendari {

namespace {

double SineAt(double, int i, const void*) { return std::sin(2.0 * std::numbers::pi * i / 256.0); }

// 0 at i = 0, +1 at a quarter, -1 at three quarters, back to 0 at i = 256.
double TriangleAt(double, int i, const void*) {
    if (i <= 64) return i / 64.0;
    if (i <= 192) return 2.0 - i / 64.0;
    return i / 64.0 - 4.0;
}

double SquareAt(double, int i, const void*) { return i < 128 ? -1.0 : 1.0; }
double RampUpAt(double, int i, const void*) { return i / 128.0 - 1.0; }
double RampDownAt(double, int i, const void*) { return 1.0 - i / 128.0; }

}  // namespace

void InitLfoTables(EngineTables& t) {
    static constexpr TableFunction waves[lfoWaveCount] = {SineAt, TriangleAt, SquareAt, RampUpAt,
                                                         RampDownAt};
    for (int w = 0; w < lfoWaveCount; ++w)
        BuildSegmentTablePlain(waves[w], nullptr, t.lfoWaves[w].data(), waveSegments, 0.0, 65536.0);
}

}  // namespace zendari
