// Parameter listing and the set/describe session.
#include "ParamCommands.h"

#include <memory>
#include <string>

#include "ApplyOperations.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "PlainControls.h"
#include "SequencerOptions.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "StoredInstrument.h"
#include "Synth.h"

namespace zendari::render {

// Prints the parameter catalogue as tab-separated lines and runs --set and --describe on a
// synthesizer built for that purpose, without rendering audio. Both walk or address parameters by
// space and index, and both write results to the given stream.
void ListParams(std::FILE* out) {
    for (int space = 0; space < spaceCount; ++space) {
        const IndexRange range = IndexRangeOf(space);
        for (int index = range.first; index < range.end; ++index) {
            const ControlKind kind = KindOf(space, index);
            // Index ranges may have gaps; indexes without a control get no line.
            if (kind == ControlKind::none) continue;
            const std::string name = NameOf(space, index);
            const std::string_view kindName = KindName(kind);
            // kindName is a string_view and need not end in a null byte, so its length is passed
            // along.
            std::fprintf(out, "%d\t%d\t%s\t%.*s\t%d\t%d\n", space, index, name.c_str(),
                         static_cast<int>(kindName.size()), kindName.data(),
                         MaxPosition(space, index), DefaultPosition(space, index));
        }
    }
}

void RunParamSession(const RenderOptions& options, std::FILE* out) {
    auto tables = std::make_unique<EngineTables>();
    auto synth = CreateSynth(*tables);
    SetSynthSampleRate(*synth, options.rate);
    auto data = std::make_unique<SoundData>();
    InitSoundData(*data, *synth);
    data->editedPart = options.part;
    auto controls = std::make_unique<PlainControlSet>();
    BindPlainControls(*data, *controls);
    // Must precede the command-line edits, which are meant to change the stored program and not be
    // overwritten by it.
    ApplyStoredInstrument(*data);

    // An error is reported on stderr, but the describes below still run.
    if (const std::string error = ApplyCommandLineEdits(*data, options); !error.empty())
        std::fprintf(stderr, "zendari-render: %s\n", error.c_str());
    for (const ParamQuery& q : options.describes) {
        data->text.Clear();
        const std::string_view text =
            EditParameter(*data, options.part, q.space, q.index, q.position);
        std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

}  // namespace zendari::render
