// Shared helpers of the test programs: one table set per test program (the
// tables are read-only and slow to build), synthesizers on it, and signal
// measurements.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "EngineSetup.h"
#include "Synth.h"

namespace zendari::test {

inline EngineTables& SharedTables() {
    static auto* tables = new EngineTables();
    return *tables;
}

inline std::unique_ptr<Synth> MakeSynth() {
    return CreateSynth(SharedTables());
}

inline const EngineTables& Tables() {
    EngineTables& t = SharedTables();
    if (!t.built) BuildEngineTables(t);
    return t;
}

inline double Rms(const std::vector<float>& x, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) sum += double(x[i]) * x[i];
    return x.size() > from ? std::sqrt(sum / double(x.size() - from)) : 0.0;
}

inline double Peak(const std::vector<float>& x) {
    double p = 0.0;
    for (float v : x) p = std::max(p, std::abs(double(v)));
    return p;
}

inline bool AllFinite(const std::vector<float>& x) {
    for (float v : x)
        if (!std::isfinite(v)) return false;
    return true;
}

// Magnitude of the component at `hz` (a single-bin DFT over the whole signal).
inline double MagnitudeAt(const std::vector<float>& x, double hz, double rate) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    for (std::size_t i = 0; i < x.size(); ++i) {
        re += x[i] * std::cos(w * double(i));
        im -= x[i] * std::sin(w * double(i));
    }
    return 2.0 * std::sqrt(re * re + im * im) / double(x.size());
}

// Magnitude at `hz` over a Hann window of `length` samples from `from`.
inline double HannMagnitude(const std::vector<float>& x, std::size_t from, std::size_t length,
                            double hz, int rate) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    for (std::size_t i = 0; i < length && from + i < x.size(); ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(length));
        re += hann * x[from + i] * std::cos(w * double(i));
        im -= hann * x[from + i] * std::sin(w * double(i));
    }
    return std::sqrt(re * re + im * im);
}

// The equal-tempered frequency of MIDI key `key` (69 is 440 Hz).
inline double KeyHz(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// Frequency from the mean spacing of upward zero crossings.
inline double ZeroCrossingFrequency(const std::vector<float>& x, double rate) {
    int count = 0;
    double firstPos = 0.0, lastPos = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double pos = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (count == 0) firstPos = pos;
            lastPos = pos;
            ++count;
        }
    }
    if (count < 2) return 0.0;
    return rate * double(count - 1) / (lastPos - firstPos);
}

// Folder of the test material kept with the tests (tests/data: the MIDI
// files), from the environment that CTest sets.
inline std::string TestDataDir() {
    const char* dir = std::getenv("ZENDARI_TEST_DATA");
    return dir ? dir : "tests/data";
}

}  // namespace zendari::test
