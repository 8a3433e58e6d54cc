// The program's own folder comes from /proc/self/exe.
#include "ToolDataFolder.h"

#include <system_error>

namespace zendari {

DataFolderResult FindToolDataFolder(const std::filesystem::path& named) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return FindDataFolder(ProcessDataFolderPlaces(named, program.parent_path()));
}

}  // namespace zendari
