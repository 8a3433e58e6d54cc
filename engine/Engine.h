// The engine store: the whole state of the sound engine in one fixed-size
// object, allocated once at start-up and passed explicitly. Twelve parts with
// their slot arrays and mixer records, the global slots, sixty-four voices with
// their audio and control records, the part buses, the effect memories, the
// engine flags and a reference to the (shared, read-only) table set.
//
// Threads: the audio thread renders and runs the control tick; the user-
// interface thread writes slots, mixer words and the voice allotment as single
// 32-bit words (SharedWords); the MIDI thread only pushes events. The flags
// below are atomics for the same reason.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "EffectState.h"
#include "EngineDimensions.h"
#include "EngineTables.h"
#include "SharedWords.h"
#include "VoiceBlockPlan.h"
#include "VoiceRecords.h"

namespace zendari {

using PartSlotArray = SharedWords<partSlotCount>;
using PartMix = SharedWords<partMixWords>;
using GlobalSlotArray = SharedWords<globalSlotCount>;

// Target quadruple of a part's mixer channel, written by the mixer controls.
enum MixTarget { mixTargetReverb = 0, mixTargetChorus = 1, mixTargetVolume = 2, mixTargetPan = 3 };
using PartMixTargets = SharedWords<4>;

struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;
};
using PartBus = std::array<StereoFrame, busFrames>;

// Receives every rendered call's 16-bit output (the WAV recorder). Called on
// the audio thread; it must not block or allocate.
struct RecorderHook {
    void (*append)(void* context, const int16_t* frames, int frameCount) = nullptr;
    void* context = nullptr;
};

// Developer trace: ZDInit's step announcements and the render timing line.
// Called on the calling thread; when set on the audio path it must not block.
struct DebugLogHook {
    void (*write)(void* context, const char* line) = nullptr;
    void* context = nullptr;
};

// Requests from the user-interface thread to reset voice state of a part's
// voices; the control tick carries them out at its start, so voice records are
// only ever written by the audio thread.
enum VoiceRequest : uint32_t {
    requestEgRestart = 1u << 0,      // bits 0..3: EG 1..4 to release, target 1e-11
    requestLfoReset = 1u << 4,       // bits 4..7: LFO 1..4 phase to 2^24
    requestFilter1Clear = 1u << 8,
    requestFilter2Clear = 1u << 9,
    requestFormantClear = 1u << 10,
    requestKill = 1u << 11,          // release, then all envelopes off
    requestCoefficients = 1u << 12,  // snap all coefficients at the next handoff
    requestRelease = 1u << 13,       // release as a key release does (pedal honoured): "Panic"
    requestClearEffects = 1u << 14,  // the part lost all its voices: clear its effects and bus
    requestTake = 1u << 15,          // no owner, records cleared, envelopes off (program apply)
};

// Samples per sequencer unit (1/96 of a quarter note) at the internal
// default tempo of 101 beats per minute and the default rate, in whole
// samples; the clock keeps the engine's value up to date afterwards.
constexpr int defaultSamplesPerSequencerUnit = defaultSampleRate * 60 / (101 * 96);

// Most frames one RenderFloat call can pass to the recorder at once; longer
// calls hand their 16-bit frames over in pieces of this size.
constexpr int floatScratchFrames = 4096;

struct Engine {
    const EngineTables* tables = nullptr;

    // Rate and tick timing.
    int sampleRate = defaultSampleRate;
    float msPerTick = 32000.0f / defaultSampleRate;
    float blockReciprocal = 1.0f / blockFrames;
    int timerPeriodMs = 11;
    // Tempo: read by the tempo-synced delay times every tick.
    std::atomic<float> samplesPerSequencerUnit{float(defaultSamplesPerSequencerUnit)};

    // Parts.
    std::array<PartSlotArray, numParts> partSlots;
    std::array<PartSlotArray, numParts> partTargets;
    std::array<PartMix, numParts> partMix;
    std::array<PartMixTargets, numParts> mixTargets;
    GlobalSlotArray globals;
    GlobalSlotArray globalTargets;

    // Voice allotment.
    SharedWords<numVoices> voicePart;   // owning part, or negative
    SharedWords<numParts> activePart;   // the part's index when it has voices, else -1
    std::atomic<int32_t> voiceLimit{0};
    std::array<std::atomic<uint32_t>, numParts> voiceRequests{};

    // Voices.
    std::array<int32_t, numVoices> voiceSilence{};
    std::array<uint32_t, numVoices> noiseSeed{};
    std::array<std::array<float, waveguideLength>, numVoices> waveguideLine{};
    std::array<VoiceAudio, numVoices> voiceAudio{};
    std::array<VoiceControl, numVoices> voiceControl{};
    std::array<float, 6> pinkState{};  // shared by all voices
    // The block plans of the parts' voice chains (audio thread).
    std::array<VoicePlanCache, numParts> voicePlans{};
    // Renders every voice sample by sample through the whole chain, the
    // reference that the block-wise voice path must match bit for bit (tests).
    bool perSampleVoices = false;
    // Per voice and filter: the last coefficient targets (FilterHandoff).
    std::array<std::array<FilterTargetMemo, 2>, numVoices> filterTargets{};
    // Skips the work that cannot be heard while voices and effects rest: the
    // handoffs of voices the block render does not run, the modulation bus
    // of resting voices, resting effects and silent parts (AudioHandoff.h,
    // ModulationMatrix.cpp, EffectState.h). Off computes everything, the
    // reference that the skipping must match (tests).
    bool skipResting = true;

    // Buses and effects.
    std::array<PartBus, numParts> bus{};
    std::array<PartEffectState, numParts> partEffects{};
    std::array<PartEffectLines, numParts> partEffectLines{};
    ReverbState reverb{};
    ChorusState chorus{};

    // Flags and counters.
    std::atomic<uint8_t> silent{0};
    std::atomic<int32_t> outputMute{0};
    std::atomic<int32_t> running{0};
    std::atomic<uint32_t> tickCounter{0};

    RecorderHook recorder;
    DebugLogHook debugLog;
    std::chrono::steady_clock::time_point lastRenderEnd{};
    std::array<int16_t, 2 * floatScratchFrames> floatScratch{};
};

}  // namespace zendari
