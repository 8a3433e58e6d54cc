// The apply operation of any parameter space, as the control registry and the
// command-line tools reach it.
#include "ApplyOperations.h"
#include "ParameterCatalogue.h"

namespace zendari {

std::string_view ApplyParam(SoundData& data, int part, int space, int index, double position,
                            bool wantText) {
    if (!(position >= 0.0 && position <= 255.0)) return data.text.View();
    switch (space) {
        case spaceSound:
            return ApplySoundParam(data, part, index, position, wantText);
        case spaceMixer:
            return ApplyMixerParam(data, index, part, static_cast<int>(position));
        case spaceGlobal:
            return ApplyGlobalParam(data, index, static_cast<int>(position));
        default:
            break;
    }
    if (IsSequencerSpace(space) && data.sequencer.apply)
        data.sequencer.apply(data.sequencer.context, part, space, index, static_cast<int>(position),
                             data.text);
    return data.text.View();
}

}  // namespace zendari
