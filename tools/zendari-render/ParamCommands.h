// The parameter commands of zendari-render: the catalogue listing and the
// --set / --describe session on a synthesizer whose parts start from the
// default program.
#pragma once

#include <cstdio>

#include "RenderOptions.h"

namespace zendari::render {

// One line per parameter of every space, sorted by space and index.
void ListParams(std::FILE* out);

// Builds a synthesizer at the chosen rate, loads the default program into
// every part, applies the --set options in order and prints the text of each
// --describe, one per line.
void RunParamSession(const RenderOptions& options, std::FILE* out);

}  // namespace zendari::render
