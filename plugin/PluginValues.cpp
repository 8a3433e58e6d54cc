// Host values to and from the sound data.
#include "PluginValues.h"

#include "ApplyOperations.h"
#include "ControlRegistry.h"
#include "PluginInstrument.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// Carries parameter values between the host's scale and the places where the sound data keeps
// them. A parameter's space picks the storage, and for the edited part a control showing the
// address takes precedence over the stored array, on reading as on writing. Morph axes skip
// positions and live as floats in the engine's part slots. ProcessPlugin calls the applying and
// the noting functions only while it owns the store, and the flags in PluginInstrument carry the
// outcome to the host.
int StoredPosition(const SoundData& data, const HostParameter& h) {
    switch (h.space) {
        case spaceSound:
            if (h.part == data.editedPart)
                if (const auto position = ControlPosition(data, spaceSound, h.index)) return *position;
            return data.currentProgram[h.part][h.index];
        case spaceMixer:
            if (h.part == data.editedPart)
                if (const auto position = ControlPosition(data, spaceMixer, h.index)) return *position;
            return data.mixerSettings[h.part][h.index];
        case spaceGlobal:
            if (const auto position = ControlPosition(data, spaceGlobal, h.index)) return *position;
            return data.globalSettings[h.index];
        default:
            return 0;
    }
}

// The control that shows the address moves too, so that the editor's store
// (saving the project) keeps what the host set.
void MoveShowingControl(SoundData& data, int space, int index, int position) {
    // Not every address need have a control; without one nothing moves here and the caller's other
    // writes stand alone.
    if (ParameterControl* control = ControlFor(data, space, index)) control->SetPosition(position);
}

}  // namespace

double CurrentHostValue(const PluginInstrument& p, uint32_t id) {
    return HostValueIn(*p.instrument.data, p.parameters[id]);
}

void ApplyHostValue(PluginInstrument& p, uint32_t id, double value) {
    ApplyHostValueTo(*p.instrument.data, p.parameters[id], value);
}

double HostValueIn(const SoundData& data, const HostParameter& h) {
    if (h.space == spaceMorphAxis)
        return data.synth->engine.partSlots[h.part].F(slotMorphTarget + h.index);
    return HostValueOfPosition(h, StoredPosition(data, h));
}

void ApplyHostValueTo(SoundData& data, const HostParameter& h, double value) {
    if (h.space == spaceMorphAxis) {
        // Clamps to 0..1: 1.3 becomes 1 and -0.2 becomes 0. NaN fails the first comparison and
        // also becomes 0.
        const float target = static_cast<float>(value >= 0.0 ? (value <= 1.0 ? value : 1.0) : 0.0);
        data.synth->engine.partSlots[h.part].SetF(slotMorphTarget + h.index, target);
        return;
    }
    const int position = PositionOfHostValue(h, value);
    const auto byte = static_cast<uint8_t>(position);
    switch (h.space) {
        case spaceSound:
            ApplySoundPosition(data, h.part, h.index, position);
            break;
        case spaceMixer:
            // The array is written even for the edited part, and the control moved as well,
            // because StoredPosition asks the control first and would otherwise report the old
            // value.
            data.mixerSettings[h.part][h.index] = byte;
            if (h.part == data.editedPart) MoveShowingControl(data, spaceMixer, h.index, position);
            ApplyMixerParam(data, h.index, h.part, position);
            break;
        case spaceGlobal:
            data.globalSettings[h.index] = byte;
            MoveShowingControl(data, spaceGlobal, h.index, position);
            ApplyGlobalParam(data, h.index, position);
            break;
        default:
            break;
    }
}

void ApplySoundPosition(SoundData& data, int part, int index, int position) {
    // For the edited part only the control takes the position here, not currentProgram;
    // StoredPosition reads in the matching order.
    if (part == data.editedPart)
        MoveShowingControl(data, spaceSound, index, position);
    else
        data.currentProgram[part][index] = static_cast<uint8_t>(position);
    // As the editor's control applies it (with its text): what a change does
    // to linked controls happens too (a ratio switch moves its oscillator's
    // coarse and fine sliders).
    ApplySoundParam(data, part, index, position, part == data.editedPart);
}

void NoteValuesMovedInside(PluginInstrument& p) {
    for (uint32_t id = 0; id < p.parameters.size(); ++id) {
        if (p.fromHost[id].load(std::memory_order_acquire)) continue;  // the host's value is on its way
        const auto now = static_cast<float>(CurrentHostValue(p, id));
        const float told = p.hostValues[id].load(std::memory_order_relaxed);
        // A stepped parameter is compared after rounding the told value through its position. If
        // the host sent 63.4 and that lands on the step worth 63, both sides are 63 and the host
        // is not corrected for its own change.
        const float toldValue = p.parameters[id].Continuous()
                                    ? told
                                    : static_cast<float>(HostValueOfPosition(
                                          p.parameters[id], PositionOfHostValue(p.parameters[id], told)));
        if (now == toldValue) continue;
        // Value first, then the flag with release: TakeChangedValue clears the flag before it
        // reads, so it sees this value or a newer one.
        p.hostValues[id].store(now, std::memory_order_relaxed);
        p.toHost[id].store(1, std::memory_order_release);
    }
}

// Makes the present sound the agreed starting point: host changes not yet applied are dropped and
// nothing is reported. fromHostPending may stay set; the next ApplyFromHost then finds no flags
// and applies nothing.
void ResetHostValues(PluginInstrument& p) {
    for (uint32_t id = 0; id < p.parameters.size(); ++id) {
        p.hostValues[id].store(static_cast<float>(CurrentHostValue(p, id)), std::memory_order_relaxed);
        p.fromHost[id].store(0, std::memory_order_relaxed);
        p.toHost[id].store(0, std::memory_order_relaxed);
    }
}

}  // namespace zendari
