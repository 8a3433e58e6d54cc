// MIDI program-change requests between the audio thread and the loader (the
// monitor and the user interface, or the offline render as its own monitor):
// the audio thread posts a numbered request per part, the loader takes it,
// loads the program and marks it done. Notes that reach a part while its load
// is pending wait (at most deferredNoteCapacity of them, and no longer than
// programLoadPatienceMs) and play when the load is done, so a song's first
// note after its program change is delayed by the load, not cut by it.
#pragma once

#include <cstdint>
#include <optional>

#include "Synth.h"

namespace zendari {

// How long notes wait for a load that is never marked done.
constexpr int programLoadPatienceMs = 250;

// A request word: part in bits 16-23, bank in 8-15, program in 0-7, its
// sequence number in 24-30.
inline int RequestPart(uint32_t request) { return static_cast<int>(request >> 16 & 0xFF); }
inline int RequestBank(uint32_t request) { return static_cast<int>(request >> 8 & 0xFF); }
inline int RequestProgram(uint32_t request) { return static_cast<int>(request & 0xFF); }

// Audio thread: files a request for the part (a newer one replaces an
// untaken one of the same part).
void PostProgramRequest(ControlState& control, int part, int bank, int program);

// Monitor thread: a waiting request, lowest part first, or none; taking it
// clears it. Layered parts on one channel each wait with their own request:
// call until none is left.
std::optional<uint32_t> TakeProgramChangeRequest(ControlState& control);

// Loader (any thread but the audio thread), after carrying a taken request
// out or deciding not to: the part's waiting notes may play.
void FinishProgramRequest(ControlState& control, uint32_t request);

// Loader: announces that requests will be carried out (or no longer are).
void SetProgramLoader(ControlState& control, bool present);

// Audio thread: true when the note was kept to play after the part's pending
// load; false when it is to be played now.
bool DeferNoteWhileLoading(Synth& synth, int part, uint32_t message);

// Audio thread, every tick before the due events: plays the waiting notes of
// the parts whose load is done (or has taken too long).
void PlayDeferredNotes(Synth& synth, uint32_t tick);

}  // namespace zendari
