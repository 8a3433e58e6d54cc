// Storing and reloading the controls bound in the registry.
#include "PlainEditor.h"

#include "ParameterCatalogue.h"
#include "SequencerApply.h"
#include "StoredInstrument.h"

namespace zendari {

namespace {

// These spaces have one control per step of the row shown; the ones in partSpaces have a single
// control at index 0.
constexpr int stepSpaces[] = {spaceStepNote, spaceStepCtrlA, spaceStepCtrlB, spaceArpKey,
                              spaceNoteTime};
constexpr int partSpaces[] = {spaceSeqTempo, spaceKeyMode, spaceKeyFunction};

// An address without a bound control is skipped. Only the position moves; nothing is applied or
// stored.
void MoveControl(SoundData& data, int space, int index, int position) {
    if (ParameterControl* control = ControlFor(data, space, index)) control->SetPosition(position);
}

// The mixer controls show the edited part's channel, the global controls the
// global bytes; moving them applies nothing.
void ShowSettings(SoundData& data) {
    const int part = data.editedPart;
    for (int c = 0; c < partMixWords; ++c)
        MoveControl(data, spaceMixer, c, data.mixerSettings[part][c]);
    for (int i = 0; i < globalSlotCount; ++i)
        MoveControl(data, spaceGlobal, i, data.globalSettings[i]);
}

void ShowSequencer(SoundData& data) {
    const int part = data.editedPart;
    for (int space : stepSpaces)
        for (int step = 0; step < stepsPerRow; ++step)
            MoveControl(data, space, step, PositionFor(data, part, space, step));
    for (int space : partSpaces) MoveControl(data, space, 0, PositionFor(data, part, space, 0));
}

}  // namespace

// A slot without a bound control, or one bound in another space such as an axis label field, keeps
// the byte it already has in the record. The record must therefore hold sensible bytes before the
// call.
void StoreBoundControls(SoundData& data, int part) {
    if (part < 0 || part >= numParts) return;
    ProgramRecord& record = data.currentProgram[part];
    for (int i = 0; i < partSlotCount; ++i) {
        const RegistryEntry& entry = data.registry.sound[i];
        if (entry.control && entry.space == spaceSound)
            record[i] = static_cast<uint8_t>(entry.control->Position());
    }
}

// The two switches must be set before the loop, because RefreshControl runs the normal apply path
// and would otherwise write to the engine and the sequencer. Both are off on return, whatever they
// were before the call.
void ReloadBoundControls(SoundData& data, bool suppressed) {
    SetEngineWritesSuppressed(data, suppressed);
    SetSequencerReadOnly(data, suppressed);
    const ProgramRecord& record = data.currentProgram[data.editedPart];
    for (int i = 0; i < partSlotCount; ++i) {
        const RegistryEntry& entry = data.registry.sound[i];
        if (!entry.control) continue;
        // The control has to move first: RefreshControl is given no position, only the address.
        entry.control->SetPosition(record[i]);
        RefreshControl(data, entry.space, i);
    }
    SetEngineWritesSuppressed(data, false);
    SetSequencerReadOnly(data, false);
    ShowSettings(data);
    ShowSequencer(data);
}

// A setting whose control is not bound keeps its stored byte, since ControlPosition then gives no
// value.
void PlainEditor::StoreSettings() {
    const int part = data_.editedPart;
    for (int c = 0; c < partMixWords; ++c)
        if (const auto position = ControlPosition(data_, spaceMixer, c))
            data_.mixerSettings[part][c] = static_cast<uint8_t>(*position);
    for (int i = 0; i < globalSlotCount; ++i)
        if (const auto position = ControlPosition(data_, spaceGlobal, i))
            data_.globalSettings[i] = static_cast<uint8_t>(*position);
}

// The reverse of StoreSettings: the stored bytes are applied directly and the controls then just
// follow them.
void PlainEditor::ReloadSettings() {
    ApplyStoredSettings(data_);
    ShowSettings(data_);
}

}  // namespace zendari
