// Global reverb: a predelay line (1 to 4411 samples), six prime-length lines
// (up to 16381 samples) in a feedback network with a fixed mixing matrix and
// four-stage damping, then two six-stage allpass diffusers for left and
// right. The line gains make the network fall by 60 dB in "Reverb Time".
#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "Primes.h"
#include "Rounding.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int32_t reverbMask = reverbLineLength - 1;
constexpr int32_t allpassMask = allpassLineLength - 1;
constexpr int largestAllpassLength = 4093;  // largest prime below the line length
constexpr double soundMetresPerSecond = 340.0;
constexpr double secondLineRatio = 0.894;
constexpr double leftDiffusion = 2048.0, leftDiffusionRatio = 0.79;
constexpr double rightDiffusion = 1911.0, rightDiffusionRatio = 0.8;
constexpr double sixtyDecibels = 0.001;
constexpr float firstAllpassCoef = 0.7f, allpassCoefRatio = 0.96f;
constexpr float antiDenormal = 1e-13f;

// Mixing matrix: row k lists the share of each line's output fed into line k.
constexpr float mix[reverbLineCount][reverbLineCount] = {
    {0.0f, 0.666f, 0.0f, -0.333f, 0.0f, 0.666f}, {0.666f, 0.0f, -0.333f, 0.0f, 0.666f, 0.0f},
    {0.0f, 0.666f, 0.0f, 0.666f, 0.0f, -0.333f}, {0.0f, -0.333f, 0.0f, 0.666f, 0.0f, 0.666f},
    {0.666f, 0.0f, 0.666f, 0.0f, -0.333f, 0.0f}, {-0.333f, 0.0f, 0.666f, 0.0f, 0.666f, 0.0f}};

template <typename T>
T Relaxed(const std::atomic<T>& word) {
    return word.load(std::memory_order_relaxed);
}

// Six allpass stages in series on the lines first..first + 5; `quiet` stays
// true while every value written is below the rest level.
float Diffuse(ReverbState& rv, int first, int32_t r2, float input, bool& quiet) {
    float x = input;
    for (int i = 0; i < reverbAllpassStages; ++i) {
        float* line = rv.allpass[first + i].data();
        const float c = Relaxed(rv.allpassCoef[i]);
        const float v = line[r2];
        const float w = c * v + x;
        line[(r2 + Relaxed(rv.allpassLength[first + i])) & allpassMask] = w;
        quiet &= BelowRest(w);
        x = c * w - v;
    }
    return x;
}

int AllpassLength(double n) {
    return std::min(NextPrime(n), largestAllpassLength);
}

}  // namespace

void SetupReverb(Engine& e) {
    ReverbState& rv = e.reverb;
    const GlobalSlotArray& g = e.globals;
    const double rate = e.sampleRate;
    const auto relaxed = std::memory_order_relaxed;

    rv.predelayLength.store(ClampIndex(g.I(globalReverbPredelay), 1, reverbMask), relaxed);

    const double base = rate * g.F(globalReverbSize) / soundMetresPerSecond;
    const double structure = g.F(globalReverbStructure);
    int length[reverbLineCount];
    length[0] = NextPrime(base);
    length[1] = NextPrime(secondLineRatio * base);
    for (int k = 2; k < reverbLineCount; ++k) length[k] = NextPrime(length[k - 2] * structure);
    for (int k = 0; k < reverbLineCount; ++k) rv.lineLength[k].store(length[k], relaxed);

    const double diffusion = g.F(globalReverbDiffusion);
    int left = AllpassLength(leftDiffusion * diffusion);
    int right = AllpassLength(rightDiffusion * diffusion);
    float coef = firstAllpassCoef;
    for (int i = 0; i < reverbAllpassStages; ++i) {
        rv.allpassLength[i].store(left, relaxed);
        rv.allpassLength[reverbAllpassStages + i].store(right, relaxed);
        rv.allpassCoef[i].store(coef, relaxed);
        left = AllpassLength(leftDiffusionRatio * left);
        right = AllpassLength(rightDiffusionRatio * right);
        coef *= allpassCoefRatio;
    }

    // Every line uses the length of line 1, so each pass through the network
    // loses the same share; signs alternate -, +, -, +, -, +.
    const double time = g.F(globalReverbTime);
    if (time > 0.0) {
        const auto gain = static_cast<float>(std::pow(sixtyDecibels, length[0] / (rate * time)));
        for (int k = 0; k < reverbLineCount; ++k)
            rv.lineGain[k].store(k % 2 == 0 ? -gain : gain, relaxed);
    }

    const float damping = g.F(globalReverbDamping);
    rv.dampA.store(1.0f - damping / 2.0f, relaxed);
    rv.dampB.store(damping / 2.0f, relaxed);
}

bool ReverbRests(const Engine& e) {
    return e.globals.I(globalReverbOn) == 0 || e.reverb.rest.Resting(reverbLineLength);
}

void RestReverb(Engine& e, int frames) {
    if (e.globals.I(globalReverbOn) == 0) return;
    ReverbState& rv = e.reverb;
    rv.readPos = (rv.readPos + frames) & reverbMask;
    rv.allpassPos = (rv.allpassPos + frames) & allpassMask;
}

void ProcessReverb(Engine& e, float sendLeft, float sendRight, float& dryLeft, float& dryRight) {
    if (e.globals.I(globalReverbOn) == 0) return;
    ReverbState& rv = e.reverb;
    const bool silentInput = sendLeft == 0.0f && sendRight == 0.0f;
    // Every line (the predelay and the allpasses are no longer) rewritten quietly.
    if (silentInput && rv.rest.Resting(reverbLineLength)) {
        rv.readPos = (rv.readPos + 1) & reverbMask;
        rv.allpassPos = (rv.allpassPos + 1) & allpassMask;
        return;
    }
    const int32_t r = rv.readPos;
    const float t = rv.predelay[r];
    const float delayed = sendLeft + sendRight + antiDenormal;
    rv.predelay[(r + Relaxed(rv.predelayLength)) & reverbMask] = delayed;
    bool quiet = silentInput && BelowRest(delayed);

    const float a = Relaxed(rv.dampA), b = Relaxed(rv.dampB);
    float gain[reverbLineCount], out[reverbLineCount];
    float sum = 0.0f;
    for (int k = 0; k < reverbLineCount; ++k) {
        float x = rv.lines[k][r];
        for (float& previous : rv.dampPrev[k]) {
            const float u = a * x + b * previous;
            previous = x;
            x = u;
        }
        quiet &= BelowRest(x);
        gain[k] = Relaxed(rv.lineGain[k]);
        out[k] = x * gain[k];
        sum += out[k];
    }
    for (int k = 0; k < reverbLineCount; ++k) {
        float feed = 0.0f;
        for (int m = 0; m < reverbLineCount; ++m) feed += mix[k][m] * out[m];
        const float written = feed + t * gain[k];
        rv.lines[k][(r + Relaxed(rv.lineLength[k])) & reverbMask] = written;
        quiet &= BelowRest(written);
    }

    sum += t;
    const int32_t r2 = rv.allpassPos;
    const float level = e.globals.F(globalReverbLevel);
    dryLeft += Diffuse(rv, 0, r2, sum, quiet) * level;
    dryRight += Diffuse(rv, reverbAllpassStages, r2, sum, quiet) * level;
    rv.rest.Count(quiet);
    rv.readPos = (r + 1) & reverbMask;
    rv.allpassPos = (r2 + 1) & allpassMask;
}

}  // namespace zendari
