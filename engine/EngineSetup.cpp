// ZDInit, SetSampleRate and the subsampling slots.
#include "EngineSetup.h"

#include "VoiceGroupRender.h"

#include <cmath>

#include "Effects.h"
#include "SlotIds.h"
#include "VoiceReset.h"
#include "WaveSets.h"

namespace zendari {

namespace {

// Brings an engine to its start state and recomputes what depends on the output rate. ZDInit sets
// the rate and msPerTick first, because the part set-up derives envelope and subsampling slots
// from them; it then builds or shares the tables, resets voices and parts, and applies the MIDI
// preferences last. SetSampleRate later redoes the tick length, timer period and subsampling slots
// and sets up the reverb. Both reach the per-part slots through UpdateSubsamplingSlots, which
// combines the engine's rate with the part's own subsampling code.
constexpr float defaultSmoothing = 0.02f;
constexpr int initialVoiceLimit = 4;
constexpr uint32_t noiseSeedBase = 486723u;
constexpr uint32_t noiseSeedStep = 1793354217u;
constexpr double envelopeOffSeconds = 0.0015;

void Log(const DebugLogHook& log, const char* line) {
    // A hook without a write function drops the line, so callers need no check.
    if (log.write) log.write(log.context, line);
}

// Cutoff correction (slot 274) by rate and subsampling code.
float CutoffCorrection(int rate, int code, bool& known) {
    known = true;
    // Column 0 equals the pitch correction UpdateSubsamplingSlots computes for code 0: at 22050,
    // log2(44100 / 22050) / 16 = 0.0625.
    static constexpr float table[4][3] = {{0.0625f, 0.2f, 0.3f},
                                          {0.028919172f, 0.14627068f, 0.24627067f},
                                          {0.0f, 0.1f, 0.2f},
                                          {-0.0076409844f, 0.087774426f, 0.18777442f}};
    int row = -1;
    switch (rate) {
        case 22050: row = 0; break;
        case 32000: row = 1; break;
        case 44100: row = 2; break;
        case 48000: row = 3; break;
        default: break;
    }
    if (row < 0 || code < 0 || code > 2) {
        // The flag is needed because 0.0 is also a real entry, for 44100 at code 0.
        known = false;
        return 0.0f;
    }
    return table[row][code];
}

void InitPartParameters(Engine& e) {
    const float offCoef = TimeToCoef(envelopeOffSeconds, e.msPerTick);
    for (int p = 0; p < numParts; ++p) {
        e.partSlots[p].Clear();
        e.partTargets[p].Clear();
        e.partMix[p].Clear();
        e.mixTargets[p].Clear();
        e.partMix[p].SetI(mixChannel, p);
        for (int slot : {slotOsc1Waveform, slotOsc2Waveform, slotOsc3Waveform, slotMultiOscWaveform})
            e.partSlots[p].SetI(slot, 0);
        e.partSlots[p].SetI(slotWaveshape, 0);
        for (int n = 0; n < 4; ++n) e.partSlots[p].SetF(slotEgOffCoef + egSlotStride * n, offCoef);
        // Must follow the clears above, which would wipe the slots it writes.
        UpdateSubsamplingSlots(e, p);
    }
    e.partMix[0].SetI(mixVoices, initialVoiceLimit);
}

}  // namespace

int TimerPeriodForRate(int rate) {
    switch (rate) {
        case 22050: return 23;
        case 32000: return 15;
        case 44100: return 11;
        case 48000: return 10;
        default: return 0;
    }
}

void BuildEngineTables(EngineTables& tables, const DebugLogHook& log) {
    Log(log, "InitTransTables");
    InitTransTables(tables);
    Log(log, "InitWaveShapes");
    InitWaveShapes(tables);
    Log(log, "InitXTables");
    BuildWaveSets(tables);
    InitLfoTables(tables);
    // Set last, so that ZDInit skips the build for the next engine given the same set.
    tables.built = true;
}

void ZDInit(Engine& e, EngineTables& tables, const MidiPreferences& prefs) {
    Log(e.debugLog, "Enter ZDInit");
    e.sampleRate = defaultSampleRate;
    e.msPerTick = 32000.0f / defaultSampleRate;
    e.blockReciprocal = 1.0f / blockFrames;
    e.eightLanes = ProcessorHasAvx2();
    e.timerPeriodMs = TimerPeriodForRate(defaultSampleRate);
    e.globals.Clear();
    e.globalTargets.Clear();
    e.globals.SetF(globalSmoothing, defaultSmoothing);
    e.voiceLimit.store(initialVoiceLimit, std::memory_order_relaxed);
    for (int v = 0; v < numVoices; ++v) e.voicePart.SetI(v, 0);
    for (int p = 0; p < numParts; ++p) e.activePart.SetI(p, p == 0 ? 0 : -1);

    if (!tables.built) {
        BuildEngineTables(tables, e.debugLog);
    } else {
        // The same three lines BuildEngineTables writes, so the log reads alike whether the tables
        // were built or shared.
        Log(e.debugLog, "InitTransTables");
        Log(e.debugLog, "InitWaveShapes");
        Log(e.debugLog, "InitXTables");
    }
    // Only the address is kept, so the table set must outlive the engine.
    e.tables = &tables;

    Log(e.debugLog, "InitWaveguide");
    for (int v = 0; v < numVoices; ++v) {
        ClearWaveguideLine(e, v);
        // The unsigned product wraps modulo 2^32 and the step is odd, so no two voices share a
        // seed: voice 0 gets 486723, voice 1 gets 1793840940.
        e.noiseSeed[v] = noiseSeedBase + static_cast<uint32_t>(v) * noiseSeedStep;
    }

    Log(e.debugLog, "Init part parameter");
    InitPartParameters(e);

    Log(e.debugLog, "Init voice parameter");
    for (int v = 0; v < numVoices; ++v) {
        e.voiceControl[v] = VoiceControl{};
        e.voiceAudio[v] = VoiceAudio{};
        e.voiceSilence[v] = 0;
    }

    // Has to come after InitPartParameters, whose clear would wipe the bend range.
    ApplyMidiPreferences(e, prefs);
    Log(e.debugLog, "Exit ZDInit");
}

void ApplyMidiPreferences(Engine& e, const MidiPreferences& prefs) {
    for (int i = 0; i < 4; ++i) e.globals.SetI(globalControllerA + i, prefs.controllerNumbers[i]);
    // An octave is 1/16 here, as in slotPitchCorrection: 12 semitones give 12 / 192 = 0.0625.
    for (int p = 0; p < numParts; ++p)
        e.partSlots[p].SetF(slotPitchBendRange, static_cast<float>(prefs.pitchBendRange) / 192.0f);
}

void UpdateSubsamplingSlots(Engine& e, int part) {
    const int code = e.partSlots[part].I(slotSubsamplingCode);
    bool known = false;
    const float cutoff = CutoffCorrection(e.sampleRate, code, known);
    // Returning before the shift keeps its count within 0..2, so step is 1, 2 or 4.
    if (!known) return;
    const int step = 1 << code;
    auto& slots = e.partSlots[part];
    // The pitch tables are computed for 44100 Hz, so another effective rate needs an offset: at
    // 44100 with code 1 it is log2(2) / 16 = 0.0625, one octave.
    slots.SetF(slotPitchCorrection,
               static_cast<float>(std::log2(44100.0 * step / e.sampleRate) / 16.0));
    slots.SetF(slotCutoffCorrection, cutoff);
    slots.SetF(slotRampFactor, static_cast<float>(step) / blockFrames);
}

void SetSampleRate(Engine& e, int rate) {
    e.sampleRate = rate;
    e.msPerTick = 32.0f * 1000.0f / static_cast<float>(rate);
    e.blockReciprocal = 1.0f / blockFrames;
    // A rate outside the table gives 0 and keeps the previous period.
    if (const int period = TimerPeriodForRate(rate)) e.timerPeriodMs = period;
    for (int p = 0; p < numParts; ++p) UpdateSubsamplingSlots(e, p);
    SetupReverb(e);
}

// The relaxed store publishes the flag alone; it orders no other writes for the thread that reads
// it.
void SetSilent(Engine& e, bool on) { e.silent.store(on ? 1 : 0, std::memory_order_relaxed); }

void SetOutputMute(Engine& e, bool on) {
    e.outputMute.store(on ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace zendari
