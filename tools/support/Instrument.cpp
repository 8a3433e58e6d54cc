// Instrument set-up.
#include "Instrument.h"

#include "StoredInstrument.h"

namespace zendari {

Instrument CreateInstrument(int sampleRate, int editedPart, EngineTables* tables) {
    Instrument in;
    // The synthesizer is built on these tables, so a set made here is stored in the instrument,
    // whose first member it is and which therefore destroys it last. A shared set stays the
    // caller's.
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
    ApplyStoredInstrument(*in.data);
    return in;
}

}  // namespace zendari
