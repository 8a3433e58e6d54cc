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
    // The unsigned difference is the fill level even after the index wraps: write 3 and read
    // 0xFFFFFFFF give 4.
    if (write - read >= midiInletEntries) {
        in.dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    in.messages[write & inletMask] = message;
    in.timeStamps[write & inletMask] = timeStamp;
    // The release store comes after both slot writes, so a consumer that sees the new index also
    // sees the complete entry.
    in.writeIndex.store(write + 1, std::memory_order_release);
    return true;
}

void DrainInlet(MidiInlet& in, Synth& s) {
    uint32_t read = in.readIndex.load(std::memory_order_relaxed);
    const uint32_t write = in.writeIndex.load(std::memory_order_acquire);
    const uint32_t now = s.engine.tickCounter.load(std::memory_order_relaxed);
    for (; read != write; ++read) {
        const uint32_t slot = read & inletMask;
        // On a full queue `read` stays at the refused message, so the store below frees only the
        // slots already pushed and the next call retries this one.
        if (!PushEvent(s.control.queue, now, in.messages[slot], in.timeStamps[slot])) break;
    }
    in.readIndex.store(read, std::memory_order_release);
}

}  // namespace zendari
