// The whole compilation: every source file of the factory folder (*.zds, in
// path order) is parsed, then the effect presets, the programs and banks,
// and last the projects, which load their programs from the bank files just
// made. Everything is written into a staging folder first; only when no
// source has an error are the files moved into the data folder, so a failed
// compilation writes nothing. Single thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "FactoryContent.h"

namespace zendari::factory {

constexpr const char* sourceExtension = ".zds";

// The source files below `folder`, sorted by path.
std::vector<std::string> FactorySourceFiles(const std::string& folder);

// Compiles the files into `content`; with a `dataFolder`, writes
// Bank/ZDBank%03d.zdb, Bank/ZDEffect.zdb and Project/<name>.zdp there when
// there is no error.
void CompileFactory(const std::vector<std::string>& files, FactoryContent& content,
                    Diagnostics& diagnostics, const std::filesystem::path& dataFolder = {});

}  // namespace zendari::factory
