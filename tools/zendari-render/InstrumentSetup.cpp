// Setting up the instrument of a run: a --project, else the template of the
// data folder, else (--init) the built-in initial state.
#include "InstrumentSetup.h"

#include "MorphOptions.h"
#include "ProjectFile.h"
#include "SequencerOptions.h"
#include "SettleParameters.h"
#include "StartingProject.h"

namespace zendari::render {

namespace {

bool ReadsPrograms(const RenderOptions& o) {
    for (const SequencerEdit& e : o.sequencer.edits)
        if (e.kind == SequencerEditKind::program) return true;
    return false;
}

}  // namespace

std::string PrepareInstrument(const RenderOptions& o, bool save, Instrument& in) {
    in = CreateInstrument(o.rate, o.part);
    StartingProject start{o.dataFolder, o.projectPath, o.init, o.rateGiven, ReadsPrograms(o)};
    if (std::string error = OpenStartingProject(in, start, "zendari-render"); !error.empty())
        return error;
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
