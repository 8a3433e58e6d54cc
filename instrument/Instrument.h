// A complete instrument below the user interface, as the command-line tools
// and the end-to-end tests use it: table set, synthesizer, sound-data store
// with a plain control bound for every parameter, the program store with the
// plain controls as its editor, every part on its own program of the project
// bank (the default program) and the mixer and global settings at their
// defaults, all in place from the first sample.
#pragma once

#include <memory>

#include "PlainControls.h"
#include "PlainEditor.h"
#include "ProgramStore.h"
#include "SoundData.h"
#include "Synth.h"

namespace zendari {

struct Instrument {
    std::unique_ptr<EngineTables> ownTables;
    std::unique_ptr<Synth> synth;
    std::unique_ptr<SoundData> data;
    std::unique_ptr<PlainControlSet> controls;
    std::unique_ptr<PlainEditor> editor;
    std::unique_ptr<ProgramStore> programs;  // bank files below the current folder
};

// `tables` may be shared (tests); null makes the instrument its own set.
Instrument CreateInstrument(int sampleRate, int editedPart = 0, EngineTables* tables = nullptr);

}  // namespace zendari
