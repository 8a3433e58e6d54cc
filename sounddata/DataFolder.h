// The data folder, below which the bank files, the effect bank, the projects,
// the template project and the controller map are found: the folder named on
// the command line; otherwise the current folder when it holds a Bank or
// Project folder; otherwise the per-user folder $XDG_DATA_HOME/zendari
// (~/.local/share/zendari), created when missing and seeded with the factory
// data of the program, never overwriting a file that is already there. The
// folder found is cleared of the temporary files that interrupted saves of
// its data files left.
// User-interface thread, at start-up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zendari {

// Where the search looks; the environment's part is passed in so that the
// rule can be used (and tested) without touching the process environment.
struct DataFolderPlaces {
    std::filesystem::path named;          // --data DIR; empty when not given
    std::filesystem::path currentFolder;  // the process's current folder
    std::string xdgDataHome;              // $XDG_DATA_HOME, empty when unset
    std::string home;                     // $HOME
    std::filesystem::path factoryFolder;  // the program's factory data; empty: none
};

struct DataFolderResult {
    std::filesystem::path folder;       // empty when no folder can be used
    std::vector<std::string> problems;  // each names the path and the problem
    bool Ok() const { return problems.empty(); }
};

// Chooses the data folder (and creates and seeds the per-user one), then
// removes its stale saves (RemoveStaleDataSaves).
DataFolderResult FindDataFolder(const DataFolderPlaces& places);

// Removes the temporary files that interrupted saves left beside the data
// files of `folder` (Bank/: ZDBank001.zdb .. ZDBank128.zdb, ZDEffect.zdb;
// Project/: projects, ZDMIDI.zdm) and nothing else.
void RemoveStaleDataSaves(const std::filesystem::path& folder);

// The places of this process: its current folder and environment, the named
// folder and the factory folder of the program in `programFolder`.
DataFolderPlaces ProcessDataFolderPlaces(const std::filesystem::path& named,
                                         const std::filesystem::path& programFolder);

// The factory data of a program in `programFolder`: <folder>/../share/zendari
// when that exists (an installed program), else the build tree's data folder.
std::filesystem::path FactoryDataFolder(const std::filesystem::path& programFolder);

// Copies every file of `factory` that `user` does not have yet into it,
// keeping the folder structure. Returns the problems met.
std::vector<std::string> SeedDataFolder(const std::filesystem::path& factory,
                                        const std::filesystem::path& user);

}  // namespace zendari
