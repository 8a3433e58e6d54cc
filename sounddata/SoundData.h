// The sound-data store below the editor: the engine it writes, the part being
// edited, the suppression flag, the shared value-text buffer, each part's
// current program record, the stored part-mixer and global settings bytes
// and the control registry. One object per synthesizer, allocated once and
// passed explicitly. User-interface thread.
#pragma once

#include <array>
#include <cstdint>

#include "ControlRegistry.h"
#include "EngineDimensions.h"
#include "MorphState.h"
#include "SequencerEdit.h"
#include "Synth.h"
#include "TextBuffer.h"

namespace zendari {

constexpr int programRecordBytes = 896;
using ProgramRecord = std::array<uint8_t, programRecordBytes>;
using MixerSettings = std::array<uint8_t, partMixWords>;
using GlobalSettings = std::array<uint8_t, globalSlotCount>;

// The eight 8D axis labels that travel with a program: label k ("Morph 1-X"
// .. "Morph 4-Y") at offset 16k, at most 15 characters and a zero byte.
constexpr int axisLabelCount = 8;
constexpr int axisLabelSize = 16;
constexpr int axisLabelBytes = axisLabelCount * axisLabelSize;
using AxisLabels = std::array<uint8_t, axisLabelBytes>;
// A block that travels with each program without meaning.
constexpr int reservedBlockBytes = 256;
using ReservedBlock = std::array<uint8_t, reservedBlockBytes>;

struct EffectBank;

// Where the sequencer spaces (3..9, 11) are applied: the sequencer data
// installs its apply operation here. Without one, those spaces change nothing
// and leave the text buffer as it was.
struct SequencerApplyHook {
    void (*apply)(void* context, int part, int space, int step, int position,
                  TextBuffer& text) = nullptr;
    void* context = nullptr;
};

// How a program load waits for the audio thread (to stop a part's voices):
// without a hook the loading thread sleeps; the offline render, which is its
// own audio thread, renders that time instead.
struct AudioWaitHook {
    void (*wait)(void* context, int milliseconds) = nullptr;
    void* context = nullptr;
};

struct SoundData {
    Synth* synth = nullptr;
    int editedPart = 0;
    bool suppressed = false;  // sound parameters write nothing into the engine
    int programPart = -1;     // the part whose whole program is being applied
    TextBuffer text;
    std::array<ProgramRecord, numParts> currentProgram{};
    std::array<AxisLabels, numParts> currentLabels{};
    std::array<ReservedBlock, numParts> currentReserved{};
    std::array<MixerSettings, numParts> mixerSettings{};
    GlobalSettings globalSettings{};
    ControlRegistry registry;
    SequencerApplyHook sequencer;      // installed by InitSequencerEdit
    SequencerEditState sequencerEdit;  // clipboard, random generator, read-only flag
    MorphEditorState morph;            // last applied positions, pad drag, label texts
    // The reverb and chorus presets that the preset selectors choose from;
    // set by the owner of the bank (InitSoundData leaves it). Without one, a
    // preset choice only keeps its number.
    const EffectBank* effectBank = nullptr;
    AudioWaitHook audioWait;
};

// Waits `milliseconds` for the audio thread through the hook, else sleeps.
void WaitForAudio(const SoundData& data, int milliseconds);

// Binds the store to a synthesizer and fills every current program with the
// default program and labels and a zero reserved block, and the settings with
// their defaults; the registry starts empty and the morph editor shows the
// default labels.
void InitSoundData(SoundData& data, Synth& synth);

// The default program record: every parameter's default position, 0 where no
// control covers the byte.
ProgramRecord DefaultProgram();
// The default axis labels "Morph 1-X", "Morph 1-Y" .. "Morph 4-Y".
AxisLabels DefaultLabels();

// While on, the sound-parameter apply produces texts but writes nothing into
// the engine (the ratio switches excepted).
void SetEngineWritesSuppressed(SoundData& data, bool on);

// Position of a sound parameter as the editor holds it: the bound control's
// for the part being edited, otherwise (and while that part's whole program
// is applied) the byte of the part's current program.
int CurrentSoundPosition(const SoundData& data, int part, int index);

}  // namespace zendari
