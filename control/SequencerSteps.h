// The step mechanics shared by the sequencer's tick and transport: reading a
// pattern's steps, the times of the current step in units, advancing the note
// and control lanes, the end of a pattern (song entries, mute toggles) and
// playing a step (keys, chords, scheduled voice starts); and the transport
// steps that open every tick. Audio thread.
#pragma once

#include <cstdint>

#include "SequencerData.h"
#include "SequencerRuntime.h"

namespace zendari {

struct Synth;

// Units (1/96 of a quarter note) of a note time code 0..17; other codes 24.
int32_t NoteTimeUnits(int32_t code);

// A step field of pattern step 0..63 (row pattern + step / 16).
int32_t StepValue(const SequencerData& data, int part, int32_t pattern, int step, StepField field);
// The pattern's note and control lengths, kept within 1..64.
int32_t NoteLengthOf(const SequencerData& data, int part, int32_t pattern);
int32_t ControlLengthOf(const SequencerData& data, int part, int32_t pattern);

struct StepTimes {
    int32_t start = 0;
    int32_t noteOff = 0;
    int32_t end = 0;
};
// Times of the part's current note step; skipped steps before it count 0.
StepTimes CurrentStepTimes(const Synth& synth, int part);

// The pattern the part starts at its next pattern end: the song's entry in
// song mode, otherwise the part's selected pattern.
int32_t NextPatternOf(const Synth& synth, int part);

// The first step of a pattern that is not skipped (0 when all are).
int32_t FirstPlayableStep(const SequencerData& data, int part, int32_t pattern);

void AdvanceSteps(Synth& synth, int part);
void EndPattern(Synth& synth, int part);
void PlayStep(Synth& synth, int part, bool legato);

// Releases the part's voices when it follows the sequencer (a part that does
// not is played from the keyboard, and its notes are not the sequencer's).
void ReleaseSequencedVoices(Synth& synth, int part);

// The first part of every tick: the user interface's transport request, then
// MIDI start, continue and stop (external sync only).
void RunTransportRequest(Synth& synth);
void RunExternalTransport(Synth& synth);
// Follows the sequencer-on switches; releases the voices of a part that
// starts or stops following.
void UpdateFollowing(Synth& synth);

}  // namespace zendari
