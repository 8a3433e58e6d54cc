// Compiling the program units of the sources: each program starts from the
// default program, takes the lines of its base chain (a "from" line names the
// program it starts from, root first) and then its own, each applied to the
// workbench's part through the edit path; the record is what the editor would
// store afterwards, with the 8D entries and axis labels of the lines. The
// numbered programs fill their banks. Single thread.
#pragma once

#include <map>
#include <string>

#include "FactoryContent.h"
#include "FactorySource.h"
#include "Workbench.h"

namespace zendari::factory {

void CompilePrograms(const SourceSet& set, Workbench& bench, FactoryContent& content,
                     Diagnostics& diagnostics);

// What a program's lines say about how it is heard (its base chain
// followed), without compiling it: for the tests of the built banks.
std::map<std::string, ProgramNotes> ReadProgramNotes(const SourceSet& set,
                                                     Diagnostics& diagnostics);

}  // namespace zendari::factory
