// The audio rendering of zendari-render: an instrument with every part on
// its default program, the --set options applied, then the MIDI file and the
// --note notes played into a WAV file faster than real time.
#pragma once

#include <cstdio>

#include "RenderOptions.h"

namespace zendari::render {

// Returns the exit status: 0 on success, 1 when the MIDI file cannot be used
// or the WAV file cannot be written (a partial file is removed).
int RunRender(const RenderOptions& options);

}  // namespace zendari::render
