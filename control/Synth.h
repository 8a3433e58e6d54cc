// The playable synthesizer below the user interface: the engine store plus
// the control-rate state of note handling, MIDI input and the event queue.
// One object, allocated once and passed explicitly; the program makes one,
// tests make as many as they need.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "Engine.h"
#include "HeldKeyMap.h"
#include "TimedEventQueue.h"

namespace zendari {

struct ControlState {
    TimedEventQueue queue;
    HeldKeyMap heldKeys;
    // Voice most recently started per part; searches start after it.
    std::array<int32_t, numParts> lastVoice{};
    std::array<uint8_t, numParts> sustain{};
    int32_t pendingBank = 1;
    // Program-change request: part << 16 | bank << 8 | program, and the flag
    // that a request is waiting (audio thread writes, monitor thread takes).
    std::atomic<uint32_t> programRequest{0};
    std::atomic<uint8_t> programRequestWaiting{0};
    std::array<std::atomic<uint8_t>, 16> midiActivity{};
    // LFO phase increment per tick for one cycle per sequencer unit.
    float tempoIncrement = 0.0f;
    // Generator for "Random" LFO start phases.
    uint32_t randomState = 1;
};

struct Synth {
    Engine engine;
    ControlState control;
};

// Allocates a synthesizer and initialises it (ZDInit and the control state).
// `tables` is built on first use and may be shared by several synthesizers.
std::unique_ptr<Synth> CreateSynth(EngineTables& tables);

// Initial control state (last voices, pending bank, tempo increment).
void InitControlState(Synth& synth);

// Rate change for the engine and the event queue. User-interface thread.
void SetSynthSampleRate(Synth& synth, int rate);

}  // namespace zendari
