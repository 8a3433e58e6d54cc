// Step chords: code 0 is a single note; codes 1..21 are seven triads in base
// position and two inversions, codes 22..65 eleven four-note chords in base
// position and three inversions. Intervals are semitones above the step's
// note (an inversion may put a note below it).
#pragma once

#include <array>

namespace zendari {

constexpr int chordCodeCount = 66;
constexpr int maxChordNotes = 4;

struct ChordNotes {
    std::array<int, maxChordNotes> intervals{};
    int count = 1;  // code 0 and unknown codes: the note itself
};

// Any thread (constant data).
ChordNotes ChordIntervals(int code);

}  // namespace zendari
