// Rounding to the nearest integer with ties to even, as every table index and
// "nearest" in the engine requires. On x86-64 this is one cvtss2si under the
// default rounding mode; elsewhere std::lrint does the same.
#pragma once

#include "LaneIsa.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace zendari {

ZENDARI_LANES_BEGIN

inline int32_t RoundToInt(float x) {
#if defined(__SSE__) || defined(__x86_64__)
    return _mm_cvt_ss2si(_mm_set_ss(x));
#else
    return static_cast<int32_t>(std::lrint(x));
#endif
}

inline int32_t RoundToInt(double x) { return static_cast<int32_t>(std::lrint(x)); }

inline int32_t ClampIndex(int32_t i, int32_t lo, int32_t hi) {
    return i < lo ? lo : (i > hi ? hi : i);
}

ZENDARI_LANES_END

}  // namespace zendari
