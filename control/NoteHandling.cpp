// Note handling: events are consumed without effect until voice allocation
// lands.
#include "NoteHandling.h"

namespace zendari {

void UpdateHeldKeys(Synth&, uint32_t) {}
void DispatchEvent(Synth&, uint32_t, uint32_t) {}
void NoteLookAhead(Synth&, uint32_t) {}
void ReleaseAllVoices(Synth&) {}

}  // namespace zendari
