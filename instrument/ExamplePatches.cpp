// Example patches set up through the apply operations.
#include "ExamplePatches.h"

#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "SlotIds.h"
#include "VoiceSignals.h"

namespace zendari {

namespace {

// The selectors of modulation slot j (0..19) are parameters 65 + j (source)
// and 85 + j (destination); its amount is parameter 36 + j.
constexpr int paramModSource1 = 65, paramModDestination1 = 85;

// Slots count from 0, so Route with slot 1 writes source parameter 66, destination parameter 86
// and the amount at slotModAmount1 + 1. The route is made by three separate edits, one after the
// other.
void Route(SoundData& d, int part, int slot, int source, int destination, int amount) {
    SetSoundParam(d, part, paramModSource1 + slot, source);
    SetSoundParam(d, part, paramModDestination1 + slot, destination);
    SetSoundParam(d, part, slotModAmount1 + slot, amount);
}

}  // namespace

void SetSoundParam(SoundData& d, int part, int index, int position) {
    EditParameter(d, part, spaceSound, index, position);
}

// Relies on the five level parameters having consecutive indices from slotMixLevel1 on.
void OpenMixer(SoundData& d, int p) {
    for (int i = 0; i < 5; ++i) SetSoundParam(d, p, slotMixLevel1 + i, 90);
}

// Sets the two routings alone; oscillator waveform and filter type stay as the part holds them.
void SawThroughLowpass(SoundData& d, int p) {
    SetSoundParam(d, p, slotFilter1Source, sigOsc1);
    SetSoundParam(d, p, slotAmpSource, sigFilter1);
}

void FullChain(SoundData& d, int p) {
    OpenMixer(d, p);
    SetSoundParam(d, p, slotOsc2WmRef, 1);
    SetSoundParam(d, p, slotOsc2Sync, 1);
    SetSoundParam(d, p, slotOsc3FmSource, sigOsc1);
    SetSoundParam(d, p, slotOsc3FmAmount, 100);
    SetSoundParam(d, p, slotMultiOscWmOn, 1);
    SetSoundParam(d, p, slotRingSource1, sigOsc1);
    SetSoundParam(d, p, slotRingSource2, sigOsc3);
    // The array position is the mixer input: sigRingmod at index 3 goes to slotMixSource1 + 3.
    const int mixer[5] = {sigOsc2, sigOsc1Sub, sigMultiOsc, sigRingmod, sigPink};
    for (int i = 0; i < 5; ++i) SetSoundParam(d, p, slotMixSource1 + i, mixer[i]);
    // From here each module takes the signal of the one set before it, from the mixer through to
    // the amplifier, so dropping one line breaks the chain there.
    SetSoundParam(d, p, slotShaperSource, sigMixer);
    SetSoundParam(d, p, slotFilter1Source, sigShaper);
    SetSoundParam(d, p, slotFilter2Source, sigFilter1);
    SetSoundParam(d, p, slotFilter2Type, 6);
    SetSoundParam(d, p, slotWaveguideSource, sigFilter2);
    SetSoundParam(d, p, slotFormantSource, sigWDelay);
    SetSoundParam(d, p, slotAmpSource, sigFormant);
    SetSoundParam(d, p, slotAmpOverdrive, 40);
    SetSoundParam(d, p, slotBitMask, 4);
    // Starts at slot 1, which leaves the route in slot 0 as the part holds it.
    Route(d, p, 1, 9, 13, 40);  // "Modulation source 2": LFO 1 -> Filter 1 cutoff
    Route(d, p, 2, 6, 1, 60);   // "Modulation source 3": EG 2 -> OSC1 pitch
}

void FeedbackLoop(SoundData& d, int p) {
    // Raises five levels although only two sources are set below; the other three inputs keep
    // their sources.
    OpenMixer(d, p);
    SetSoundParam(d, p, slotMixSource1, sigOsc1);
    SetSoundParam(d, p, slotMixSource1 + 1, sigFilter1);
    SetSoundParam(d, p, slotFilter1Source, sigMixer);
    SetSoundParam(d, p, slotAmpSource, sigFilter1);
}

}  // namespace zendari
