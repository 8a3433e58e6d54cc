// The instrument's start-up steps.
#include "Instrument.h"

#include "SettleParameters.h"
#include "StoredInstrument.h"

namespace zendari {

Instrument NewInstrument(EngineTables* sharedTables) {
    Instrument in;
    // A set of its own lives on the heap, so in.tables still points to it after the Instrument is
    // moved. A shared set is not owned here and must outlive the instrument.
    if (!sharedTables) {
        in.ownTables = std::make_unique<EngineTables>();
        sharedTables = in.ownTables.get();
    }
    in.tables = sharedTables;
    in.synth = CreateSynth(*in.tables);
    return in;
}

void CreateSoundData(Instrument& in, int editedPart) {
    in.data = std::make_unique<SoundData>();
    InitSoundData(*in.data, *in.synth);
    // Set after InitSoundData, so the caller's choice is the one that stands.
    in.data->editedPart = editedPart;
}

void CreateProgramStore(Instrument& in) {
    in.programs = std::make_unique<ProgramStore>();
    InitProgramStore(*in.programs, *in.data,
                     in.files ? in.files->dataFolder : std::filesystem::path());
}

void AttachEditor(Instrument& in, EditorHooks* editor) {
    // The hooks go in before CaptureDefaults, which works on the store. The store keeps a raw
    // pointer, so the editor must outlive its use there.
    in.programs->editor = editor;
    CaptureDefaults(*in.programs);
}

void AttachPlainEditor(Instrument& in) {
    in.controls = std::make_unique<PlainControlSet>();
    BindPlainControls(*in.data, *in.controls);
    in.editor = std::make_unique<PlainEditor>(*in.data);
    AttachEditor(in, in.editor.get());
}

void PlaceDefaultPrograms(Instrument& in) {
    // Part p gets program p of the project bank.
    for (int p = 0; p < numParts; ++p) {
        SelectBankForPart(*in.programs, p, projectBankNumber);
        SelectProgramForPart(*in.programs, p, p);
    }
    // Programs are selected first, then applied; settling comes last, when the engine has its
    // values.
    ApplyStoredInstrument(*in.data);
    SettleParameters(in.synth->engine);
}

Instrument CreateInstrument(int sampleRate, int editedPart, EngineTables* tables) {
    Instrument in = NewInstrument(tables);
    SetSynthSampleRate(*in.synth, sampleRate);
    CreateSoundData(in, editedPart);
    CreateProgramStore(in);
    AttachPlainEditor(in);
    PlaceDefaultPrograms(in);
    return in;
}

}  // namespace zendari
