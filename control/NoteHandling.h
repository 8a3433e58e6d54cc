// Note handling and voice allocation: the held-key map update, the dispatch
// of each due event to the parts on its channel, note-on and note-off with
// rotating allocation and stealing, the monophonic key priorities, and the
// look-ahead marks two ticks before a note-on. Audio thread.
#pragma once

#include <cstdint>

#include "Synth.h"

namespace zendari {

// Audio thread.
void UpdateHeldKeys(Synth& synth, uint32_t message);
void DispatchEvent(Synth& synth, uint32_t message, uint32_t timeStamp);
void NoteLookAhead(Synth& synth, uint32_t message);

// Releases every voice (honouring sustain pedals): the "Panic" command and
// controller 123. Audio thread (the user interface posts requestKill or uses
// the event queue instead).
void ReleaseAllVoices(Synth& synth);

}  // namespace zendari
