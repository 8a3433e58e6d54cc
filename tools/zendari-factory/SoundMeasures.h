// Measurements for judging rendered programs: loudness as the mean power of
// the 10 ms blocks that lie within 30 dB of the loudest block (so silence and
// tails do not dilute it), peak, DC offset, a pitch estimate (the YIN
// difference function: the lag with the lowest cumulative-mean-normalised
// difference, refined by a parabola), the level of one frequency component
// and the time a sound takes to fall 60 dB below its loudest block. Levels in dB relative to full scale 1.0. Any thread.
#pragma once

#include <vector>

namespace zendari::factory {

constexpr double blockSeconds = 0.01;
constexpr double loudnessGateDb = 30.0;
constexpr double silenceDb = 60.0;

// RMS of each 10 ms block in dB (-200 for digital silence).
std::vector<double> BlockLevelsDb(const std::vector<float>& signal, int rate);
// Mean power of the blocks within `gateDb` of the loudest, in dB.
double GatedLoudnessDb(const std::vector<double>& blockDb, double gateDb = loudnessGateDb);
double PeakOf(const std::vector<float>& signal);
// Mean of the samples from `from` to `to` (indices, `to` excluded).
double MeanOf(const std::vector<float>& signal, std::size_t from, std::size_t to);
// Fundamental frequency of samples from..to in Hz, 0 when nothing periodic
// between 25 Hz and 2500 Hz is found.
double EstimatePitchHz(const std::vector<float>& signal, int rate, std::size_t from,
                       std::size_t to);
// Seconds from block `fromBlock` until every later block stays `dropDb`
// below the loudest block; negative when the end is reached first.
double FallTimeSeconds(const std::vector<double>& blockDb, std::size_t fromBlock,
                       double dropDb = silenceDb);

// Level in dB of the component at `hz` in samples from..to (a Hann-windowed
// single-bin Fourier sum scaled so that a full-scale sine reads 0 dB); -200
// when the range is empty.
double ToneLevelDb(const std::vector<float>& signal, int rate, std::size_t from, std::size_t to,
                   double hz);

// Cents from `reference` to `hz`.
double CentsBetween(double hz, double reference);
// Equal-tempered frequency of a MIDI key (69 = 440 Hz).
double KeyHz(int key);

}  // namespace zendari::factory
