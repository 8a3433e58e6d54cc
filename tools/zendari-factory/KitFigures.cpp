// Kit figures: one rendered stroke per key and its measures.
#include "KitFigures.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

#include "ProgramRender.h"
#include "SoundMeasures.h"

namespace zendari::factory {

namespace {

// Strikes each key of a kit by itself, reduces the rendered sound to a few figures and counts how
// many keys sound different. MeasureKit asks for an instrument per key, so one stroke does not
// ring into the next. Measure renders the stroke and mixes it to mono; level and ring time come
// from the block levels, brightness from a windowed transform, pitch from the samples after the
// onset. SameSound and DistinctSounds work on these figures alone and need no audio.
constexpr int drumChannel = 9;
constexpr int strokeVelocity = 100;
constexpr double leadIn = 0.5;  // the mixer's levels glide up first
constexpr double holdSeconds = 0.2;
constexpr double renderSeconds = leadIn + 3.0;
// Must stay a power of two, since Fft halves its way through the array.
constexpr std::size_t spectrumFrames = 4096;
constexpr double centroidSeconds = 0.15;
constexpr double ringDropDb = 25.0;
constexpr double sameCentroidRatio = 1.35;
constexpr double sameRingRatio = 1.5;

uint32_t Message(int status, int d1, int d2) {
    return uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
}

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Bit-reversal order: j counts up from the top bit while i counts from the bottom. With n = 8,
    // i = 1 gives j = 4 and the two are swapped; at i = 4, j is 1, and the i < j test keeps them
    // from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 into one of len. The result is not
    // scaled, which cancels out in the centroid's quotient.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Power-weighted mean frequency of `length` samples from `from` (Hann window,
// zero-padded to the transform's length).
double CentroidHz(const std::vector<float>& x, std::size_t from, std::size_t length, int rate) {
    std::vector<std::complex<double>> a(spectrumFrames);
    length = std::min(length, spectrumFrames);
    for (std::size_t i = 0; i < length && from + i < x.size(); ++i)
        a[i] = x[from + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) /
                                                   double(length)));
    Fft(a);
    double weighted = 0.0, total = 0.0;
    // Bin 0 is left out so that a constant offset cannot pull the mean down; the upper half only
    // mirrors the lower for real input.
    for (std::size_t k = 1; k < spectrumFrames / 2; ++k) {
        const double power = std::norm(a[k]);
        weighted += power * double(k) * rate / double(spectrumFrames);
        total += power;
    }
    // Silence gives 0 instead of a division by zero, and Within lets a 0 match nothing.
    return total > 0.0 ? weighted / total : 0.0;
}

KitKey Measure(Instrument in, int key) {
    // Note on at 500 ms, note off at 700 ms.
    const std::vector<MidiEvent> stroke = {
        {leadIn * 1000.0, Message(0x90 | drumChannel, key, strokeVelocity)},
        {(leadIn + holdSeconds) * 1000.0, Message(0x80 | drumChannel, key, 0)}};
    const RenderedSound sound = RenderMessages(*in.synth, stroke, renderSeconds);
    const std::vector<float> mono = sound.Mono();
    const std::vector<double> blocks = BlockLevelsDb(mono, sound.rate);
    KitKey k;
    k.key = key;
    k.levelDb = GatedLoudnessDb(blocks);
    std::size_t loudest = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b] > blocks[loudest]) loudest = b;
    const double ring = FallTimeSeconds(blocks, loudest, ringDropDb);
    // A negative fall time means no drop was found; the whole render length, 3.5 s, stands in for
    // it.
    k.ringSeconds = ring < 0.0 ? renderSeconds : ring;
    const auto onset = static_cast<std::size_t>(leadIn * sound.rate);
    k.centroidHz = CentroidHz(mono, onset, std::size_t(centroidSeconds * sound.rate), sound.rate);
    // The pitch window runs from 0.51 s to 0.65 s, leaving out the first 10 ms of the stroke.
    k.pitchHz = EstimatePitchHz(mono, sound.rate, onset + std::size_t(0.01 * sound.rate),
                                onset + std::size_t(centroidSeconds * sound.rate));
    return k;
}

// Symmetric in a and b. Zero figures are refused before the division. With ratio 1.35, 1000 and
// 1300 Hz match (1.3), 1000 and 1400 Hz do not.
bool Within(double a, double b, double ratio) {
    return a > 0.0 && b > 0.0 && std::max(a, b) / std::min(a, b) < ratio;
}

}  // namespace

std::vector<KitKey> MeasureKit(const std::function<Instrument()>& makeInstrument, int firstKey,
                               int lastKey) {
    std::vector<KitKey> keys;
    for (int key = firstKey; key <= lastKey; ++key) keys.push_back(Measure(makeInstrument(), key));
    return keys;
}

bool SameSound(const KitKey& a, const KitKey& b) {
    return Within(a.centroidHz, b.centroidHz, sameCentroidRatio) &&
           Within(a.ringSeconds, b.ringSeconds, sameRingRatio);
}

// The count depends on the order of the keys, because SameSound is not transitive. With equal ring
// times, centroids 1000, 1300, 1690 make two sounds (1690 is compared with 1000 only), but 1300,
// 1000, 1690 make one.
int DistinctSounds(const std::vector<KitKey>& keys) {
    std::vector<const KitKey*> sounds;
    for (const KitKey& k : keys) {
        bool known = false;
        for (const KitKey* s : sounds) known = known || SameSound(*s, k);
        if (!known) sounds.push_back(&k);
    }
    return static_cast<int>(sounds.size());
}

std::string KitKeyLine(const KitKey& k) {
    char line[128];
    std::snprintf(line, sizeof line, "key %2d  %6.1f dB  centroid %6.0f Hz  rings %5.2f s  pitch %6.1f Hz",
                  k.key, k.levelDb, k.centroidHz, k.ringSeconds, k.pitchHz);
    return line;
}

}  // namespace zendari::factory
