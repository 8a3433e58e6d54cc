// Internal to the sound-parameter apply: one change in progress and the
// per-group apply functions. Each group writes the engine values of the
// indices it owns (unless suppressed) and runs their follow-up work; the text
// is formatted afterwards from the position (SoundParamText).
#pragma once

#include "Engine.h"
#include "SoundData.h"
#include "ValueForms.h"

namespace zendari {

// Program parameter indices of modulation slot k: amount 36 + k, source
// 65 + k, destination 85 + k (the engine slots of the same numbers hold the
// derived routing instead).
constexpr int paramModAmount1 = 36;
constexpr int paramModSource1 = 65;
constexpr int paramModDestination1 = 85;

struct ParamChange {
    SoundData& data;
    Engine& engine;
    int part;
    int index;
    double b;  // the position as given
    int g;     // its integer part
    bool wantText;
    bool write;  // engine writes allowed (suppression off)

    PartSlotArray& Current() { return engine.partSlots[part]; }
    const PartSlotArray& Current() const { return engine.partSlots[part]; }
    PartSlotArray& Target() { return engine.partTargets[part]; }
    double V() const { return SliderValue(b); }
    double X() const { return SliderX(b); }
    // Float and integer writes into the current or target block.
    void SetCurrent(int slot, double value) { Current().SetF(slot, static_cast<float>(value)); }
    void SetTarget(int slot, double value) { Target().SetF(slot, static_cast<float>(value)); }
    void SetCurrentInt(int slot, int32_t value) { Current().SetI(slot, value); }
    // The editor shows this part and is not bypassed by a whole-program
    // apply, so linked controls follow the change.
    bool ControlsFollow() const { return part == data.editedPart && data.programPart != part; }
};

// Each returns true when the index belongs to its group.
bool ApplyLevelParam(ParamChange& change);       // smoothed sound values 1..35, 62..64
bool ApplyPitchParam(ParamChange& change);       // portamento, master and oscillator pitch
bool ApplyVoiceParam(ParamChange& change);       // envelopes, LFOs, filters, routing, modes
bool ApplyEffectParam(ParamChange& change);      // insert effects and morph speed
bool ApplyModulationParam(ParamChange& change);  // amounts, sources, destinations

// Recomputes the part's module-skip mask from its routing, LFO waveforms and
// overdrive target.
void RecomputeModuleSet(Engine& engine, int part);

// The value text of sound parameter `index` at `position` for `part`; empty
// for parameters that show none.
void SoundParamText(const SoundData& data, int part, int index, double position, TextBuffer& text);

}  // namespace zendari
