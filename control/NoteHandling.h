// Note handling and voice allocation: the held-key map update, the dispatch
// of each due event to the parts on its channel, note-on and note-off with
// rotating allocation and stealing, the monophonic key priorities, and the
// look-ahead marks two ticks before a note-on. Audio thread.
#pragma once

#include <cstdint>

#include "Synth.h"

namespace zendari {

void UpdateHeldKeys(Synth& synth, uint32_t message);
void DispatchEvent(Synth& synth, uint32_t message, uint32_t timeStamp);
void NoteLookAhead(Synth& synth, uint32_t message);

}  // namespace zendari
