// Note handling and voice allocation: the held-key map update, the dispatch
// of each due event to the parts on its channel, note-on and note-off with
// rotating allocation and stealing, the monophonic key priorities with legato
// and fallback keys, sustain, release and kill, and the look-ahead restart
// marks two ticks before a note-on. Keys and velocities are MIDI bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "Synth.h"

namespace zendari {

// KillPartVoices: every voice of every part.
constexpr int allParts = -1;

// Audio thread, for every due event: first the held-key map, then the parts.
void UpdateHeldKeys(Synth& synth, uint32_t message);
void DispatchEvent(Synth& synth, uint32_t message, uint32_t timeStamp);

// Audio thread, for every event two ticks before it is due: marks the voice
// that the event will restart so that it fades out first.
void NoteLookAhead(Synth& synth, uint32_t message);

// Any thread. True when the part's key range is off or lower < key <= upper.
bool InKeyRange(const Engine& engine, int part, int key);

// Audio thread. Note messages of one part (the dispatcher has chosen it by
// channel, key range and sequencer).
void NoteOn(Synth& synth, int part, int key, int velocity);
void NoteOff(Synth& synth, int part, int key, int releaseVelocity);

// Audio thread (also the sequencer's note output).
void StartVoice(Synth& synth, int voice, int key, int velocity, bool legato);
void ReleaseVoice(Synth& synth, int voice);

// Audio thread: the two look-ahead marks. Force always asks the voice to
// fade out and restart cleanly; Prepare only when the part's sound needs it
// ("Key reset" envelopes or oscillator phase sync).
void PrepareVoiceRestart(Synth& synth, int voice);
void ForceVoiceRestart(Synth& synth, int voice);

// Audio thread, at the start of every tick: withdraws the restart marks whose
// note-on has run without taking the marked voice (the look-ahead could not
// foresee a voice freed by an event in between), so a voice that keeps its
// note fades back in instead of staying silent.
void ExpireRestartMarks(Synth& synth);

// Audio thread, at the start of every tick: a voice that the allotment moved
// to another part (or took away) ends its note. The key's note-off and the
// pedal-up would look for it in the old part only, so a held note would hang
// and keep the key from starting in the new part.
void EndNotesOfReassignedVoices(Synth& synth);

// Audio thread. Releases the part's voices whose keys are up (sustain pedal up).
void ReleaseSustainedVoices(Synth& synth, int part);

// Releases every voice, honouring sustain pedals: controller 123, and the
// "Panic" command, which the user interface carries out by posting
// requestRelease for every part (VoiceRequests.h). Audio thread.
void ReleaseAllVoices(Synth& synth);

// Releases the part's voices (or every voice, allParts) and switches all their
// envelopes off at once. Audio thread: the user interface posts requestKill
// (VoiceRequests.h) and waits, so voice records have a single writer.
void KillPartVoices(Synth& synth, int part);

// Audio thread. The held key a monophonic part falls back to when its sounding
// key has been released ("Low": lowest held, "High": highest held, "Last":
// none); none for polyphonic parts.
std::optional<int> FindFallbackKey(const Synth& synth, int part);

}  // namespace zendari
