// The value lists of the selector parameters: the entry names that the
// selectors show, in code order. UTF-8 texts; the triplet mark is "³".
// The effect-preset lists hold only "Project" here: the preset names come
// from the effect bank.
#include "ParameterCatalogue.h"

namespace zendari {

namespace {

// Codes 0 to 63. The families sit in runs, so the number in a name is not its code: Formant n is
// code n + 4, ResoPulse n is n + 30, Slope n is n + 42 and NegSlope n is n + 54. An entry inserted
// in the middle would move every later name to another code.
constexpr const char* oscWaveNames[] = {
    "Sawtooth",       "Parabolic",   "Square",      "Triangle",    "Sine",         "Formant 1",
    "Formant 2",      "Formant 3",   "Formant 4",   "Formant 5",   "Formant 6",    "Formant 7",
    "Formant 8",      "Formant 9",   "Formant 10",  "Formant 11",  "Formant 12",   "Vocal source",
    "Vocal filtered", "Vocal A",     "Vocal E",     "Vocal I",     "Vocal O",      "Vocal U",
    "Add 3",          "Add 5",       "Octave",      "Quint",       "Prime 1",      "Prime 2",
    "Not prime",      "ResoPulse 1", "ResoPulse 2", "ResoPulse 3", "ResoPulse 4",  "ResoPulse 5",
    "ResoPulse 6",    "ResoPulse 7", "ResoPulse 8", "ResoPulse 9", "ResoPulse 10", "ResoPulse 11",
    "ResoPulse 12",   "Slope 1",     "Slope 2",     "Slope 3",     "Slope 4",      "Slope 5",
    "Slope 6",        "Slope 7",     "Slope 8",     "Slope 9",     "Slope 10",     "Slope 11",
    "Slope 12",       "NegSlope 1",  "NegSlope 2",  "NegSlope 3",  "NegSlope 4",   "NegSlope 5",
    "NegSlope 6",     "NegSlope 7",  "NegSlope 8",  "NegSlope 9",
};
// Three runs share the 16 codes: Shape at 0 to 6, FM at 7 to 12, Free at 13 to 15.
constexpr const char* shaperCurveNames[] = {
    "Shape 1", "Shape 2", "Shape 3", "Shape 4", "Shape 5", "Shape 6", "Shape 7", "FM 1",
    "FM 2",    "FM 3",    "FM 4",    "FM 5",    "FM 6",    "Free 1",  "Free 2",  "Free 3",
};
constexpr const char* filterTypeNames[] = {
    "24dB Lowpass", "24dB Highpass", "12dB Bandpass",   "12dB Bandreject",
    "12dB Lowpass", "12dB Highpass", "24dB Lowpass cc", "18dB Lowpass cc",
};
// From code 1 on, code c names 16 - c bits: 3 is "13bit" and 15 is "1bit". Code 0 shows dashes.
constexpr const char* bitReducerNames[] = {
    "--------", "15bit", "14bit", "13bit", "12bit", "11bit", "10bit", "9bit",
    "8bit",     "7bit",  "6bit",  "5bit",  "4bit",  "3bit",  "2bit",  "1bit",
};
// The four LFO wave lists differ only at code 5, where the name carries the LFO's own number. The
// other codes agree, so a change of order here has to be made in all four.
constexpr const char* lfo1WaveNames[] = {
    "Sine", "Triangle", "Square", "Rmp up", "Rmp dn", "S & H 1", "Random",
};
constexpr const char* lfo2WaveNames[] = {
    "Sine", "Triangle", "Square", "Rmp up", "Rmp dn", "S & H 2", "Random",
};
constexpr const char* lfo3WaveNames[] = {
    "Sine", "Triangle", "Square", "Rmp up", "Rmp dn", "S & H 3", "Random",
};
constexpr const char* lfo4WaveNames[] = {
    "Sine", "Triangle", "Square", "Rmp up", "Rmp dn", "S & H 4", "Random",
};
constexpr const char* lfoSyncNames[] = {
    "Part",
    "MIDI",
    "Random",
    "Key",
};
// Codes 0 to 2 are the key modes; LFO n is code n + 2.
constexpr const char* egTriggerNames[] = {
    "Key trigger", "Key reset", "Key single", "LFO 1", "LFO 2", "LFO 3", "LFO 4",
};
// Code 0 is the unconnected source. EG n is code n + 4 and LFO n is n + 8.
constexpr const char* modSourceNames[] = {
    "OFF",
    "Keytrack",
    "Pitch",
    "Velocity",
    "Aftertouch",
    "EG 1",
    "EG 2",
    "EG 3",
    "EG 4",
    "LFO 1",
    "LFO 2",
    "LFO 3",
    "LFO 4",
    "ModWheel",
    "Pitchbend",
    "MIDI controler A",
    "MIDI controler B",
    "MIDI controler C",
    "MIDI controler D",
    "Sequencer A",
    "Sequencer B",
};
// Codes 0 to 81. Unlike the sources there is no "OFF" entry: code 0 is already a real destination.
// Entries of one module are not always adjacent, so a code can't be computed from a module number:
// EG 1 has codes 25 and 26 but its attack, decay and release are 58 to 60, LFO 1 and 2 rate are 29
// and 30 but LFO 3 and 4 rate are 74 and 75.
constexpr const char* modDestinationNames[] = {
    "Pitch",
    "Osc 1 Pitch",
    "Osc 1 WM",
    "Osc 2 Pitch",
    "Osc 2 WM",
    "Osc 2 FM",
    "Osc 3 Pitch",
    "Osc 3 FM",
    "Mixer level 1",
    "Mixer level 2",
    "Mixer level 3",
    "Mixer level 4",
    "Mixer level 5",
    "Filter 1 cutoff",
    "Filter 1 reson",
    "Filter 1 shift",
    "Filter 1 input level",
    "Shaper input level",
    "WaveDelay input level",
    "WaveDelay pitch",
    "WaveDelay cutoff",
    "WaveDelay reson",
    "Amp volume",
    "Amp panning",
    "EG 1..4 all times",
    "EG 1 all times",
    "EG 1 sustain",
    "EG 2 all times",
    "EG 2 sustain",
    "LFO 1 rate",
    "LFO 2 rate",
    "Formant frq. 1",
    "Formant frq. 2",
    "Formant frq. 3",
    "Formant reson 1",
    "Formant reson 2",
    "Formant reson 3",
    "Formant level 1",
    "Formant level 2",
    "Formant level 3",
    "Formant depth",
    "Filter 2 cutoff",
    "Filter 2 reson",
    "Filter 2 shift",
    "Filter 2 input level",
    "Mod. Amount 11",
    "Mod. Amount 12",
    "Mod. Amount 13",
    "Mod. Amount 14",
    "Mod. Amount 15",
    "Mod. Amount 16",
    "Mod. Amount 17",
    "Mod. Amount 18",
    "Mod. Amount 19",
    "Mod. Amount 20",
    "MultiOsc pitch",
    "MultiOsc detune",
    "MultiOsc WM",
    "EG 1 attack time",
    "EG 1 decay time",
    "EG 1 release time",
    "EG 2 attack time",
    "EG 2 decay time",
    "EG 2 release time",
    "EG 3 all times",
    "EG 3 attack time",
    "EG 3 decay time",
    "EG 3 sustain",
    "EG 3 release time",
    "EG 4 all times",
    "EG 4 attack time",
    "EG 4 decay time",
    "EG 4 sustain",
    "EG 4 release time",
    "LFO 3 rate",
    "LFO 4 rate",
    "Sequencer tempo",
    "Amp overdrive",
    "LFO 1 level",
    "LFO 2 level",
    "LFO 3 level",
    "LFO 4 level",
};
// Code 0 means nothing is connected. Numbered modules are not always neighbours: Filter 1 is 9,
// Filter 2 is 13.
constexpr const char* moduleInputNames[] = {
    "(open)",      "Osc 1",    "Osc 2",   "Osc 3",    "White",    "Pink",
    "Ringmod",     "Mixer",    "Shaper",  "Filter 1", "WDelay",   "Osc1 sh",
    "Formant Flt", "Filter 2", "Sub 1-3", "Sub 4-5",  "MultiOsc",
};
constexpr const char* portamentoModeNames[] = {
    "normal",
    "fingered",
};
constexpr const char* portamentoTypeNames[] = {
    "Portamento",
    "Glissando",
};
constexpr const char* keyPriorityNames[] = {
    "Last",
    "Low",
    "High",
};
constexpr const char* subsamplingNames[] = {
    "1/1",
    "1/2",
    "1/4",
};
constexpr const char* modFxTypeNames[] = {
    "Phaser",
    "Flanger",
    "Chorus",
};
constexpr const char* echoTypeNames[] = {
    "Stereo delay",
    "Mono delay",
    "Cross delay",
};
constexpr const char* overdriveTypeNames[] = {
    "Hard",
    "Soft",
    "Tape",
    "Tube",
};
// With this single entry, EntryName gives an empty text for code 1 and above.
constexpr const char* effectPresetNames[] = {
    "Project",
};
// Code n from 1 to 8 names key n; 0 steps on to the next key.
constexpr const char* arpKeyNames[] = {
    "next key", "1. key", "2. key", "3. key", "4. key", "5. key", "6. key", "7. key", "8. key",
};
constexpr const char* keyModeNames[] = {
    "Key restart",
    "Key hold",
};
constexpr const char* keyFunctionNames[] = {
    "No function", "Live record", "Arpeggiate", "Pattern select", "Mute part",
};
// Groups of three per length, in the order triplet, plain, dotted: code 10 = 3 * 3 + 1 is the
// plain "1/4". The order matches the first 18 entries of noteLengths in ValueTexts.cpp, but these
// names have no padding.
constexpr const char* noteTimeNames[] = {
    "1/32 ³", "1/32", "1/32 .", "1/16 ³", "1/16", "1/16 .", "1/8 ³", "1/8", "1/8 .",
    "1/4 ³",  "1/4",  "1/4 .",  "1/2 ³",  "1/2",  "1/2 .",  "1/1 ³", "1/1", "1/1 .",
};

}  // namespace

// The returned span points at the constant arrays above, so it stays valid for the whole run and
// nobody has to free it. `member` counts only for lfoWaves, where it picks the LFO from 0; the
// other lists ignore it.
std::span<const char* const> ValueListEntries(ValueListId list, int member) {
    constexpr std::span<const char* const> lfoWaves[4] = {lfo1WaveNames, lfo2WaveNames,
                                                          lfo3WaveNames, lfo4WaveNames};
    switch (list) {
        case ValueListId::none:
            return {};
        case ValueListId::oscWaves:
            return oscWaveNames;
        case ValueListId::shaperCurves:
            return shaperCurveNames;
        case ValueListId::filterTypes:
            return filterTypeNames;
        case ValueListId::bitReducer:
            return bitReducerNames;
        case ValueListId::lfoWaves:
            // A member outside 0 to 3 falls back to the first LFO's list instead of reading past
            // the array.
            return lfoWaves[member >= 0 && member < 4 ? member : 0];
        case ValueListId::lfoSync:
            return lfoSyncNames;
        case ValueListId::egTrigger:
            return egTriggerNames;
        case ValueListId::modSources:
            return modSourceNames;
        case ValueListId::modDestinations:
            return modDestinationNames;
        case ValueListId::moduleInputs:
            return moduleInputNames;
        case ValueListId::portamentoMode:
            return portamentoModeNames;
        case ValueListId::portamentoType:
            return portamentoTypeNames;
        case ValueListId::keyPriority:
            return keyPriorityNames;
        case ValueListId::subsampling:
            return subsamplingNames;
        case ValueListId::modFxType:
            return modFxTypeNames;
        case ValueListId::echoType:
            return echoTypeNames;
        case ValueListId::overdriveType:
            return overdriveTypeNames;
        case ValueListId::effectPresets:
            return effectPresetNames;
        case ValueListId::arpKeys:
            return arpKeyNames;
        case ValueListId::keyMode:
            return keyModeNames;
        case ValueListId::keyFunction:
            return keyFunctionNames;
        case ValueListId::noteTimes:
            return noteTimeNames;
    }
    // Reached only by a value that matches no case; the switch has no default, so compilers that
    // check enum switches can report a newly added list.
    return {};
}

// A code outside the list gives an empty view, whose data() is null, so callers should go by its
// size. The negative test has to come before the cast, which would turn -1 into a huge index.
std::string_view EntryName(std::span<const char* const> list, int code) {
    if (code < 0 || code >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(code)];
}

}  // namespace zendari
