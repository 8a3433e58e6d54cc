// Builders of the segment tables and the two small helpers every curve uses.
#include "SegmentTable.h"

#include <cmath>

namespace zendari {

namespace {

// Slope and offset of the line through (xa, fa) and (xa + h, fb), each rounded
// to a float before the next is derived.
Segment LineThrough(double xa, double fa, double fb, double h) {
    Segment s;
    s.slope = static_cast<float>((fb - fa) / h);
    s.offset = static_cast<float>(fa - xa * static_cast<double>(s.slope));
    return s;
}

}  // namespace

void BuildSegmentTablePlain(TableFunction f, const void* context, Segment* table, int n,
                            double x0, double h) {
    double fa = f(x0, 0, context);
    for (int k = 0; k < n; ++k) {
        const double xa = x0 + k * h;
        const double fb = f(x0 + (k + 1) * h, k + 1, context);
        table[k] = LineThrough(xa, fa, fb, h);
        fa = fb;
    }
}

void BuildSegmentTable(TableFunction f, const void* context, Segment* table, int n, double x0,
                       double h) {
    BuildSegmentTablePlain(f, context, table, n, x0, h);
    table[0] = Segment{0.0f, static_cast<float>(f(x0, 0, context))};
    table[n - 1] = Segment{0.0f, static_cast<float>(f(x0 + n * h, n, context))};
}

float TimeToCoef(double seconds, double msPerTick) {
    return static_cast<float>(1.0 - std::exp(std::log(0.2) * msPerTick / (1000.0 * seconds)));
}

double InterpolatePoints(double x, const double* xs, const double* ys, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        if (xs[i + 1] >= x) {
            const double t = (x - xs[i]) / (xs[i + 1] - xs[i]);
            return ys[i] + t * (ys[i + 1] - ys[i]);
        }
    }
    return ys[count - 1];
}

}  // namespace zendari
