// The parameter commands of zendari-render: the catalogue listing and the
// session without audio: the run's instrument is set up (and the project
// saved when no audio follows), then each --describe is printed.
#pragma once

#include <cstdio>

#include "RenderOptions.h"

namespace zendari::render {

// One line per parameter of every space, sorted by space and index.
void ListParams(std::FILE* out);

// Sets up the run's instrument and prints the text of each --describe, one
// per line. Returns the exit status: 1 when a file could not be used.
int RunParamSession(const RenderOptions& options, std::FILE* out);

}  // namespace zendari::render
