// Setting up the instrument of a run.
#include "InstrumentSetup.h"

#include <cstdio>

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

// The project, at its own rate unless --rate chose one.
std::string OpenProjectOption(const RenderOptions& o, Instrument& in) {
    ProjectSession session;
    const ProjectLoad load = OpenProject(*in.programs, session, o.projectPath);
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
    if (!o.projectPath.empty()) {
        if (std::string error = OpenProjectOption(o, in); !error.empty()) return error;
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
