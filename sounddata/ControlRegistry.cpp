// Control registry: per-space arrays of bound controls and the operations
// that move them or re-apply their positions through the apply operations.
#include "ControlRegistry.h"

#include "ApplyOperations.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// Maps a space and index to a registry entry holding a control and an optional text field, and
// moves values between those controls and the engine. Refreshing or setting a control reads its
// position back, applies it to the edited part and shows the resulting text. Values from outside
// are first converted to positions, then either posted to the control or applied directly to a
// part that is not being edited. Unbound addresses are ignored.
constexpr int outsideValueMax = 127;
constexpr int switchOnValue = 64;

// Row of the space in the registry's step arrays, or -1 when the space has none.
int StepSpaceSlot(int space) {
    switch (space) {
        case spaceStepNote:
            return 0;
        case spaceStepCtrlA:
            return 1;
        case spaceStepCtrlB:
            return 2;
        case spaceArpKey:
            return 3;
        case spaceNoteTime:
            return 4;
        default:
            return -1;
    }
}

int SingleSpaceSlot(int space) {
    switch (space) {
        case spaceSeqTempo:
            return 0;
        case spaceKeyMode:
            return 1;
        case spaceKeyFunction:
            return 2;
        default:
            return -1;
    }
}

template <std::size_t N>
RegistryEntry* At(std::array<RegistryEntry, N>& entries, int index) {
    return index >= 0 && index < static_cast<int>(N) ? &entries[index] : nullptr;
}

// Morph axes have no array of their own: they share the sound entries at the same index, so the
// entry's stored space tells the two bindings apart.
RegistryEntry* EntryFor(ControlRegistry& r, int space, int index) {
    switch (space) {
        case spaceSound:
            return At(r.sound, index);
        case spaceMorphAxis: {
            const IndexRange axes = IndexRangeOf(spaceMorphAxis);
            return index >= axes.first && index < axes.end ? &r.sound[index] : nullptr;
        }
        case spaceMixer:
            return At(r.mixer, index);
        case spaceGlobal:
            return At(r.global, index);
        default:
            break;
    }
    if (const int s = StepSpaceSlot(space); s >= 0) return At(r.steps[s], index);
    // These spaces hold one control each, so only index 0 exists.
    if (const int s = SingleSpaceSlot(space); s >= 0) return index == 0 ? &r.single[s] : nullptr;
    return nullptr;
}

const RegistryEntry* EntryFor(const ControlRegistry& r, int space, int index) {
    return EntryFor(const_cast<ControlRegistry&>(r), space, index);
}

// Applies the bound control's position with text and shows the text.
void ApplyBound(SoundData& data, const RegistryEntry& entry, int space, int index) {
    // The caller must have checked that a control is bound. The returned text is a view of the
    // shared buffer, so it is shown before anything else is applied.
    const std::string_view text =
        ApplyParam(data, data.editedPart, space, index, entry.control->Position(), true);
    if (entry.field) entry.field->ShowText(text);
}

// The position a value from outside asks for, by the kind of control.
int OutsidePosition(int space, int index, int value) {
    const ControlKind kind = KindOf(space, index);
    switch (kind) {
        case ControlKind::slider:
            // Sliders count downwards: with a maximum of 128, value 127 gives position 1 and value
            // 0 gives 128.
            return MaxPosition(space, index) - value;
        case ControlKind::onOff:
            return value >= switchOnValue ? 1 : 0;
        case ControlKind::source:
        case ControlKind::destination:
        case ControlKind::input:
            // Integer scaling that rounds down: with a highest code of 30, value 64 gives 15 and
            // only 127 reaches 30.
            return value * OutsideCodeMax(kind) / outsideValueMax;
        default:
            return value;
    }
}

}  // namespace

// Replaces any earlier binding of the entry; a null control unbinds it. The registry keeps plain
// pointers, so a control must be unbound before it is destroyed.
void BindControl(SoundData& data, int space, int index, ParameterControl* control,
                 ValueField* field) {
    RegistryEntry* entry = EntryFor(data.registry, space, index);
    if (!entry) return;
    entry->control = control;
    entry->field = space <= spaceStepNote ? field : nullptr;
    entry->space = space;
}

ParameterControl* ControlFor(const SoundData& data, int space, int index) {
    const RegistryEntry* entry = EntryFor(data.registry, space, index);
    return entry ? entry->control : nullptr;
}

// Used when another parameter changes what this position means, as an LFO's sync switch does for
// its rate.
void RefreshControl(SoundData& data, int space, int index) {
    const RegistryEntry* entry = EntryFor(data.registry, space, index);
    if (entry && entry->control) ApplyBound(data, *entry, space, index);
}

void SetControlPosition(SoundData& data, int space, int index, int position) {
    const RegistryEntry* entry = EntryFor(data.registry, space, index);
    if (!entry || !entry->control) return;
    // Moved first, because the apply reads the position back from the control.
    entry->control->SetPosition(position);
    ApplyBound(data, *entry, space, index);
}

void SetFromOutside(SoundData& data, int part, int space, int index, int value) {
    ParameterControl* control = ControlFor(data, space, index);
    // A control must be bound even when the value is for a part that is not being edited.
    if (!control || part < 0 || part >= numParts) return;
    if (space == spaceMorphAxis) {
        // Writes the axis slot directly as 0..1, so 127 gives 1.0; the control is not moved.
        data.synth->engine.partSlots[part].SetF(index, static_cast<float>(value) / outsideValueMax);
        return;
    }
    const int position = OutsidePosition(space, index, value);
    // Globals belong to no part; the editor shows them whatever part is edited.
    if (part == data.editedPart || space == spaceGlobal)
        control->PostPosition(position);
    else
        ApplyParam(data, part, space, index, position, false);
}

std::optional<int> ControlPosition(const SoundData& data, int space, int index) {
    const ParameterControl* control = ControlFor(data, space, index);
    if (!control) return std::nullopt;
    return control->Position();
}

std::optional<ParameterAddress> FindControl(const SoundData& data,
                                            const ParameterControl* control) {
    // Unbound entries hold null and would otherwise match a null argument.
    if (!control) return std::nullopt;
    const ControlRegistry& r = data.registry;
    for (int space = 0; space < spaceCount; ++space) {
        const IndexRange range = IndexRangeOf(space);
        for (int index = range.first; index < range.end; ++index) {
            const RegistryEntry* entry = EntryFor(r, space, index);
            // Without the space test, a morph-axis control would be reported under the sound
            // space, which is searched through the same entries.
            if (entry && entry->control == control && entry->space == space)
                return ParameterAddress{space, index};
        }
    }
    return std::nullopt;
}

std::string LabelOf(const SoundData& data, int space, int index) {
    return NameOf(space, index, data.editedPart);
}

}  // namespace zendari
