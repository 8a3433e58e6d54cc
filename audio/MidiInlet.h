// A MIDI input's own lock-free ring of (message, time stamp) pairs. The event
// queue of the control layer takes a single producer, but several inputs can
// run at once on their own threads (a device, the "Zendari MIDI In" port, the
// JACK client's MIDI port); each input posts into its own inlet and the audio
// thread moves every inlet's messages into the queue before it renders, so the
// queue keeps one producer. Time stamps are milliseconds on one clock shared
// by all inputs (MidiClock), so the queue's timing holds across inputs.
// Like the queue, an inlet holds a period of MIDI input at the longest buffer
// (8,192 entries), keeps its last 2,048 entries for releases and keeps
// releases aside beyond that, so that it loses no note-off either.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "KeptReleases.h"
#include "Synth.h"

namespace zendari {

constexpr uint32_t midiInletEntries = 8192;      // a power of two
constexpr uint32_t midiInletReleaseRoom = 2048;  // entries only releases may take

struct MidiInlet {
    std::array<uint32_t, midiInletEntries> messages{};
    std::array<uint32_t, midiInletEntries> timeStamps{};
    std::atomic<uint32_t> writeIndex{0};
    std::atomic<uint32_t> readIndex{0};
    std::atomic<uint32_t> dropped{0};  // messages lost because the inlet was full
    KeptReleases kept;
    KeptBatch keptBatch;  // consumer only
};

// The time line of all MIDI inputs: milliseconds since the MIDI input was
// opened, on the steady clock.
struct MidiClock {
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

// Milliseconds from the clock's origin to `t` (any thread).
double MidiClockMs(const MidiClock& clock, std::chrono::steady_clock::time_point t);

// The input's thread (the only producer of this inlet). When the inlet is
// full, keeps a release aside, or drops any other message and counts it;
// returns false only for a drop.
bool PostToInlet(MidiInlet& inlet, uint32_t message, uint32_t timeStamp);

// Audio thread (the only consumer): pushes the waiting messages into the
// synthesizer's event queue in order, stopping while the queue has no room
// for the next (the rest wait for the next call), then the releases kept
// aside.
void DrainInlet(MidiInlet& inlet, Synth& synth);

}  // namespace zendari
