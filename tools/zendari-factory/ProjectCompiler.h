// Compiling a project unit: its sections "part N" (the part's program by
// name, its mixer columns and sequencer settings), "global" (master, reverb
// and chorus settings, the effect presets by name, the pattern every part
// plays), "pattern CODE part N" (lengths and steps of one part's pattern) and
// "song" (entries "CODE xREPEATS [mute PARTS]"). Every setting goes through
// the edit path of a fresh instrument; the result holds the bytes a project
// file stores. Single thread.
#pragma once

#include "FactoryContent.h"
#include "FactorySource.h"

namespace zendari::factory {

// Needs the programs and effect presets already compiled into `content`.
void CompileProjects(const SourceSet& set, FactoryContent& content, Diagnostics& diagnostics);

}  // namespace zendari::factory
