// The 64 band-limited oscillator wave sets ("InitXTables"): 8 bands per shape,
// each a plain 256-segment table over the 24-bit phase made from one cycle of
// 256 samples, and the band that serves a given phase increment. Band b holds
// at most a fixed number of harmonics per shape, fewer for higher bands.
#pragma once

#include <cstdint>

#include "EngineTables.h"

namespace zendari {

// Codes of the wave shapes as the waveform selectors list them.
enum WaveShape : int32_t {
    waveSawtooth = 0,
    waveParabolic = 1,
    waveSquare = 2,
    waveTriangle = 3,
    waveSine = 4,
    waveFormant1 = 5,  // "Formant 1" ... "Formant 12": 5..16
    waveVocalSource = 17,
    waveVocalFiltered = 18,
    waveVocalA = 19,
    waveVocalE = 20,
    waveVocalI = 21,
    waveVocalO = 22,
    waveVocalU = 23,
    waveAdd3 = 24,
    waveAdd5 = 25,
    waveOctave = 26,
    waveQuint = 27,
    wavePrime1 = 28,
    wavePrime2 = 29,
    waveNotPrime = 30,
    waveResoPulse1 = 31,  // "ResoPulse 1" ... "ResoPulse 12": 31..42
    waveSlope1 = 43,      // "Slope 1" ... "Slope 12": 43..54
    waveNegSlope1 = 55,   // "NegSlope 1" ... "NegSlope 9": 55..63
};

// Samples per stored cycle; the band table interpolates between them.
constexpr int waveCycleSamples = 256;

void BuildWaveSets(EngineTables& t);

// Band for a phase increment I: j = (I >> 16) & 127; band 0 serves j = 0,
// band b serves 2^(b-1) <= j < 2^b.
inline uint32_t BandForIncrement(uint32_t increment) {
    const uint32_t j = (increment >> 16) & 127u;
    uint32_t band = 0;
    while (j >> band) ++band;
    return band;
}

// Index into EngineTables::waveBands of the band of shape `shape` (clamped to
// 0..63) that serves `increment`.
inline uint32_t WaveBandIndex(int32_t shape, uint32_t increment) {
    const int32_t w = shape < 0 ? 0 : (shape >= waveShapeCount ? waveShapeCount - 1 : shape);
    return static_cast<uint32_t>(w) * waveBandsPerShape + BandForIncrement(increment);
}

}  // namespace zendari
