// The instrument below every front end: the table set, the synthesizer, the
// sound-data store, the instrument's files (data folder, effect bank,
// controller map) and the program store, a plain struct of owned parts. It
// starts step by step, through the functions below in the order a front end
// calls them; a front end adds only what is its own: its controls with the
// editor hooks over them (or the plain controls here), its devices or host,
// its options. Nothing here knows a window, a device or a host, and nothing
// is global, so a process may hold several instruments, each at its own rate.
// User-interface thread.
#pragma once

#include <memory>

#include "InstrumentFiles.h"
#include "PlainControls.h"
#include "PlainEditor.h"
#include "ProgramStore.h"
#include "SoundData.h"
#include "Synth.h"

namespace zendari {

struct Instrument {
    EngineTables* tables = nullptr;  // the instrument's own or a shared set
    std::unique_ptr<EngineTables> ownTables;
    std::unique_ptr<Synth> synth;
    std::unique_ptr<SoundData> data;
    std::unique_ptr<InstrumentFiles> files;  // null until OpenInstrumentFiles
    std::unique_ptr<ProgramStore> programs;
    // The editor of a front end without widgets: a plain control bound for
    // every parameter (null while the front end brings its own).
    std::unique_ptr<PlainControlSet> controls;
    std::unique_ptr<PlainEditor> editor;
};

// 1. A new instrument: the table set (`sharedTables`, else one of its own,
//    built on first use) and the synthesizer, initialised. The engine's own
//    benchmarks stop here.
Instrument NewInstrument(EngineTables* sharedTables = nullptr);
// 2. The sound-data store on the synthesizer, with `editedPart` the part
//    being edited: every current program the default one.
void CreateSoundData(Instrument& instrument, int editedPart = 0);
// 3. The files (InstrumentFiles.h: OpenInstrumentFiles), when the front end
//    keeps them.
// 4. The program store, reading its banks below the data folder (the current
//    folder while no files are open).
void CreateProgramStore(Instrument& instrument);
// 5. The front end's editor (null: the registered controls alone), whose
//    controls give the default program and the project bank's entries
//    (CaptureDefaults).
void AttachEditor(Instrument& instrument, EditorHooks* editor);
//    Or the plain controls as the editor.
void AttachPlainEditor(Instrument& instrument);
// 6. The whole stored instrument into the engine (StoredInstrument.h:
//    ApplyStoredInstrument), or, for a front end that starts on the defaults,
//    every part on its own program of the project bank, applied, and every
//    value in place from the first sample.
void PlaceDefaultPrograms(Instrument& instrument);
// 7. The starting project (StartingProject.h; the window: its project
//    commands). Open and save go through ProjectSession.h and
//    ProjectFile.h, from and to files or, for a host that keeps the
//    instrument's state, memory (OpenProjectImage, StoreProjectImage).

// Steps 1, 2, 4, 5 with the plain controls and 6 with the default programs,
// at `sampleRate`: the instrument of the command-line tools, the benchmarks
// and the end-to-end tests. `tables` may be shared (tests).
Instrument CreateInstrument(int sampleRate, int editedPart = 0, EngineTables* tables = nullptr);

}  // namespace zendari
