// Building blocks shared by the part modulation effect and the global chorus:
// the sine LFO advanced once per tick, the delay it sets (in samples, up to
// 2 x 2047) and the fractional read from a 4096-sample line.
#pragma once

#include <cstdint>

#include "EffectState.h"
#include "EngineTables.h"
#include "Rounding.h"

namespace zendari {

constexpr int modLineMask = 4095;
constexpr float modDelayScale = 2047.0f;

// Shortest delay a fractional read uses. The read interpolates between the
// samples n and n - 1 ago; below 1.5 samples it would reach the slot about to
// be overwritten, which still holds the sample from a whole line ago.
constexpr float minReadDelay = 1.5f;

// Phase increment per tick of an LFO at pitch `speed` (1.0 = 16 octaves);
// speeds below 0.5/4096 read the zeroed first segment and stand still.
inline uint32_t ModLfoIncrement(const EngineTables& t, float speed) {
    return static_cast<uint32_t>(RoundToInt(LookUp(t.pitchToIncrement, 4096.0f * speed)));
}

// Advances a 24-bit phase by one tick and returns the sine LFO there.
inline float AdvanceSineLfo(const EngineTables& t, uint32_t& phase, uint32_t increment) {
    phase = (phase + increment) & phaseMask;
    return PhaseLookUp(t.lfoWaves[lfoSine], phase);
}

// Delay target for LFO value m: swings by `depth` around `delay` (fractions of
// 2047 samples).
inline float ModulatedDelayTarget(float m, float delay, float depth) {
    return (m * delay * depth + delay) * modDelayScale;
}

// Value `delay` samples before write position w, read before w is written.
inline float FractionalRead(const float* line, int32_t w, float delay) {
    const float d = delay < minReadDelay ? minReadDelay : delay;
    const int32_t n = RoundToInt(d);
    const int32_t i = (w - n) & modLineMask;
    return ((static_cast<float>(n) + 0.5f) - d) * line[(i + 1) & modLineMask] +
           ((d + 0.5f) - static_cast<float>(n)) * line[i];
}

}  // namespace zendari
