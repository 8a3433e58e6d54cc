// Segment tables: n straight-line pieces stored as (slope, offset) float
// pairs, evaluated as x * slope + offset at the segment that the rounded
// abscissa selects. Every exponential, trigonometric and saturating function
// the engine needs per sample or per tick is read this way: one rounding, one
// clamp, one multiply and one add.
#pragma once

#include "LaneIsa.h"

#include <cstdint>

#include "Rounding.h"

namespace zendari {

struct Segment {
    float slope = 0.0f;
    float offset = 0.0f;
};

template <int N>
struct SegmentTable {
    static constexpr int size = N;
    int x0 = 0;  // abscissa of segment 0 (table index units)
    Segment seg[N];
};

// A table function: value at abscissa x, sample number j.
using TableFunction = double (*)(double x, int j, const void* context);

// Flat-ended form: segment k is the line through sample points k and k + 1,
// except segments 0 and n - 1, which are flat at f(x0) and f(x_n).
void BuildSegmentTable(TableFunction f, const void* context, Segment* table, int n, double x0,
                       double h);

// Plain form (no flat ends): the oscillator wave tables and the LFO tables.
void BuildSegmentTablePlain(TableFunction f, const void* context, Segment* table, int n,
                            double x0, double h);

template <int N>
void BuildFlat(SegmentTable<N>& t, TableFunction f, const void* context, int x0, double h = 1.0) {
    t.x0 = x0;
    BuildSegmentTable(f, context, t.seg, N, x0, h);
}

ZENDARI_LANES_BEGIN

// Segment index for abscissa x: rounded to the nearest integer (ties to even),
// minus x0, clamped to the table.
// The abscissa is limited to just beyond the table first, so that inputs
// far outside (beyond the integer range) still select the nearer end.
template <int N>
inline int32_t SegmentIndex(const SegmentTable<N>& t, float x) {
    const float lo = static_cast<float>(t.x0 - 1), hi = static_cast<float>(t.x0 + N);
    x = x < lo ? lo : (x > hi ? hi : x);
    return ClampIndex(RoundToInt(x) - t.x0, 0, N - 1);
}

template <int N>
inline float LookUp(const SegmentTable<N>& t, float x) {
    const Segment& s = t.seg[SegmentIndex(t, x)];
    return x * s.slope + s.offset;
}

// Evaluation at a known segment index (callers that clamp differently).
template <int N>
inline float LookUpAt(const SegmentTable<N>& t, int32_t index, float x) {
    const Segment& s = t.seg[index];
    return x * s.slope + s.offset;
}

ZENDARI_LANES_END

// One-pole smoothing coefficient that closes 80 % of a gap in t seconds of
// control ticks of msPerTick milliseconds.
float TimeToCoef(double seconds, double msPerTick);

// Straight-line interpolation through points (xs[i], ys[i]): the first
// interval whose upper abscissa is at least x; below the first point the
// first interval, above the last point the last value.
double InterpolatePoints(double x, const double* xs, const double* ys, int count);

}  // namespace zendari
