// Parameter listing and the set/describe session.
#include "ParamCommands.h"

#include <string>

#include "InstrumentSetup.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"

namespace zendari::render {

// Walks the catalogue by address; range.end is one past the last index.
void ListParams(std::FILE* out) {
    for (int space = 0; space < spaceCount; ++space) {
        const IndexRange range = IndexRangeOf(space);
        for (int index = range.first; index < range.end; ++index) {
            const ControlKind kind = KindOf(space, index);
            // Addresses without a control are left out, so the printed indexes can have gaps.
            if (kind == ControlKind::none) continue;
            const std::string name = NameOf(space, index);
            const std::string_view kindName = KindName(kind);
            // The kind name is a string_view, which need not end in a null character, so its
            // length is passed as the precision, which printf expects as an int.
            std::fprintf(out, "%d\t%d\t%s\t%.*s\t%d\t%d\n", space, index, name.c_str(),
                         static_cast<int>(kindName.size()), kindName.data(),
                         MaxPosition(space, index), DefaultPosition(space, index));
        }
    }
}

// A setup error is reported but does not end the session: the instrument exists from the first
// step of PrepareInstrument, so the describes are still printed and only the exit status shows the
// failure.
int RunParamSession(const RenderOptions& options, std::FILE* out) {
    Instrument instrument;
    // The project is saved here only when there is no output file; otherwise the save is left to
    // RunRender.
    const std::string error = PrepareInstrument(options, options.output.empty(), instrument);
    if (!error.empty()) std::fprintf(stderr, "zendari-render: %s\n", error.c_str());
    SoundData& data = *instrument.data;
    for (const ParamQuery& q : options.describes) {
        data.text.Clear();
        // This really applies the position, so a later --describe works on the state the earlier
        // ones left behind.
        const std::string_view text =
            EditParameter(data, options.part, q.space, q.index, q.position);
        std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    return error.empty() ? 0 : 1;
}

}  // namespace zendari::render
