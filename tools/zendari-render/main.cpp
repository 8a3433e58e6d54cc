// zendari-render: command-line front end of the engine. Exit status 0 on
// success, 2 for an unknown option or a malformed value, 1 when a file cannot
// be used or written or the program cannot run (no memory).
#include <cstdio>
#include <exception>

#include "ParamCommands.h"
#include "RenderCommand.h"
#include "RenderOptions.h"
#include "SequencerOptions.h"

namespace {

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

int Run(int argc, const char* const* argv) {
    using namespace zendari::render;
    const ParseOutcome parsed = ParseRenderOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zendari-render: %s\n", parsed.error.c_str());
        return exitUsage;
    }
    const RenderOptions& o = parsed.options;
    // Checked before help and version, so a bad combination of sequencer options ends with the
    // usage status even when --help is also given.
    if (const std::string error = SequencerUsageError(o); !error.empty()) {
        std::fprintf(stderr, "zendari-render: %s\n", error.c_str());
        return exitUsage;
    }
    if (o.help || argc < 2) {
        std::fputs(RenderUsage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("zendari-render %s\n", ZENDARI_VERSION);
        return 0;
    }
    // An output file alone is enough to render. This test only catches the reverse case, where
    // audio was asked for and there is nowhere to write it.
    const bool wantsAudio = !o.midiPath.empty() || !o.notes.empty() || o.seconds || o.floatOutput;
    if (wantsAudio && o.output.empty()) {
        std::fprintf(stderr, "zendari-render: rendering needs an output file (-o FILE)\n");
        return exitUsage;
    }
    if (o.listParams) ListParams(stdout);
    // With an output file and only edits, the parameter session is skipped and RunRender gets the
    // same options. A describe request runs the session even when a render follows.
    const bool edits = !o.settings.empty() || !o.sequencer.edits.empty() ||
                       !o.projectPath.empty() || !o.saveProjectPath.empty();
    int status = 0;
    if (!o.describes.empty() || (o.output.empty() && edits)) status = RunParamSession(o, stdout);
    // A failed session ends the run with its own status, so no audio file is rendered after it.
    if (status == 0 && !o.output.empty()) return RunRender(o);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Exceptions that leave Run end here as a message and exit status 1, not as an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zendari-render: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "zendari-render: unexpected failure\n");
    }
    return exitFailure;
}
