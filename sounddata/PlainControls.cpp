// Plain controls and their binding.
#include "PlainControls.h"

#include "ParameterCatalogue.h"
#include "SoundData.h"

namespace zendari {

namespace {

// Gives each parameter that has a control an object from the set and registers it.
// BindPlainControls walks the spaces, takes the object from ControlSlot, starts it at the position
// from RecordPosition and binds it. ControlSlot therefore needs a case for each space that has
// controls.
PlainControl* ControlSlot(PlainControlSet& set, int space, int index) {
    switch (space) {
        case spaceSound:
        // Both spaces share one array, so an index may have a control in only one of them: a
        // second Attach would overwrite the first address.
        case spaceMorphAxis:
            return &set.sound[index];
        case spaceMixer:
            return &set.mixer[index];
        case spaceGlobal:
            return &set.global[index];
        case spaceStepNote:
            return &set.steps[0][index];
        case spaceStepCtrlA:
            return &set.steps[1][index];
        case spaceStepCtrlB:
            return &set.steps[2][index];
        case spaceArpKey:
            return &set.steps[3][index];
        case spaceNoteTime:
            return &set.steps[4][index];
        case spaceSeqTempo:
            return &set.single[0];
        case spaceKeyMode:
            return &set.single[1];
        case spaceKeyFunction:
            return &set.single[2];
        default:
            return nullptr;
    }
}

// Sound and mixer positions come from the part edited at the time of binding. Sequencer spaces
// take the default, not the stored step.
int RecordPosition(const SoundData& data, int space, int index) {
    const int part = data.editedPart;
    switch (space) {
        case spaceSound:
        case spaceMorphAxis:
            return data.currentProgram[part][index];
        case spaceMixer:
            return data.mixerSettings[part][index];
        case spaceGlobal:
            return data.globalSettings[index];
        default:
            return DefaultPosition(space, index, part);
    }
}

}  // namespace

void PlainControl::Attach(SoundData& owner, int space, int index, int position) {
    owner_ = &owner;
    space_ = space;
    index_ = index;
    position_ = position;
    shown_.Clear();
}

// Does nothing before Attach has set the owner.
void PlainControl::PostPosition(int position) {
    if (owner_) SetControlPosition(*owner_, space_, index_, position);
}

void BindPlainControls(SoundData& data, PlainControlSet& controls) {
    for (int space = 0; space < spaceCount; ++space) {
        const IndexRange range = IndexRangeOf(space);
        for (int index = range.first; index < range.end; ++index) {
            if (!HasControl(space, index)) continue;
            PlainControl* control = ControlSlot(controls, space, index);
            // Attach comes first, so the control has its owner, address and position before it is
            // registered.
            control->Attach(data, space, index, RecordPosition(data, space, index));
            BindControl(data, space, index, control, control);
        }
    }
}

}  // namespace zendari
