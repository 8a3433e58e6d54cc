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
//
// 8,192 entries hold what a MIDI input can deliver in one period at the
// longest buffer the program allows (32,737 frames at 22,050 Hz, 1.5 s: at
// most 4,640 bytes of MIDI wire, or a full JACK MIDI port buffer of 2,727
// messages). The last 2,048 entries, a note-off for every key of every channel,
// are for releases only; releases that find even those taken are kept aside
// (KeptReleases) and run after the queued events, so a note-off, a sustain
// release or a channel-mode message is never lost. Other messages that find
// no room are dropped and counted.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "KeptReleases.h"

namespace zendari {

constexpr int queueEntries = 8192;      // a power of two
constexpr int queueReleaseRoom = 2048;  // entries only releases may take
constexpr int queueMaxAhead = 16;       // ticks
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
    KeptReleases kept;
    // Consumer only: the kept releases taken, on their way through the two
    // readers (the look-ahead sees them all when they are taken, the main
    // reader runs them from `keptDue` on).
    KeptBatch keptBatch;
    bool keptHeld = false;
    int keptSeen = 0;
    int keptRun = 0;
    int32_t keptDue = 0;
    // Producer: messages dropped for want of room, since the start.
    std::atomic<uint32_t> dropped{0};
};

// MIDI thread. Queues the event while there is room for it; when the queue
// is full, a release is kept aside and any other message is dropped and
// counted (the pending events stay intact). Returns false only for a drop.
bool PushEvent(TimedEventQueue& q, uint32_t nowTick, uint32_t message, uint32_t timeStamp);

// MIDI thread: whether PushEvent would queue the message itself now (for a
// producer that can hold a message back instead: offline rendering, an inlet).
bool QueueHasRoomFor(const TimedEventQueue& q, uint32_t message);

// Any thread: the messages PushEvent has dropped so far.
uint32_t DroppedEvents(const TimedEventQueue& q);

// Audio thread. Kept releases count as pending.
bool HasPendingEvents(const TimedEventQueue& q);
std::optional<uint32_t> NextLookAheadEvent(TimedEventQueue& q, uint32_t nowTick);
// The main reader takes only events that the look-ahead reader has passed.
std::optional<TimedEvent> NextDueEvent(TimedEventQueue& q, uint32_t nowTick);

// User-interface thread, on a rate change.
void SetQueueTickPeriod(TimedEventQueue& q, float msPerTick);

}  // namespace zendari
