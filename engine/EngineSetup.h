// Engine start-up and rate changes: ZDInit, SetSampleRate, the per-part
// subsampling slots, and the silent and output-mute flags.
#pragma once

#include "Engine.h"

namespace zendari {

// MIDI preferences copied into the engine at start-up.
struct MidiPreferences {
    int controllerNumbers[4] = {10, 11, 12, 13};  // controllers A..D
    int pitchBendRange = 12;                      // semitones
};

// Initialises the whole store and builds every table into `tables` (skipped
// when the set is already built, so several engines can share one read-only
// set). Called once before any output path opens. User-interface thread.
void ZDInit(Engine& engine, EngineTables& tables, const MidiPreferences& prefs = {});

// Controllers A to D into the global block, the bend range into every part;
// they act from the next control tick. User-interface thread.
void ApplyMidiPreferences(Engine& engine, const MidiPreferences& prefs);

// Builds the table set alone (what ZDInit does when the set is new).
void BuildEngineTables(EngineTables& tables, const DebugLogHook& log = {});

// New output rate: msPerTick, timer period, every part's subsampling slots and
// the reverb setup. User-interface thread, audio stopped or silent.
void SetSampleRate(Engine& engine, int rate);

// Slots 273, 274 and 277 of one part from its subsampling code and the rate
// (also run when the part's "Subsampling factor" changes). Rates and codes
// outside the table leave the slots unchanged.
void UpdateSubsamplingSlots(Engine& engine, int part);

// Any thread.
void SetSilent(Engine& engine, bool on);
void SetOutputMute(Engine& engine, bool on);

// The streaming timer period in ms for a rate, or 0 for a rate not in the table.
int TimerPeriodForRate(int rate);

}  // namespace zendari
