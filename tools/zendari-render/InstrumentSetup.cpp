// Setting up the instrument of a run: a --project, else the template of the
// data folder, else (--init) the built-in initial state.
#include "InstrumentSetup.h"

#include <cstdio>
#include <system_error>

#include "EngineSetup.h"
#include "MorphOptions.h"
#include "ProjectSession.h"
#include "SequencerOptions.h"
#include "SettleParameters.h"
#include "StoredInstrument.h"
#include "ToolDataFolder.h"

namespace zendari::render {

namespace {

bool UsesProgramFiles(const RenderOptions& o) {
    if (!o.dataFolder.empty() || !o.projectPath.empty()) return true;
    for (const SequencerEdit& e : o.sequencer.edits)
        if (e.kind == SequencerEditKind::program) return true;
    return false;
}

std::string UseDataFolder(const RenderOptions& o, ProgramStore& store) {
    const DataFolderResult found = FindToolDataFolder(o.dataFolder);
    if (found.folder.empty()) return found.problems.empty() ? "no data folder" : found.problems[0];
    for (const std::string& problem : found.problems)
        std::fprintf(stderr, "zendari-render: %s\n", problem.c_str());
    store.baseFolder = found.folder;
    return {};
}

// The template: Project/new.zdp of the --data folder, else of the factory
// data beside the program (or of the build tree).
std::filesystem::path TemplatePath(const RenderOptions& o) {
    std::filesystem::path folder;
    if (!o.dataFolder.empty()) {
        folder = FindToolDataFolder(o.dataFolder).folder;
    } else {
        std::error_code error;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        folder = FactoryDataFolder(program.parent_path());
    }
    return folder / "Project" / "new.zdp";
}

// The project, at its own rate unless --rate chose one.
std::string OpenProjectOption(const RenderOptions& o, const std::filesystem::path& path,
                              bool isTemplate, Instrument& in) {
    ProjectSession session;
    const ProjectLoad load = OpenProject(*in.programs, session, path);
    if (!load.loaded && isTemplate)
        return "cannot open the template " + path.string() +
               " (--init starts from the built-in initial state)";
    if (!load.Ok()) return load.problems.front();
    if (o.rateGiven || !load.sampleRate || TimerPeriodForRate(*load.sampleRate) == 0 ||
        *load.sampleRate == in.synth->engine.sampleRate)
        return {};
    // Values that depend on the rate are applied again at the new one.
    SetSynthSampleRate(*in.synth, *load.sampleRate);
    ApplyStoredInstrument(*in.data);
    return {};
}

}  // namespace

std::string PrepareInstrument(const RenderOptions& o, bool save, Instrument& in) {
    in = CreateInstrument(o.rate, o.part);
    if (UsesProgramFiles(o)) {
        if (std::string error = UseDataFolder(o, *in.programs); !error.empty()) return error;
    }
    if (!o.projectPath.empty() || !o.init) {
        const bool isTemplate = o.projectPath.empty();
        const std::filesystem::path path =
            isTemplate ? TemplatePath(o) : std::filesystem::path(o.projectPath);
        // The template's own banks, unless the run already chose a data folder.
        if (isTemplate && !UsesProgramFiles(o))
            in.programs->baseFolder = path.parent_path().parent_path();
        if (std::string error = OpenProjectOption(o, path, isTemplate, in); !error.empty())
            return error;
    }
    if (std::string error = ApplyCommandLineEdits(*in.programs, o); !error.empty()) return error;
    if (std::string error = PrepareMorph(*in.data, o); !error.empty()) return error;
    if (save && !o.saveProjectPath.empty()) {
        if (const SaveResult saved = WriteProjectFile(*in.programs, o.saveProjectPath); !saved.Ok())
            return saved.error;
    }
    SettleParameters(in.synth->engine);
    return {};
}

}  // namespace zendari::render
