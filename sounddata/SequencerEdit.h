// Editing the patterns of the sequencer menu and page, below the window:
// selecting the pattern and measure being edited, copy and paste of the four
// kinds through the clipboard, clear, shift, random, and the step, length and
// switch edits of the sequencer page. A pattern is four rows of 16 steps;
// pattern step i is step i mod 16 of row code + i / 16. The part being edited
// is the store's; the pattern being edited is its group, bank and number.
// User-interface thread: every field is written with one 32-bit store, so the
// playing sequencer reads old or new values (a paste may sound half done for
// one step).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ClassicRandom.h"
#include "EngineDimensions.h"
#include "SequencerData.h"

namespace zendari {

struct SoundData;

// What a copy, paste or clear covers.
enum class PatternScope : uint8_t {
    none,            // nothing copied yet
    pattern,         // all four measures of every part
    part,            // all four measures of the part being edited
    patternMeasure,  // the measure being edited, every part
    partMeasure,     // the measure being edited of the part being edited
};

struct SequencerClipboard {
    PatternScope kind = PatternScope::none;
    int part = 0;     // part being edited at the copy
    int measure = 0;  // its measure being edited
    std::array<std::array<SequencerStep, stepsPerPattern>, numParts> steps{};
    std::array<int32_t, numParts> noteLength{};
    std::array<int32_t, numParts> controlLength{};
};

// The store's sequencer editing state. The clipboard survives loading a
// project.
struct SequencerEditState {
    SequencerClipboard clipboard;
    ClassicRandom random;
    bool readOnly = false;  // set while the editor refreshes its controls
};

enum class PatternSelector : uint8_t { group, bank, number, measure };

// Random flags: which step fields "Random pattern" changes.
constexpr int randomNote = 1;
constexpr int randomControlA = 2;
constexpr int randomControlB = 4;
constexpr int randomNoteTime = 8;
constexpr int randomGate = 16;
constexpr int randomSkip = 32;
constexpr int randomMute = 64;
constexpr int randomArpKey = 128;
// The commands of the "&Random pattern" menu.
constexpr int randomSteps = randomNote;  // "Steps"
constexpr int randomStepsAndControls = randomNote | randomControlA | randomControlB;
constexpr int randomRhythm = randomNoteTime;      // "Rhythm"
constexpr int randomGateTimes = randomGate;       // "Gate times"
constexpr int randomArpeggioKeys = randomArpKey;  // "Arpeggio keys"
constexpr int randomAllParameters = 255;          // "All parameters"

// The pattern code (first row) a part edits: its group, bank and number.
int32_t EditedPattern(const SoundData& data, int part);

// Sets the group, bank, number or measure of all twelve parts. Returns
// whether the part being edited changed its pattern or measure (the pages
// then redraw).
bool SelectPattern(SoundData& data, PatternSelector what, int value);

void Copy(SoundData& data, PatternScope kind);
// Into the pattern being edited now; false (nothing changes) before a copy.
bool Paste(SoundData& data);
// The menu text of the paste item, naming the kind copied last.
std::string_view PasteLabel(const SequencerClipboard& clipboard);
void Clear(SoundData& data, PatternScope kind);

// Over the first note-length steps of the edited part's pattern.
void ShiftLeft(SoundData& data);
void ShiftRight(SoundData& data);
void Randomize(SoundData& data, int flags);

// The sequencer page's own edits of `part`'s pattern being edited: a step
// field of pattern step 0..63, the gate button (25 -> 50 -> 75 -> 100 -> 25),
// and the note and control lengths (1..64) that the step buttons set.
void SetStepField(SoundData& data, int part, int step, StepField field, int value);
void CycleGate(SoundData& data, int part, int step);
void SetNoteLength(SoundData& data, int part, int steps);
void SetControlLength(SoundData& data, int part, int steps);

enum class SequencerSwitch : uint8_t { sequencerOn, restartWithPart1, tempoLink };
// Switching the tempo link moves the part's tempo position to the common
// tempo (linked) or to position 128, about 100 % of it (unlinked), as the
// page's tempo slider does, and recomputes the tempos.
void SetSequencerSwitch(SoundData& data, int part, SequencerSwitch which, bool on);

}  // namespace zendari
