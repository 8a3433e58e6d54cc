// Four voices side by side: float and integer vectors of four lanes (GCC and
// Clang vector extensions, one SSE register on x86-64) and the few helpers
// the voice modules need on them. Every lane computes exactly what the
// scalar code computes for its voice: the same IEEE single-precision
// operations in the same order, comparisons written as the scalar code's
// std::max / std::clamp write them, and rounding to nearest with ties to
// even. Audio thread.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Rounding.h"
#include "SegmentTable.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zendari {

constexpr int laneCount = 4;

using Lanes = float __attribute__((vector_size(16)));
using LaneInts = int32_t __attribute__((vector_size(16)));

inline Lanes Broadcast(float v) {
    return Lanes{v, v, v, v};
}

// The scalar forms, so that module code can be written once for both.
inline float Max(float a, float b) {
    return std::max(a, b);
}
inline float Clamp(float x, float lo, float hi) {
    return std::clamp(x, lo, hi);
}
inline float LimitNanLow(float x, float lo, float hi) {
    const float m = x > lo ? x : lo;
    return m < hi ? m : hi;
}
inline void Put(float* out, int i, float v) {
    out[i] = v;
}

#if defined(__SSE2__)
// maxps(a, b) is a > b ? a : b and minps(a, b) is a < b ? a : b, lane by lane.
inline Lanes MaxPs(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(
        _mm_max_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
}
inline Lanes MinPs(Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>(
        _mm_min_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
}
#else
inline Lanes MaxPs(Lanes a, Lanes b) {
    return a > b ? a : b;
}
inline Lanes MinPs(Lanes a, Lanes b) {
    return a < b ? a : b;
}
#endif

// std::max(a, b), which is a < b ? b : a (a NaN b leaves a).
inline Lanes Max(Lanes a, Lanes b) {
    return MaxPs(b, a);
}

// std::clamp(x, lo, hi), which is std::min(std::max(x, lo), hi), and
// std::min(m, hi) is hi < m ? hi : m (a NaN stays).
inline Lanes Clamp(Lanes x, float lo, float hi) {
    return MinPs(Broadcast(hi), MaxPs(Broadcast(lo), x));
}

// x limited to lo .. hi, where a NaN gives lo.
inline Lanes LimitNanLow(Lanes x, float lo, float hi) {
    return MinPs(MaxPs(x, Broadcast(lo)), Broadcast(hi));
}

inline LaneInts RoundToInt(Lanes x) {
#if defined(__SSE2__)
    return reinterpret_cast<LaneInts>(_mm_cvtps_epi32(reinterpret_cast<__m128>(x)));
#else
    return LaneInts{RoundToInt(x[0]), RoundToInt(x[1]), RoundToInt(x[2]), RoundToInt(x[3])};
#endif
}

inline LaneInts ClampIndex(LaneInts i, int32_t lo, int32_t hi) {
    const LaneInts l = {lo, lo, lo, lo}, h = {hi, hi, hi, hi};
    return i < l ? l : (i > h ? h : i);
}

// x * slope + offset of each lane's segment.
template <int N>
inline Lanes LookUpAt(const SegmentTable<N>& t, LaneInts index, Lanes x) {
#if defined(__SSE2__)
    // Two (slope, offset) pairs per load, then slopes and offsets apart.
    auto pair = [&t](int32_t i) { return reinterpret_cast<const __m64*>(&t.seg[i]); };
    const __m128 a = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(index[0])), pair(index[1]));
    const __m128 b = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(index[2])), pair(index[3]));
    const Lanes slope = reinterpret_cast<Lanes>(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const Lanes offset = reinterpret_cast<Lanes>(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
#else
    Lanes slope, offset;
    for (int l = 0; l < laneCount; ++l) {
        slope[l] = t.seg[index[l]].slope;
        offset[l] = t.seg[index[l]].offset;
    }
#endif
    return x * slope + offset;
}

struct LaneRamp {
    Lanes value, inc;
};

// Sample i of four voices' signals.
struct LaneInput {
    const float* at[laneCount];
    Lanes operator[](int i) const { return Lanes{at[0][i], at[1][i], at[2][i], at[3][i]}; }
};

struct LaneOutput {
    float* at[laneCount];
};

inline void Put(const LaneOutput& out, int i, Lanes v) {
    out.at[0][i] = v[0];
    out.at[1][i] = v[1];
    out.at[2][i] = v[2];
    out.at[3][i] = v[3];
}

}  // namespace zendari
