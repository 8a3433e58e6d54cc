// Parameter edits outside a window: store, move the control, apply.
#include "ParameterEdit.h"

#include "ApplyOperations.h"
#include "ParameterCatalogue.h"

namespace zendari {

namespace {

// Indexes the records without checks, so it must run after ValidAddress has accepted the address.
void StoreByte(SoundData& data, int part, int space, int index, int position) {
    const auto byte = static_cast<uint8_t>(position);
    switch (space) {
        case spaceSound:
            data.currentProgram[part][index] = byte;
            return;
        case spaceMixer:
            data.mixerSettings[part][index] = byte;
            return;
        case spaceGlobal:
            data.globalSettings[index] = byte;
            return;
        default:
            return;  // sequencer data and axis positions are kept elsewhere
    }
}

// Checks only that the position fits a byte, not that it is within the parameter's own maximum.
bool ValidAddress(int part, int space, int index, int position) {
    const IndexRange range = IndexRangeOf(space);
    return part >= 0 && part < numParts && index >= range.first && index < range.end &&
           position >= 0 && position <= 255;
}

}  // namespace

std::string_view EditParameter(SoundData& data, int part, int space, int index, int position) {
    // Done before the check, so any part number passes for a global setting and the edit counts as
    // shown.
    if (space == spaceGlobal) part = data.editedPart;
    if (!ValidAddress(part, space, index, position)) return data.text.View();
    StoreByte(data, part, space, index, position);
    const bool shown = part == data.editedPart;
    if (shown) {
        if (ParameterControl* control = ControlFor(data, space, index))
            control->SetPosition(position);
    }
    return ApplyParam(data, part, space, index, position, shown);
}

}  // namespace zendari
