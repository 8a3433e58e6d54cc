// The timed event queue: every MIDI short message reaches the engine through
// it. The MIDI input thread pushes a message with its driver time stamp; the
// due tick derived from the time stamp keeps the relative timing of incoming
// messages despite the jitter of the audio callback. The audio thread reads
// it with two readers: a look-ahead reader two ticks early (so note handling
// can fade out the voice it will take over) and the main reader.
//
// Single producer (MIDI thread), single consumer (audio thread), lock-free:
// entries are published by a release store of the write index; the consumer
// frees them by a release store of the main read index.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace zendari {

constexpr int queueEntries = 256;
constexpr int queueMaxAhead = 16;  // ticks
constexpr int lookAheadTicks = 2;

struct TimedEvent {
    uint32_t message = 0;    // status in bits 0-7, data 1 in 8-15, data 2 in 16-23
    uint32_t timeStamp = 0;  // ms since MIDI input started
};

struct TimedEventQueue {
    std::array<uint32_t, queueEntries> messages{};
    std::array<int32_t, queueEntries> dueTicks{};
    std::array<uint32_t, queueEntries> timeStamps{};
    std::atomic<uint32_t> writeIndex{0};
    std::atomic<uint32_t> mainIndex{0};
    uint32_t lookAheadIndex = 0;  // consumer only
    int32_t anchorTick = 0;       // producer only; 0: no anchor yet
    uint32_t anchorTime = 0;      // producer only
    std::atomic<float> msPerTick{32000.0f / 44100.0f};
};

// MIDI thread. Drops the event when 255 are already pending (the pending ones
// stay intact); returns whether it was queued.
bool PushEvent(TimedEventQueue& q, uint32_t nowTick, uint32_t message, uint32_t timeStamp);

// Audio thread.
bool HasPendingEvents(const TimedEventQueue& q);
std::optional<uint32_t> NextLookAheadEvent(TimedEventQueue& q, uint32_t nowTick);
// The main reader takes only events that the look-ahead reader has passed.
std::optional<TimedEvent> NextDueEvent(TimedEventQueue& q, uint32_t nowTick);

// User-interface thread, on a rate change.
void SetQueueTickPeriod(TimedEventQueue& q, float msPerTick);

}  // namespace zendari
