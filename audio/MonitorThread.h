// The monitor thread: waits until an output path has started (the engine
// running flag), then every 20 ms runs one pass: hands waiting MIDI
// program-change requests to the program store, refreshes the live displays,
// on every fourth pass shows voices and load and redistributes the voices
// among the parts under the current voice limit, flushes the recorder and
// writes a due developer-trace file, and tells once per burst how many MIDI
// messages the event queue and the inputs had to drop. The window and
// zendari-live both run it and take part through the hooks, which run on the
// monitor thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "DebugTrace.h"
#include "MidiDevices.h"
#include "Synth.h"
#include "WaveRecorder.h"

namespace zendari {

constexpr int monitorPassMs = 20;
constexpr int monitorWaitStepMs = 10;
constexpr int voicesAndLoadEveryPasses = 4;
// Dropped MIDI messages are told when a pass saw no more of them, or after
// this many passes (1 s) of a flood that goes on.
constexpr int droppedMidiTellPasses = 50;

struct MonitorHooks {
    // A MIDI program change (ProgramRequests.h). The program store carries
    // it out (CarryOutProgramRequest) on the user-interface thread, or on the
    // monitor thread where no other thread loads programs; without this hook
    // the request is dropped. With it, notes wait for their part's load.
    void (*programChange)(void* context, uint32_t request) = nullptr;
    // Every pass: the live displays.
    void (*pass)(void* context, uint64_t passNumber) = nullptr;
    // Every fourth pass: the voice limit and the reported load (ms inside the
    // last 100 callbacks; shown as a percentage of the period).
    void (*voicesAndLoad)(void* context, int voiceLimit, int reportedLoad) = nullptr;
    // A problem the pass met: a recorder disk error, a trace file that cannot
    // be written.
    void (*problem)(void* context, const std::string& text) = nullptr;
    // MIDI messages dropped for want of room (never a release): how many.
    void (*midiOverflow)(void* context, const std::string& text) = nullptr;
    void* context = nullptr;
};

struct Monitor {
    Synth* synth = nullptr;
    WaveRecorder* recorder = nullptr;  // may be null
    DebugTrace* trace = nullptr;       // may be null
    std::filesystem::path traceFolder = ".";
    std::atomic<int32_t>* reportedLoad = nullptr;
    const MidiDevices* midi = nullptr;  // may be null; its inputs' drops count too
    MonitorHooks hooks;
    uint64_t passes = 0;
    // Dropped MIDI messages: the count the last pass saw, the count told, and
    // the pass that saw the first of those not told yet.
    uint32_t dropsSeen = 0;
    uint32_t dropsTold = 0;
    uint64_t dropsSincePass = 0;
    std::atomic<bool> stopRequested{false};
    // Wakes the thread's pauses at once when a stop is requested, so that a
    // pause is one sleep, not a poll.
    std::mutex pauseLock;
    std::condition_variable pauseEnd;
    std::thread thread;
};

// Monitor thread: one pass.
void RunMonitorPass(Monitor& monitor);

// Any thread: the sentence that tells `count` dropped MIDI messages.
std::string DroppedMidiText(uint32_t count);

// User-interface thread: starts the thread / asks it to end and waits.
void StartMonitorThread(Monitor& monitor);
void StopMonitorThread(Monitor& monitor);

}  // namespace zendari
