// Monitor thread: the 20 ms pass.
#include "MonitorThread.h"

#include <algorithm>
#include <chrono>

#include "PartEvents.h"
#include "TimedEventQueue.h"
#include "VoiceAllotment.h"

namespace zendari {

namespace {

void Report(const Monitor& m, const std::string& text) {
    // Empty text means no problem, so callers can pass a step's result straight in.
    if (!text.empty() && m.hooks.problem) m.hooks.problem(m.hooks.context, text);
}

void TakeProgramChanges(Monitor& m) {
    // Takes every waiting request in this pass; without a hook each is still taken, then
    // discarded.
    while (const std::optional<uint32_t> request = TakeProgramChangeRequest(m.synth->control))
        if (m.hooks.programChange) m.hooks.programChange(m.hooks.context, *request);
}

uint32_t DroppedMidiMessages(const Monitor& m) {
    uint32_t total = DroppedEvents(m.synth->control.queue);
    if (m.midi)
        total += m.midi->deviceInlet.dropped.load(std::memory_order_relaxed) +
                 m.midi->virtualInlet.dropped.load(std::memory_order_relaxed);
    return total;
}

// Tells the drops of a burst once it is over (a pass saw no more), or once a
// second into a flood that goes on.
void TellDroppedMidi(Monitor& m) {
    const uint32_t total = DroppedMidiMessages(m);
    if (total == m.dropsTold) return;
    // Seen equal to told means nothing was pending, so this pass opens a new burst. With 0 told
    // and 5 drops first seen in pass 10, a pass 11 that still reads 5 tells 5; if the count rises
    // every pass, pass 60 tells it (60 - 10 = 50).
    if (m.dropsSeen == m.dropsTold) m.dropsSincePass = m.passes;
    // Must be compared before dropsSeen takes the new total, or every burst would look over at
    // once.
    const bool burstOver = total == m.dropsSeen;
    m.dropsSeen = total;
    if (!burstOver && m.passes - m.dropsSincePass < droppedMidiTellPasses) return;
    if (m.hooks.midiOverflow)
        m.hooks.midiOverflow(m.hooks.context, DroppedMidiText(total - m.dropsTold));
    // Seen and told are now equal, so the next drop starts a fresh burst, even if no hook heard
    // this one.
    m.dropsTold = total;
}

bool EngineRunning(const Monitor& m) {
    return m.synth->engine.running.load(std::memory_order_acquire) != 0;
}

// Sleeps `ms` unless a stop is requested first (StopMonitorThread wakes it).
void Pause(Monitor& m, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(m.pauseLock);
    // The predicate is checked before sleeping and after each wake: an earlier stop request
    // returns at once, and a spurious wake sleeps on to the same deadline.
    m.pauseEnd.wait_until(lock, until,
                          [&m] { return m.stopRequested.load(std::memory_order_relaxed); });
}

void MonitorLoop(Monitor& m) {
    while (!m.stopRequested.load(std::memory_order_relaxed) && !EngineRunning(m))
        Pause(m, monitorWaitStepMs);
    // Once the engine stops running the loop ends for good; monitoring it again takes a new
    // StartMonitorThread.
    while (!m.stopRequested.load(std::memory_order_relaxed) && EngineRunning(m)) {
        RunMonitorPass(m);
        // The pause follows the pass, so the period is 20 ms plus the time the pass took.
        Pause(m, monitorPassMs);
    }
}

}  // namespace

void RunMonitorPass(Monitor& m) {
    ++m.passes;
    TakeProgramChanges(m);
    if (m.hooks.pass) m.hooks.pass(m.hooks.context, m.passes);
    if (m.passes % voicesAndLoadEveryPasses == 0) {
        Engine& e = m.synth->engine;
        if (m.hooks.voicesAndLoad)
            m.hooks.voicesAndLoad(
                m.hooks.context, e.voiceLimit.load(std::memory_order_relaxed),
                m.reportedLoad ? m.reportedLoad->load(std::memory_order_relaxed) : 0);
        // Runs whether or not a voicesAndLoad hook is set.
        RecomputeAllotmentKeepLimit(e);
    }
    if (m.recorder) Report(m, FlushFullHalves(*m.recorder));
    if (m.trace) Report(m, WriteDueTraceFiles(*m.trace, m.traceFolder));
    TellDroppedMidi(m);
}

std::string DroppedMidiText(uint32_t count) {
    return "MIDI input overflow: " + std::to_string(count) +
           (count == 1 ? " message" : " messages") +
           " dropped (note-ons, controllers and other messages that came faster than they "
           "could be queued); no note-off, sustain release or channel-mode message was lost";
}

void StartMonitorThread(Monitor& m) {
    // An earlier stop leaves the flag true, which would end the new thread before its first pass.
    m.stopRequested.store(false, std::memory_order_relaxed);
    // Notes wait for their part's program load only where a load will come.
    if (m.hooks.programChange) SetProgramLoader(m.synth->control, true);
    // The previous thread must have been joined through StopMonitorThread, even if its loop ended
    // by itself: assigning to a joinable std::thread terminates the program.
    m.thread = std::thread([&m] { MonitorLoop(m); });
}

void StopMonitorThread(Monitor& m) {
    {
        // Without the lock, the store and the notify could fall between the predicate check and
        // the sleep, and the join would wait out the whole pause.
        const std::lock_guard<std::mutex> lock(m.pauseLock);
        m.stopRequested.store(true, std::memory_order_relaxed);
    }
    m.pauseEnd.notify_all();
    if (m.thread.joinable()) m.thread.join();
    // Cleared only after the join, when no pass can still be handing requests to the hook.
    if (m.hooks.programChange) SetProgramLoader(m.synth->control, false);
}

}  // namespace zendari
