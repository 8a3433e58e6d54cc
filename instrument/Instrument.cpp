// Instrument set-up.
#include "Instrument.h"

#include "SettleParameters.h"
#include "StoredInstrument.h"

namespace zendari {

Instrument CreateInstrument(int sampleRate, int editedPart, EngineTables* tables) {
    Instrument in;
    if (!tables) {
        in.ownTables = std::make_unique<EngineTables>();
        tables = in.ownTables.get();
    }
    in.synth = CreateSynth(*tables);
    SetSynthSampleRate(*in.synth, sampleRate);
    in.data = std::make_unique<SoundData>();
    InitSoundData(*in.data, *in.synth);
    in.data->editedPart = editedPart;
    in.controls = std::make_unique<PlainControlSet>();
    BindPlainControls(*in.data, *in.controls);
    in.editor = std::make_unique<PlainEditor>(*in.data);
    in.programs = std::make_unique<ProgramStore>();
    InitProgramStore(*in.programs, *in.data, {});
    in.programs->editor = in.editor.get();
    CaptureDefaults(*in.programs);
    for (int p = 0; p < numParts; ++p) {
        SelectBankForPart(*in.programs, p, projectBankNumber);
        SelectProgramForPart(*in.programs, p, p);
    }
    ApplyStoredInstrument(*in.data);
    SettleParameters(in.synth->engine);
    return in;
}

}  // namespace zendari
