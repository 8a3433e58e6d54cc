// Value texts shared by several parameters: note lengths for tempo-synced
// rates and echo times, the coarse and fine pitch texts, the Hz/kHz form of
// the effect filters and the modulation-effect speed and delay texts. Texts
// keep their leading blanks exactly. Any thread.
#pragma once

#include <string>

#include "TextBuffer.h"

namespace zendari {

// A MIDI key's name: "C-1" for key 0, "C4" for key 60, "G9" for key 127.
std::string KeyName(int key);

// One of the 24 note lengths (triplet, plain and dotted of 1/32 .. 4/1), in
// clock ticks at 96 per quarter note, with its seven-character name.
struct NoteLength {
    int ticks;
    const char* name;
};
constexpr int noteLengthCount = 24;

// Index outside 0..23: 24 ticks, "1/16   ".
NoteLength NoteLengthAt(int index);
// The index of a real y: trunc(y + 0.4).
int NoteLengthIndex(double y);

// Fine pitch (detune form) of a 0..100 slider: +-(50 - p)^2 / 50 cents.
void FinePitchText(TextBuffer& text, double position);
// Fine pitch in ratio mode: the multiplier between ratio n and n + 1.
void RatioFineText(TextBuffer& text, int ratio, double position);
// Coarse pitch of a 0..96 slider in semitones, or the ratio "1:N".
void CoarseSemitoneText(TextBuffer& text, double position);
void CoarseRatioText(TextBuffer& text, double position);
// Fixed frequency of an untracked oscillator: coarse position and the master
// coarse pitch value (pitch units).
void FixedFrequencyText(TextBuffer& text, double position, double masterCoarse);
// Ratio N = trunc((96 - p) / 6) + 1, 1..17 (1 for positions beyond 96).
int RatioFor(double position);

// " %3.0f Hz" below 1000 Hz, else " %4.1f k" of kHz.
void HertzText(TextBuffer& text, double hz);
// Rate of a pitch value p (1.0 = 16 octaves) in Hz: 2^(16p) * 0.336456298828125.
double PitchToHertz(double pitch);
// Modulation effect / chorus speed and delay texts for x = v/128.
void ModSpeedText(TextBuffer& text, double x);
void ModDelayText(TextBuffer& text, double x, int sampleRate);

}  // namespace zendari
