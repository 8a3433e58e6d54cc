// Shared value texts: note lengths, pitch texts, frequency forms.
#include "ValueTexts.h"

#include <algorithm>
#include <cmath>

namespace zendari {

namespace {

// Pitch 0 is this many Hz; pitch 1.0 is 16 octaves above.
constexpr double pitchZeroHz = 0.336456298828125;
constexpr double ticksPerPitchUnitCycle = 32.0;  // control rate: one cycle per 32 frames
constexpr int keysPerOctave = 12;
constexpr const char* pitchNames[keysPerOctave] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                   "F#", "G",  "G#", "A",  "A#", "B"};

// Entries run triplet, plain, dotted within each length, and callers address them by position, so
// the order must stay. It is not ascending in ticks: 18 comes before 16.
constexpr NoteLength noteLengths[noteLengthCount] = {
    {8, "1/32 ³ "},    {12, "1/32   "},   {18, "1/32 . "},   {16, "1/16 ³ "},   {24, "1/16   "},
    {36, "1/16 . "},   {32, "1/8 ³  "},   {48, "1/8    "},   {72, "1/8 .  "},   {64, "1/4 ³  "},
    {96, "1/4    "},   {144, "1/4 .  "},  {128, "1/2 ³  "},  {192, "1/2    "},  {288, "1/2  . "},
    {256, "1/1 ³  "},  {384, "1/1    "},  {576, "1/1  . "},  {512, "2/1 ³  "},  {768, "2/1    "},
    {1152, "2/1  . "}, {1024, "4/1 ³  "}, {1536, "4/1    "}, {2304, "4/1  . "},
};
constexpr NoteLength outsideLength = {24, "1/16   "};

}  // namespace

std::string KeyName(int key) {
    // The second modulo keeps the pitch in 0..11 for negative keys, and subtracting it makes the
    // division exact: key 61 gives pitch 1, octave 4, "C#4".
    const int pitch = ((key % keysPerOctave) + keysPerOctave) % keysPerOctave;
    const int octave = (key - pitch) / keysPerOctave - 1;
    return pitchNames[pitch] + std::to_string(octave);
}

NoteLength NoteLengthAt(int index) {
    return index >= 0 && index < noteLengthCount ? noteLengths[index] : outsideLength;
}

int NoteLengthIndex(double y) {
    // The fraction must reach about 0.6 to move up: 2.5 gives 2, 2.7 gives 3. The result is not
    // clamped; NoteLengthAt handles indices outside the table.
    return static_cast<int>(y + 0.4);
}

void FinePitchText(TextBuffer& text, double position) {
    const double b = (50.0 - position) * (50.0 - position) / 50.0;
    // Squaring loses the sign, so the side of the centre restores it: 25 shows +12.50, 75 shows
    // -12.50. The centre takes the positive branch, since a negated zero would print as -0.00.
    Format(text, "   %+5.2f", position <= 50.0 ? b : -b);
}

void RatioFineText(TextBuffer& text, int ratio, double position) {
    // A ratio below 1 counts as 1, which keeps the division off zero. For ratio 2, position 0
    // gives 1.5 and position 100 gives 1.0.
    const double n = ratio < 1 ? 1.0 : ratio;
    Format(text, "   %5.4f", std::pow((n + 1.0) / n, (100.0 - position) / 100.0));
}

int RatioFor(double position) {
    // Positions beyond the slider's 96 (a damaged file) stay at ratio 1: a
    // ratio of 0 or less has no pitch.
    return std::max(1, static_cast<int>((96.0 - position) / 6.0) + 1);
}

void CoarseSemitoneText(TextBuffer& text, double position) {
    Format(text, "   %+3d", 48 - static_cast<int>(position));
}

void CoarseRatioText(TextBuffer& text, double position) {
    Format(text, "  1:%d", RatioFor(position));
}

void FixedFrequencyText(TextBuffer& text, double position, double masterCoarse) {
    // 192 steps make one pitch unit of 16 octaves, so each position is a semitone and a lower
    // position sounds higher.
    const double c = (48.0 - position) / 192.0;
    Format(text, "%7.1f", PitchToHertz(c + masterCoarse));
}

double PitchToHertz(double pitch) {
    return std::exp2(16.0 * pitch) * pitchZeroHz;
}

void HertzText(TextBuffer& text, double hz) {
    // The unrounded value picks the form, so 999.6 still shows as 1000 Hz.
    if (hz < 1000.0)
        Format(text, " %3.0f Hz", hz);
    else
        Format(text, " %4.1f k", hz / 1000.0);
}

void ModSpeedText(TextBuffer& text, double x) {
    Format(text, " %5.3f", PitchToHertz(0.8 * x) / ticksPerPitchUnitCycle);
}

void ModDelayText(TextBuffer& text, double x, int sampleRate) {
    // At 44100 Hz, x = 0.25 gives 5.8 ms and x = 1 gives 93 ms.
    const double ms = x * x * 4095000.0 / sampleRate;
    Format(text, ms <= 9.9 ? " %3.1f ms" : " %3.0f ms", ms);
}

}  // namespace zendari
