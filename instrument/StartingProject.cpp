// The starting project of a command-line tool.
#include "StartingProject.h"

#include <cstdio>
#include <filesystem>

#include "EngineSetup.h"
#include "ProjectSession.h"
#include "StoredInstrument.h"

namespace zendari {

namespace {

bool UsesProgramFiles(const StartingProject& s) {
    return s.readsPrograms || !s.dataFolder.empty() || !s.projectPath.empty();
}

// The named folder (--data), the current folder when it holds Bank or
// Project, else the per-user folder, seeded from the program's factory data.
DataFolderResult FindToolDataFolder(const std::filesystem::path& named) {
    return FindDataFolder(ProcessDataFolderPlaces(named, RunningProgramFolder()));
}

std::string UseDataFolder(const StartingProject& s, ProgramStore& store, const char* tool) {
    const DataFolderResult found = FindToolDataFolder(s.dataFolder);
    if (found.folder.empty()) return found.problems.empty() ? "no data folder" : found.problems[0];
    for (const std::string& problem : found.problems)
        std::fprintf(stderr, "%s: %s\n", tool, problem.c_str());
    store.baseFolder = found.folder;
    return {};
}

// The template: Project/new.zdp of the --data folder, else of the factory
// data beside the program (or of the build tree).
std::filesystem::path TemplatePath(const StartingProject& s) {
    return TemplateProjectPath(s.dataFolder.empty() ? FactoryDataFolder(RunningProgramFolder())
                                                    : FindToolDataFolder(s.dataFolder).folder);
}

// The project, at its own rate unless --rate chose one.
std::string OpenProjectAt(const StartingProject& s, const std::filesystem::path& path,
                          bool isTemplate, Instrument& in) {
    ProjectSession session;
    const ProjectLoad load = OpenProject(*in.programs, session, path);
    if (!load.loaded && isTemplate)
        return (load.problems.empty() ? "cannot open the template " + path.string()
                                      : "no template: " + load.problems.front()) +
               " (--init starts from the built-in initial state)";
    if (!load.Ok()) return load.problems.front();
    if (s.rateGiven || !load.sampleRate || TimerPeriodForRate(*load.sampleRate) == 0 ||
        *load.sampleRate == in.synth->engine.sampleRate)
        return {};
    // Values that depend on the rate are applied again at the new one.
    SetSynthSampleRate(*in.synth, *load.sampleRate);
    ApplyStoredInstrument(*in.data);
    return {};
}

}  // namespace

std::string OpenStartingProject(Instrument& in, const StartingProject& s, const char* tool) {
    if (UsesProgramFiles(s)) {
        if (std::string error = UseDataFolder(s, *in.programs, tool); !error.empty()) return error;
    }
    if (s.projectPath.empty() && s.init) return {};
    const bool isTemplate = s.projectPath.empty();
    const std::filesystem::path path =
        isTemplate ? TemplatePath(s) : std::filesystem::path(s.projectPath);
    // The template's own banks, unless the run already chose a data folder.
    if (isTemplate && !UsesProgramFiles(s))
        in.programs->baseFolder = path.parent_path().parent_path();
    return OpenProjectAt(s, path, isTemplate, in);
}

}  // namespace zendari
