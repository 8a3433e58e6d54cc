// Level, offset, pitch and decay measurements.
#include "SoundMeasures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zendari::factory {

namespace {

constexpr double silentDb = -200.0;
constexpr double lowestHz = 25.0;
constexpr double highestHz = 2500.0;
// EstimatePitchHz takes the first dip below this value as the period; only when no lag gets under
// it does the looser limit of 0.5 decide.
constexpr double yinThreshold = 0.2;

double ToDb(double power) {
    return power > 0.0 ? 10.0 * std::log10(power) : silentDb;
}

}  // namespace

// Blocks do not overlap, and samples left over at the end that do not fill a block are dropped. At
// a rate of 48000 a block is 480 samples, so 1000 samples give two levels. A signal shorter than
// one block gives an empty list, which GatedLoudnessDb answers with -200 and FallTimeSeconds with
// -1.
std::vector<double> BlockLevelsDb(const std::vector<float>& x, int rate) {
    const auto block = static_cast<std::size_t>(rate * blockSeconds);
    std::vector<double> levels;
    for (std::size_t at = 0; at + block <= x.size(); at += block) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + block; ++i) sum += double(x[i]) * x[i];
        levels.push_back(ToDb(sum / double(block)));
    }
    return levels;
}

// The mean is taken over powers, not over dB values: blocks at 0 and -20 dB average to a power of
// 0.505, about -3 dB, not -10 dB. With a gate of zero or more the loudest block passes its own
// gate, so the count is at least 1 at the division.
double GatedLoudnessDb(const std::vector<double>& blockDb, double gateDb) {
    if (blockDb.empty()) return silentDb;
    const double loudest = *std::max_element(blockDb.begin(), blockDb.end());
    double sum = 0.0;
    int count = 0;
    for (double db : blockDb) {
        if (db < loudest - gateDb) continue;
        sum += std::pow(10.0, db / 10.0);
        ++count;
    }
    return ToDb(sum / count);
}

double PeakOf(const std::vector<float>& x) {
    double peak = 0.0;
    for (float v : x) peak = std::max(peak, std::abs(double(v)));
    return peak;
}

double MeanOf(const std::vector<float>& x, std::size_t from, std::size_t to) {
    to = std::min(to, x.size());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += x[i];
    return sum / double(to - from);
}

double ToneLevelDb(const std::vector<float>& x, int rate, std::size_t from, std::size_t to,
                   double hz) {
    to = std::min(to, x.size());
    // A Hann window over a single sample is zero, so one sample would leave windowSum at 0 and the
    // division below without a result.
    if (to <= from + 1) return -200.0;
    const double length = static_cast<double>(to - from);
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double n = static_cast<double>(i - from);
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / length);
        re += hann * x[i] * std::cos(w * n);
        im -= hann * x[i] * std::sin(w * n);
        windowSum += hann;
    }
    // A real sine puts half its amplitude into the bin at +hz and half at -hz, hence the factor 2;
    // dividing by windowSum undoes the window's gain. A sine of amplitude 0.5 reads about -6 dB.
    const double amplitude = 2.0 * std::sqrt(re * re + im * im) / windowSum;
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double EstimatePitchHz(const std::vector<float>& x, int rate, std::size_t from, std::size_t to) {
    to = std::min(to, x.size());
    const auto minLag = static_cast<std::size_t>(rate / highestHz);
    const auto maxLag = static_cast<std::size_t>(rate / lowestHz);
    // The range must hold two of the longest periods. At 48000 the longest lag is 1920 samples, so
    // fewer than 3840 samples give 0.
    if (to <= from || to - from < 2 * maxLag) return 0.0;
    // Every lag is summed over the same number of samples; otherwise longer lags would look better
    // just for having fewer terms.
    const std::size_t window = to - from - maxLag;
    std::vector<double> d(maxLag + 2, 0.0);
    for (std::size_t lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i) {
            const double diff = double(x[i]) - x[i + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    // Cumulative mean normalised difference.
    std::vector<double> n(d.size(), 1.0);
    double running = 0.0;
    // Each difference is divided by the mean of the differences up to its lag. Neighbouring
    // samples are alike, so the raw difference is small at short lags and would win there. Digital
    // silence keeps n at 1 and so ends as "no pitch".
    for (std::size_t lag = 1; lag < d.size(); ++lag) {
        running += d[lag];
        n[lag] = running > 0.0 ? d[lag] * double(lag) / running : 1.0;
    }
    std::size_t best = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        // A periodic signal dips at every multiple of its period: 100 Hz at 48000 dips at lags
        // 480, 960 and so on. Taking the first dip rather than the deepest avoids an answer an
        // octave too low; the inner loop then walks down to the bottom of that dip.
        if (n[lag] < yinThreshold) {
            while (lag + 1 <= maxLag && n[lag + 1] < n[lag]) ++lag;
            best = lag;
            break;
        }
    }
    if (best == 0) {
        best = minLag;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag)
            if (n[lag] < n[best]) best = lag;
        if (n[best] > 0.5) return 0.0;
    }
    double shift = 0.0;
    const double a = n[best - 1], b = n[best], c = n[best + 1];
    // The vertex of the parabola through three neighbours gives a fraction of a lag: a = 0.3, b =
    // 0.1, c = 0.2 shift by 0.17 towards c. Without upward curvature there is no minimum to
    // refine, so the whole lag stands.
    if (a - 2.0 * b + c > 0.0) shift = 0.5 * (a - c) / (a - 2.0 * b + c);
    return rate / (double(best) + shift);
}

// The scan runs backwards from the end and stops at the first block that is still loud, so a short
// dip does not count as the end. With levels 0, -10, -70, -50, -65, -70, a drop of 60 and
// fromBlock 0, it stops at -50 and returns 4 blocks, 0.04 s. The loudest block is sought in the
// whole list, even before fromBlock.
double FallTimeSeconds(const std::vector<double>& blockDb, std::size_t fromBlock, double dropDb) {
    if (blockDb.empty()) return -1.0;
    const double floor = *std::max_element(blockDb.begin(), blockDb.end()) - dropDb;
    std::size_t last = blockDb.size();
    for (std::size_t i = blockDb.size(); i-- > fromBlock;) {
        if (blockDb[i] >= floor) break;
        last = i;
    }
    if (last == blockDb.size()) return -1.0;
    return double(last > fromBlock ? last - fromBlock : 0) * blockSeconds;
}

// Both frequencies must be above zero, so rule out the 0 that EstimatePitchHz returns for "no
// pitch" before calling this. Twice the reference gives 1200.
double CentsBetween(double hz, double reference) {
    return 1200.0 * std::log2(hz / reference);
}

double KeyHz(int key) {
    return 440.0 * std::exp2((key - 69) / 12.0);
}

}  // namespace zendari::factory
