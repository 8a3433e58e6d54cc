// The program's own folder comes from /proc/self/exe.
#include "ToolDataFolder.h"

#include <system_error>

namespace zendari {

namespace {

// Both lookups pass the folder of the running binary to the shared data folder functions; if the
// link cannot be read, nothing is thrown and that folder is empty.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

DataFolderResult FindToolDataFolder(const std::filesystem::path& named) {
    return FindDataFolder(ProcessDataFolderPlaces(named, ProgramFolder()));
}

std::filesystem::path ToolFactoryDataFolder() {
    return FactoryDataFolder(ProgramFolder());
}

}  // namespace zendari
