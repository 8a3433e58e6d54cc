// All lookup tables of the engine, built once at start-up and read-only
// afterwards. One table set can be shared by several engine instances (tests
// make many); building it is the slow part of engine initialisation.
#pragma once

#include "LaneIsa.h"

#include <array>

#include "SegmentTable.h"

namespace zendari {

constexpr int waveShapeCount = 64;
constexpr int waveBandsPerShape = 8;
constexpr int waveSegments = 256;
constexpr int shaperCount = 16;
constexpr int lfoWaveCount = 5;

using WaveBand = std::array<Segment, waveSegments>;
using ValueCurve = SegmentTable<4096>;
using SignalCurve = SegmentTable<4096>;  // x0 = -2048: x = 2048 * signal

// A biquad section family: gain, first and second feedback coefficient.
struct BiquadCurves {
    ValueCurve gain, c1, c2;
};

enum LfoWave { lfoSine = 0, lfoTriangle = 1, lfoSquare = 2, lfoRampUp = 3, lfoRampDown = 4 };

struct EngineTables {
    bool built = false;

    // Value curves ("InitTransTables").
    ValueCurve pitchToIncrement;
    ValueCurve pitchToDelay;
    SegmentTable<1024> levelCurve;
    ValueCurve onePoleGain, onePolePole;
    ValueCurve formantCos, formantCos2, formantInvFreq, formantDecay;
    ValueCurve formantAllpassGain, formantAllpassCoef;
    BiquadCurves lp4A, lp4B, hp4A, hp4B, lp2, hp2;
    SegmentTable<1024> resoCurveLP4, resoCurveLP2, resoCurveCC18, resoCurveCC24;
    SegmentTable<128> envTimeCoef, decayTimeCoef;

    // Signal curves ("InitWaveShapes").
    SignalCurve driveCurve, clipCurve;
    SignalCurve overdriveHard, overdriveSoft, overdriveTape, overdriveTube;
    std::array<SignalCurve, shaperCount> shaper;

    // Oscillator wave sets and LFO tables ("InitXTables"); band b of shape w
    // is waveBands[w * 8 + b]. Plain tables over the 24-bit phase.
    std::array<WaveBand, waveShapeCount * waveBandsPerShape> waveBands;
    std::array<WaveBand, lfoWaveCount> lfoWaves;
};

// Value curves (pitch, delay, level, filter and formant coefficients,
// resonance and time curves), computed for 44100 Hz.
void InitTransTables(EngineTables& t);

// Saturation, overdrive, clipping and wave-shaper curves.
void InitWaveShapes(EngineTables& t);

// The five LFO wave tables.
void InitLfoTables(EngineTables& t);

// Value of a plain 256-segment table over the 24-bit phase.
ZENDARI_LANES_BEGIN

inline float PhaseLookUp(const WaveBand& band, uint32_t phase) {
    const Segment& s = band[(phase >> 16) & 0xFF];
    return static_cast<float>(phase) * s.slope + s.offset;
}

ZENDARI_LANES_END

}  // namespace zendari
