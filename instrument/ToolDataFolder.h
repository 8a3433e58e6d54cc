// The data folder of a command-line tool: the named folder (--data), the
// current folder when it holds Bank or Project, else the per-user folder,
// seeded from the factory data beside the program (or of the build tree).
#pragma once

#include <filesystem>

#include "DataFolder.h"

namespace zendari {

DataFolderResult FindToolDataFolder(const std::filesystem::path& named);
// The factory data beside the running program (or of the build tree).
std::filesystem::path ToolFactoryDataFolder();

}  // namespace zendari
