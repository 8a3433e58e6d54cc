// The playable synthesizer below the user interface: the engine store plus
// the control-rate state of note handling, MIDI input and the event queue.
// One object, allocated once and passed explicitly; the program makes one,
// tests make as many as they need.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "ClockSync.h"
#include "DormantVoices.h"
#include "Engine.h"
#include "HeldKeyMap.h"
#include "PartModulation.h"
#include "SequencerData.h"
#include "SequencerRuntime.h"
#include "TimedEventQueue.h"

namespace zendari {

// Called for every controller below 122 except 32 (the MIDI map's learn and
// remote control). Audio thread: it must not block or allocate.
struct ControllerLearnHook {
    void (*handle)(void* context, int part, int status, int controller, int value) = nullptr;
    void* context = nullptr;
};

constexpr uint32_t programRequestWaiting = 1u << 31;
// Bits 24-30 of a request number the part's requests, so that the loader's
// word "done" names the request it carried out.
constexpr int programRequestSequenceShift = 24;
constexpr uint32_t programRequestSequenceMask = 0x7Fu << programRequestSequenceShift;
constexpr int deferredNoteCapacity = 32;

// Notes that reach a part while its program is being loaded wait here (audio
// thread only) and are played when the load is done.
struct DeferredNotes {
    std::array<uint32_t, deferredNoteCapacity> message{};
    int count = 0;
    uint32_t sinceTick = 0;  // tick at which the first of them arrived
    uint32_t abandoned = 0;  // a request waited for too long: notes no longer wait
};

// RPN selection of one channel (controllers 101 and 100; 127/127 is none).
struct RpnSelection {
    uint8_t msb = 127;
    uint8_t lsb = 127;
};

// What this tick's modulation pass made of a voice (ControlState::restingVoice).
enum RestingPass : uint8_t {
    passFull = 0,  // every source computed (a single voice's pass, whose caller reads them)
    passResting = 1,         // the short pass of a resting voice
    passRestingSettled = 2,  // ... which left its glide and smoothed sources as they were
    passDormant = 3,         // none: only its LFOs step
    passSounding = 4,        // the full pass of the tick: LFOs nothing reads step only their phases
};

inline bool IsRestingPass(uint8_t pass) {
    return pass == passResting || pass == passRestingSettled || pass == passDormant;
}

struct ControlState {
    TimedEventQueue queue;
    HeldKeyMap heldKeys;
    // Voice most recently started per part; searches start after it.
    std::array<int32_t, numParts> lastVoice{};
    std::array<uint8_t, numParts> sustain{};
    // Bank number for the next program change, one for all parts: set by
    // controller 32 on the audio thread and by the bank selector on the
    // user-interface thread (relaxed; the last writer wins).
    std::atomic<int32_t> pendingBank{1};
    // Program-change requests, one word per part: part << 16 | bank << 8 |
    // program, with programRequestWaiting set while the request waits. The
    // audio thread writes, the monitor thread takes the whole word at once, so
    // a newer request replaces an untaken one of the same part only.
    std::array<std::atomic<uint32_t>, numParts> programRequest{};
    // Set by whoever carries the requests out (a monitor with a program
    // hook, the offline render): notes wait for the load of their part's
    // program instead of starting on the old sound and being cut by the load.
    std::atomic<uint8_t> programLoader{0};
    // Per part: the last request posted (audio thread) and the last one whose
    // load is done (the loader); they differ while a load is pending.
    std::array<uint32_t, numParts> programPosted{};
    std::array<std::atomic<uint32_t>, numParts> programDone{};
    std::array<DeferredNotes, numParts> deferred{};
    // General MIDI songs: a channel without a part takes a free one at its
    // first note or program change (ChannelParts.h). Off unless set.
    std::atomic<uint8_t> partsFollowChannels{0};
    std::array<uint8_t, midiChannels> channelUsed{};  // audio thread
    std::array<uint8_t, midiChannels> channelProgram{};
    std::array<RpnSelection, midiChannels> rpn{};
    // One flag per MIDI channel (audio thread raises, user interface takes).
    std::array<std::atomic<uint8_t>, midiChannels> midiActivity{};
    // Tick at which the look-ahead last asked a voice to restart; a request
    // that no note-on has consumed three ticks later was mispredicted.
    std::array<uint32_t, numVoices> restartMarkTick{};
    // Set by this tick's modulation pass for a voice that took the short pass
    // of a resting voice (RestingPass), and per part the LFOs (bit n) whose
    // outputs a route or a sample-and-hold LFO reads; a resting voice steps
    // only the phases of the others.
    std::array<uint8_t, numVoices> restingVoice{};
    std::array<uint8_t, numParts> lfosHeard{};
    // Dormant voices (DormantVoices.h): what each fell dormant with, and per
    // part the inputs of the short pass at the last tick.
    std::array<DormantWords, numVoices> dormantWords{};
    std::array<RestInputs, numParts> restInputs{};
    // Each part's routing as the modulation pass last read it.
    PartModulationCache partModulation{};
    // Set by the control tick when nothing but its own passes wrote a voice
    // record in it (no request, event, waiting note or running sequencer).
    bool voicesUntouched = false;
    // Per part: every allotted voice took the dormant pass at the last tick
    // (ModulationMatrix.cpp); `restLimit` is the voice limit of that tick.
    std::array<uint8_t, numParts> partAsleep{};
    int32_t restLimit = -1;
    // Per part, the LFO increments at the part's rates (EnvelopesLfos.cpp),
    // computed again when its slots change or the tempo increment they were
    // computed with moves; `valid` is cleared by InitControlState.
    struct PartLfoIncrements {
        uint8_t valid = 0;
        uint32_t tempo = 0;     // the tempo increment's bits
        uint32_t rate[4] = {};  // the part's rate words, bit for bit
        int32_t increment[4] = {};
    };
    std::array<PartLfoIncrements, numParts> lfoIncrements{};
    // Part each voice belonged to at the last tick; a change shows that the
    // allotment moved the voice (EndNotesOfReassignedVoices).
    std::array<int32_t, numVoices> voiceOwner{};
    ControllerLearnHook controllerLearn;
    // LFO phase increment per tick for one cycle per sequencer unit, written
    // by the clock sync on the audio thread and by tempo changes on the
    // user-interface thread.
    std::atomic<float> tempoIncrement{0.0f};
    // Generator for "Random" LFO start phases.
    uint32_t randomState = 1;
};

struct Synth {
    Engine engine;
    ControlState control;
    SequencerData sequencerData;  // patterns, per-part sequencer settings, song
    SequencerRuntime sequencer;   // the running sequencer and arpeggiator
    SyncState sync;               // sync mode and MIDI clock
};

// Allocates a synthesizer and initialises it (ZDInit, the control state, the
// sequencer data, the sync state and the stopped sequencer with its tempos).
// `tables` is built on first use and may be shared by several synthesizers.
std::unique_ptr<Synth> CreateSynth(EngineTables& tables);

// Initial control state (last voices, pending bank).
void InitControlState(Synth& synth);

// Rate change for the engine, the event queue and the sequencer tempos.
// User-interface thread.
void SetSynthSampleRate(Synth& synth, int rate);

}  // namespace zendari
