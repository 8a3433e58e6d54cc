// Carries out the voice-state requests that the user-interface thread posts
// for a part (envelope restart, LFO phase reset, filter and formant clear,
// kill), at the start of the control tick, so that voice records are written
// by the audio thread only.
#pragma once

#include <cstdint>

#include "Synth.h"

namespace zendari {

// Any thread.
void PostVoiceRequest(Engine& engine, int part, uint32_t requestBits);

// Any thread: whether any of `requestBits` of `part` waits for the audio
// thread.
bool VoiceRequestPending(const Engine& engine, int part, uint32_t requestBits);

// Any thread: takes `requestBits` of `part` back while the audio thread has
// not served them; true when they were all still waiting (so the caller may
// carry them out itself, no audio thread running).
bool WithdrawVoiceRequest(Engine& engine, int part, uint32_t requestBits);

// Audio thread, at the start of every control tick. Also ends the held notes
// of voices that the allotment moved (EndNotesOfReassignedVoices) and
// withdraws the look-ahead restart marks that no note-on consumed
// (ExpireRestartMarks).
// Returns whether it serviced a request (and so may have written voice
// records).
bool ServiceVoiceRequests(Synth& synth);

}  // namespace zendari
