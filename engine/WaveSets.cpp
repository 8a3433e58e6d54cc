// Placeholder wave sets: a plain sine in every band until the band-limited
// wave-set generator lands.
#include "WaveSets.h"

#include <cmath>
#include <numbers>

namespace zendari {

namespace {
double SineCycleAt(double, int i, const void*) {
    return std::sin(2.0 * std::numbers::pi * i / 256.0);
}
}  // namespace

void BuildWaveSets(EngineTables& t) {
    for (auto& band : t.waveBands)
        BuildSegmentTablePlain(SineCycleAt, nullptr, band.data(), waveSegments, 0.0, 65536.0);
}

}  // namespace zendari
