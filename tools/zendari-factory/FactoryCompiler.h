// The whole compilation: every source file of the factory folder (*.zds, in
// path order) is parsed, then the effect presets, the programs and banks and
// last the projects (which name programs and presets) are compiled. Errors
// of all files are collected; the content is only good when there are none.
// Single thread.
#pragma once

#include <string>
#include <vector>

#include "FactoryContent.h"

namespace zendari::factory {

constexpr const char* sourceExtension = ".zds";

// The source files below `folder`, sorted by path.
std::vector<std::string> FactorySourceFiles(const std::string& folder);

void CompileFactory(const std::vector<std::string>& files, FactoryContent& content,
                    Diagnostics& diagnostics);

}  // namespace zendari::factory
