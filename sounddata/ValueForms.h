// The common conversions of control positions into engine values: slider
// value and x = v / 128, the decibel gain form, the silent value and the
// exponential time forms shared by several parameters. Any thread.
#pragma once

#include <cmath>

namespace zendari {

// Added to values to keep them off zero; also the silent value.
constexpr double valueEpsilon = 1e-12;
constexpr double sliderTop = 128.0;

// Value of a slider of max 128 at position b (position 0 is the top).
inline double SliderValue(double position) {
    return sliderTop - position;
}
inline double SliderX(double position) {
    return SliderValue(position) / sliderTop;
}

// 10^((lo + c (hi - lo) / 127) / 20): c runs to 128, so the top lies a little
// above hi.
inline double DbGain(double lo, double hi, double c) {
    return std::pow(10.0, (lo + c * (hi - lo) / 127.0) / 20.0);
}

// Envelope and portamento time in seconds for slider value v: 10^(v/25)/1000.
inline double SliderSeconds(double v) {
    return std::pow(10.0, v / 25.0) / 1000.0;
}

// One-pole coefficient that covers 80 % of a step in `seconds` when applied
// every `periodMs` milliseconds.
inline double GlideCoefficient(double seconds, double periodMs) {
    return 1.0 - std::exp(std::log(0.2) / (1000.0 * seconds / periodMs));
}

}  // namespace zendari
