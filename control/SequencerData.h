// The stored sequencer data of all twelve parts: 1024 pattern rows of 16
// steps per part (a pattern is four consecutive rows, one per measure), the
// per-part pattern selection, key function and switches, and the song.
// The user-interface thread edits it while the control tick of the audio
// thread reads it; every field is one aligned 32-bit word accessed through
// SharedLoad/SharedStore, so a reader sees the old or the new value.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "EngineDimensions.h"

namespace zendari {

constexpr int patternRows = 1024;      // rows per part: 4 groups x 8 banks x 8 patterns x 4 measures
constexpr int stepsPerRow = 16;        // steps of one measure
constexpr int measuresPerPattern = 4;  // a pattern code addresses its first row
constexpr int stepsPerPattern = stepsPerRow * measuresPerPattern;
constexpr int songCapacity = 256;      // stored entries; inserting stops at songMaxLength
constexpr int songMaxLength = 255;

// The nine fields of a step, in their stored order.
enum StepField : int {
    stepNote = 0,      // MIDI key 24..96
    stepChord,         // chord code 0..65
    stepControlA,      // 0..128
    stepControlB,      // 0..128
    stepNoteTime,      // note time code 0..17
    stepGate,          // 25, 50, 75 or 100 percent
    stepSkip,          // 0/1
    stepMute,          // 0/1
    stepArpKey,        // 0 "next key", 1..8 "n. key"
    stepFieldCount
};

constexpr std::array<int32_t, stepFieldCount> defaultStep = {48, 0, 0, 0, 4, 50, 0, 0, 0};
constexpr int32_t defaultStepCount = 16;  // note and control length of a new row

using SequencerStep = std::array<int32_t, stepFieldCount>;

struct PatternRow {
    int32_t noteLength = defaultStepCount;     // steps played (1..64); the pattern's first row counts
    int32_t controlLength = defaultStepCount;  // steps the control lane loops over
    std::array<SequencerStep, stepsPerRow> steps{};
};

struct PartSequence {
    std::array<PatternRow, patternRows> rows;
    int32_t group = 0;    // 0..3
    int32_t bank = 0;     // 0..7, "A".."H"
    int32_t number = 0;   // 0..7, "1".."8"
    int32_t measure = 0;  // measure being edited, 0..3
    int32_t keyFunction = 0;
    int32_t keyMode = 0;
    int32_t restartWithPart1 = 1;
    int32_t tempoLink = 1;
    int32_t sequencerOn = 0;
    int32_t tempoPosition = 194;  // "SeqTempo": 295 - position beats per minute
};

struct SongEntry {
    int32_t patternCode = 0;
    int32_t playMask = 0;  // bit p set: part p + 1 plays during the entry
    int32_t repeats = 0;
};

struct Song {
    std::array<SongEntry, songCapacity> entries{};
    int32_t length = 0;
    int32_t current = 0;  // entry being edited or played
    // Filled by the song page's selectors; a new entry lets every part play.
    SongEntry edit{0, 0x0FFF, 0};
};

struct SequencerData {
    std::array<PartSequence, numParts> parts;
    Song song;
};

// Relaxed single-word access for fields shared between the user-interface
// thread and the control tick.
inline int32_t SharedLoad(const int32_t& word) {
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(word)).load(std::memory_order_relaxed);
}
inline void SharedStore(int32_t& word, int32_t value) {
    std::atomic_ref<int32_t>(word).store(value, std::memory_order_relaxed);
}

// Pattern code of group g, bank b, pattern n: its first row.
constexpr int32_t PatternCode(int group, int bank, int number) {
    return 256 * group + 32 * bank + 4 * number;
}

// Whether a pattern code read from a file or the song addresses four rows
// inside the part's 1024; anything else must not be played or edited.
constexpr bool IsPatternCode(int32_t code) {
    return code >= 0 && code <= patternRows - measuresPerPattern;
}

// Every row, step, setting and the song to their start-up values.
void InitSequencerData(SequencerData& data);

}  // namespace zendari
