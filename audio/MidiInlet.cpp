// MIDI inlets: single-producer single-consumer rings drained by the audio thread.
#include "MidiInlet.h"

#include "TimedEventQueue.h"

namespace zendari {

namespace {

// Indices run on freely and are masked only on access: 513 & 511 is slot 1.
constexpr uint32_t inletMask = midiInletEntries - 1;

}  // namespace

double MidiClockMs(const MidiClock& clock, std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - clock.origin).count();
}

bool PostToInlet(MidiInlet& in, uint32_t message, uint32_t timeStamp) {
    const uint32_t write = in.writeIndex.load(std::memory_order_relaxed);
    const uint32_t read = in.readIndex.load(std::memory_order_acquire);
    if (const Placement placed = PlaceMessage(in.kept, in.dropped, message, timeStamp, write - read,
                                              midiInletEntries, midiInletReleaseRoom);
        placed != Placement::ring)
        return placed == Placement::keptAside;
    in.messages[write & inletMask] = message;
    in.timeStamps[write & inletMask] = timeStamp;
    in.writeIndex.store(write + 1, std::memory_order_release);
    return true;
}

void DrainInlet(MidiInlet& in, Synth& s) {
    uint32_t read = in.readIndex.load(std::memory_order_relaxed);
    const uint32_t write = in.writeIndex.load(std::memory_order_acquire);
    const uint32_t now = s.engine.tickCounter.load(std::memory_order_relaxed);
    TimedEventQueue& q = s.control.queue;
    for (; read != write; ++read) {
        const uint32_t slot = read & inletMask;
        if (!QueueHasRoomFor(q, in.messages[slot])) break;
        PushEvent(q, now, in.messages[slot], in.timeStamps[slot]);
    }
    in.readIndex.store(read, std::memory_order_release);
    // The releases kept aside came after everything the inlet held (looked at
    // again after them: an entry published before a release kept is then
    // seen); the queue queues them or keeps them aside in turn, never drops
    // them.
    if (!KeptReleasesWaiting(in.kept) || read != in.writeIndex.load(std::memory_order_acquire))
        return;
    TakeKeptReleases(in.kept, in.keptBatch);
    for (int i = 0; i < in.keptBatch.count; ++i)
        PushEvent(q, now, in.keptBatch.messages[i], in.keptBatch.timeStamp);
    FinishKeptReleases(in.kept, in.keptBatch);
}

}  // namespace zendari
