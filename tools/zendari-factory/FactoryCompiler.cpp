// Compilation order, staging and publishing.
#include "FactoryCompiler.h"

#include <unistd.h>

#include <algorithm>

#include "EffectCompiler.h"
#include "FactorySource.h"
#include "FactoryWriter.h"
#include "ProgramCompiler.h"
#include "ProjectCompiler.h"
#include "Workbench.h"

namespace zendari::factory {

namespace {

namespace fs = std::filesystem;

// A folder of this process's own beside the data folder (so the files can be
// renamed into place), or in the temporary folder when nothing is published.
fs::path StagingFolder(const fs::path& dataFolder) {
    // The process id keeps two compilations running at once from sharing a staging folder.
    const std::string name = "zendari-factory-staging-" + std::to_string(getpid());
    return dataFolder.empty() ? fs::temp_directory_path() / name : dataFolder / ("." + name);
}

void Report(const std::vector<std::string>& problems, const SourcePlace& at, Diagnostics& d) {
    for (const std::string& problem : problems) d.Error(at, problem);
}

// Moves every staged file to the same place below the data folder.
void Publish(const fs::path& staging, const fs::path& dataFolder, Diagnostics& d) {
    // Files are moved by rename, which needs source and target on one file system; that is why
    // staging lies inside the data folder.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(staging, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const fs::path target = dataFolder / fs::relative(it->path(), staging);
        fs::create_directories(target.parent_path(), error);
        fs::rename(it->path(), target, error);
        if (error) d.Error({target.string(), 0}, "cannot be written: " + error.message());
    }
}

}  // namespace

// Directory iteration has no fixed order, so sorting makes the order of units and error messages
// repeatable. A folder that cannot be opened gives an empty list.
std::vector<std::string> FactorySourceFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == sourceExtension)
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Parses all files before compiling, so a unit may refer to one from a later file. Errors already
// in the diagnostics on entry also stop it before anything is staged.
void CompileFactory(const std::vector<std::string>& files, FactoryContent& content,
                    Diagnostics& diagnostics, const fs::path& dataFolder) {
    SourceSet set;
    for (const std::string& file : files) ParseSourceFile(file, set, diagnostics);
    {
        Workbench bench;
        CompileEffects(set, bench, content, diagnostics);
        CompilePrograms(set, bench, content, diagnostics);
    }
    if (!diagnostics.Ok()) return;

    const fs::path staging = StagingFolder(dataFolder);
    std::error_code error;
    // Clears what an earlier process with the same id may have left, so that only files made in
    // this run can be published.
    fs::remove_all(staging, error);
    const SourcePlace at{staging.string(), 0};
    // Both writers run even if the first has problems, so one run reports the failures of both.
    // Projects wait for a faultless result because they load programs from these staged banks.
    Report(WriteBanks(content, staging), at, diagnostics);
    Report(WriteEffectBank(content, staging), at, diagnostics);
    if (diagnostics.Ok()) CompileProjects(set, content, staging, diagnostics);
    if (diagnostics.Ok() && !dataFolder.empty()) Publish(staging, dataFolder, diagnostics);
    // Reached on success and on failure once staging has begun, so the folder is removed either
    // way. Without a data folder this leaves only the in-memory content.
    fs::remove_all(staging, error);
}

}  // namespace zendari::factory
