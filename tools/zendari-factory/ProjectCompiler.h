// Compiling a project unit: its sections "part N" (the part's program by
// name, its mixer columns and sequencer settings), "global" (master, reverb
// and chorus settings, the effect presets by name, the pattern every part
// plays), "pattern CODE part N" (lengths and steps of one part's pattern) and
// "song" (entries "CODE xREPEATS [mute PARTS]"). Every setting goes through
// the edit path of a fresh instrument whose data folder holds the compiled
// banks; a part's program is loaded from its bank file (a program outside
// the banks through the project bank), and the project is written with the
// store's own project writer. Single thread.
#pragma once

#include <filesystem>

#include "FactoryContent.h"
#include "FactorySource.h"

namespace zendari::factory {

// Needs the programs and effect presets already compiled into `content` and
// the bank files written below `dataFolder`; writes Project/<name>.zdp there.
void CompileProjects(const SourceSet& set, FactoryContent& content,
                     const std::filesystem::path& dataFolder, Diagnostics& diagnostics);

}  // namespace zendari::factory
