// Chord intervals. Triad (0, a, b) inverts to (a, b, 12) and (b, 12, 12 + a);
// four-note chord (0, a, b, c) to (a, b, c, 12), (b - 12, c - 12, 0, a) and
// (c - 12, 0, a, b).
#include "Chords.h"

namespace zendari {

namespace {

constexpr int firstTriadCode = 1;
constexpr int firstFourNoteCode = 22;
constexpr int octave = 12;

// "Major", "minor", "sus4", "b5", "minb5", "#5", "add2": (a, b) above the root.
constexpr int triads[][2] = {{4, 7}, {3, 7}, {5, 7}, {4, 6}, {3, 6}, {4, 8}, {2, 7}};
// "6", "min6", "07", "7", "min7", "7sus4", "7b5", "7#5", "m7b5", "Maj7", "mMaj7".
constexpr int fourNotes[][3] = {{4, 7, 9},  {3, 7, 9},  {3, 6, 9},  {4, 7, 10},
                                {3, 7, 10}, {5, 7, 10}, {4, 6, 10}, {4, 8, 10},
                                {3, 6, 10}, {4, 7, 11}, {3, 7, 11}};

ChordNotes Triad(int index) {
    const int chord = index / 3;
    const int a = triads[chord][0], b = triads[chord][1];
    switch (index % 3) {
        case 0:
            return {{0, a, b, 0}, 3};
        case 1:
            return {{a, b, octave, 0}, 3};
        default:
            return {{b, octave, octave + a, 0}, 3};
    }
}

ChordNotes FourNote(int index) {
    const int chord = index / 4;
    const int a = fourNotes[chord][0], b = fourNotes[chord][1], c = fourNotes[chord][2];
    switch (index % 4) {
        case 0:
            return {{0, a, b, c}, 4};
        case 1:
            return {{a, b, c, octave}, 4};
        case 2:
            return {{b - octave, c - octave, 0, a}, 4};
        default:
            return {{c - octave, 0, a, b}, 4};
    }
}

}  // namespace

ChordNotes ChordIntervals(int code) {
    if (code >= firstFourNoteCode && code < chordCodeCount)
        return FourNote(code - firstFourNoteCode);
    if (code >= firstTriadCode && code < firstFourNoteCode) return Triad(code - firstTriadCode);
    return {};
}

}  // namespace zendari
