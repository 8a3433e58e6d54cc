// The 64 band-limited oscillator wave sets ("InitXTables"): 8 bands per shape,
// each a plain 256-segment table over the 24-bit phase, and the band that
// serves a given phase increment.
#pragma once

#include <cstdint>

#include "EngineTables.h"

namespace zendari {

void BuildWaveSets(EngineTables& t);

// Band for a phase increment I: j = (I >> 16) & 127; band 0 serves j = 0,
// band b serves 2^(b-1) <= j < 2^b.
inline uint32_t BandForIncrement(uint32_t increment) {
    const uint32_t j = (increment >> 16) & 127u;
    uint32_t band = 0;
    while (j >> band) ++band;
    return band;
}

}  // namespace zendari
