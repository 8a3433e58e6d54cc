// The audio rendering of zendari-render: the instrument of the run (the
// default state or a project, with the --set, --program and sequencer edits
// applied and the project saved if asked), then the MIDI file, the --note
// notes and the MIDI clock played (the sequencer started if asked) into a WAV
// file faster than real time.
#pragma once

#include <cstdio>

#include "RenderOptions.h"

namespace zendari::render {

// Returns the exit status: 0 on success, 1 when a MIDI, project or bank file
// cannot be used or the WAV or project file cannot be written (a partial WAV
// file is removed).
int RunRender(const RenderOptions& options);

}  // namespace zendari::render
