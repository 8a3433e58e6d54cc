// The audio rendering of zendari-render: an instrument with every part on
// its default program, the --set options and sequencer edits applied, then
// the MIDI file, the --note notes and the MIDI clock played (the sequencer
// started if asked) into a WAV file faster than real time.
#pragma once

#include <cstdio>

#include "RenderOptions.h"

namespace zendari::render {

// Returns the exit status: 0 on success, 1 when the MIDI file cannot be used
// or the WAV file cannot be written (a partial file is removed).
int RunRender(const RenderOptions& options);

}  // namespace zendari::render
