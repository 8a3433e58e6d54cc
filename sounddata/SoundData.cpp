// Set-up of the sound-data store and the position lookups shared by the
// apply operations.
#include "SoundData.h"

#include <chrono>
#include <thread>

#include "ParameterCatalogue.h"
#include "SequencerApply.h"

namespace zendari {

// Bytes from partSlotCount up to the record's end keep the 0 of the initialization.
ProgramRecord DefaultProgram() {
    ProgramRecord record{};
    for (int i = 0; i < partSlotCount; ++i)
        record[i] = static_cast<uint8_t>(DefaultPosition(spaceSound, i));
    return record;
}

AxisLabels DefaultLabels() {
    AxisLabels labels{};
    for (int k = 0; k < axisLabelCount; ++k) {
        // Axes come in X, Y pairs: k = 5 gives 5 / 2 = 2, so digit '3', and an odd k gives 'Y':
        // "Morph 3-Y", stored at offset 80.
        const char text[] = {'M', 'o', 'r', 'p', 'h', ' ', char('1' + k / 2), '-',
                             k % 2 == 0 ? 'X' : 'Y'};
        // Copies nine characters without a terminator; the zero-filled array supplies the closing
        // zero byte.
        for (std::size_t i = 0; i < sizeof text; ++i) labels[k * axisLabelSize + i] = text[i];
    }
    return labels;
}

void WaitForAudio(const SoundData& data, int milliseconds) {
    if (data.audioWait.wait)
        data.audioWait.wait(data.audioWait.context, milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// audioWait is not touched, so a hook installed earlier survives.
void InitSoundData(SoundData& data, Synth& synth) {
    data.synth = &synth;
    data.editedPart = 0;
    data.suppressed = false;
    data.programPart = -1;
    data.text.Clear();
    const ProgramRecord defaults = DefaultProgram();
    for (int p = 0; p < numParts; ++p) {
        data.currentProgram[p] = defaults;
        data.currentLabels[p] = DefaultLabels();
        data.currentReserved[p] = ReservedBlock{};
        // The part is passed along because some mixer defaults, such as the MIDI channel, differ
        // between parts.
        for (int c = 0; c < partMixWords; ++c)
            data.mixerSettings[p][c] = static_cast<uint8_t>(DefaultPosition(spaceMixer, c, p));
    }
    for (int i = 0; i < globalSlotCount; ++i)
        data.globalSettings[i] = static_cast<uint8_t>(DefaultPosition(spaceGlobal, i));
    data.registry = ControlRegistry{};
    InitSequencerEdit(data);
    // The reset must come before the labels are set, or it would erase them.
    data.morph = MorphEditorState{};
    data.morph.labels = DefaultLabels();
}

void SetEngineWritesSuppressed(SoundData& data, bool on) {
    data.suppressed = on;
}

// `part` and `index` are used as array subscripts unchecked.
int CurrentSoundPosition(const SoundData& data, int part, int index) {
    // An index for which ControlPosition yields no value falls through to the stored byte, as do
    // parts not being edited.
    if (part == data.editedPart && data.programPart != part) {
        if (const auto position = ControlPosition(data, spaceSound, index)) return *position;
    }
    return data.currentProgram[part][index];
}

}  // namespace zendari
