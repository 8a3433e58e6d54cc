// The apply operation of any parameter space, as the control registry and the
// command-line tools reach it.
#include "ApplyOperations.h"
#include "ParameterCatalogue.h"
#include "SequencerApply.h"
#include "SoundParamApply.h"

namespace zendari {

// Sends a position to the apply function of its parameter space, or to the installed sequencer
// callback, and returns the shared text buffer. The range test is written as a negation so that
// NaN is refused too. Mixer, global and sequencer positions are truncated, so 63.9 acts as 63,
// while sound parameters keep the fraction. ParameterTextAt follows the same dispatch for the text
// alone.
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

std::string_view ParameterTextAt(SoundData& data, int part, int space, int index, int position) {
    // Cleared first, so a refused position or part and an unknown space return an empty text, not
    // the previous one.
    data.text.Clear();
    if (position < 0 || position > 255 || part < 0 || part >= numParts) return data.text.View();
    switch (space) {
        case spaceSound:
            SoundParamText(data, part, index, position, data.text);
            return data.text.View();
        case spaceMixer:
            return MixerParamText(data, index, part, position);
        case spaceGlobal:
            return GlobalParamText(data, index, position);
        default:
            break;
    }
    // The sequencer's own read-only mode produces the text alone.
    if (IsSequencerSpace(space) && data.sequencer.apply) {
        // The earlier mode is put back afterwards, so a sequencer that was already read-only stays
        // so.
        const bool wasReadOnly = data.sequencerEdit.readOnly;
        SetSequencerReadOnly(data, true);
        data.sequencer.apply(data.sequencer.context, part, space, index, position, data.text);
        SetSequencerReadOnly(data, wasReadOnly);
    }
    return data.text.View();
}

}  // namespace zendari
