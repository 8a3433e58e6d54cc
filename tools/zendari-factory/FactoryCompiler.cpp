// Compilation order: parse, effects, programs, projects.
#include "FactoryCompiler.h"

#include <algorithm>
#include <filesystem>

#include "EffectCompiler.h"
#include "FactorySource.h"
#include "ProgramCompiler.h"
#include "ProjectCompiler.h"
#include "Workbench.h"

namespace zendari::factory {

std::vector<std::string> FactorySourceFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == sourceExtension)
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

void CompileFactory(const std::vector<std::string>& files, FactoryContent& content,
                    Diagnostics& diagnostics) {
    SourceSet set;
    for (const std::string& file : files) ParseSourceFile(file, set, diagnostics);
    Workbench bench;
    CompileEffects(set, bench, content, diagnostics);
    CompilePrograms(set, bench, content, diagnostics);
    CompileProjects(set, content, diagnostics);
}

}  // namespace zendari::factory
