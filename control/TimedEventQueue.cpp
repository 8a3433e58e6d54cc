// Timed event queue: due ticks from time stamps, and the two readers.
#include "TimedEventQueue.h"

namespace zendari {

namespace {

constexpr uint32_t indexMask = queueEntries - 1;

// Tick numbers are compared by their wrapping difference, so that the order
// of two ticks survives the counter passing 2^31 (after some 18 days at
// 44.1 kHz) and 2^32. Positive when `tick` lies after `reference`.
int32_t TicksAfter(uint32_t tick, uint32_t reference) {
    return static_cast<int32_t>(tick - reference);
}

int32_t AsTick(uint32_t tick) {
    return static_cast<int32_t>(tick);
}

// Due tick of an event stamped `timeStamp`, as ticks after now (0 .. 16),
// re-anchoring the time line when the event is late or too far ahead.
int32_t TicksAhead(TimedEventQueue& q, uint32_t now, uint32_t timeStamp) {
    if (q.anchorTick == 0) {
        q.anchorTick = AsTick(now + 1);
        q.anchorTime = timeStamp;
        return 1;
    }
    // Time stamps older than the anchor (a restarted driver clock) give a
    // huge unsigned difference and clamp to the 16-tick limit below.
    const uint32_t elapsed = timeStamp - q.anchorTime;
    const float ms = q.msPerTick.load(std::memory_order_relaxed);
    const auto sinceAnchor = static_cast<int64_t>(static_cast<float>(elapsed) / ms);
    int64_t ahead = TicksAfter(static_cast<uint32_t>(q.anchorTick), now) + sinceAnchor;
    if (ahead <= 0) {
        q.anchorTick = AsTick(now);
        q.anchorTime = timeStamp;
        ahead = 0;
    }
    if (ahead >= queueMaxAhead) {
        q.anchorTick = AsTick(now + queueMaxAhead);
        q.anchorTime = timeStamp;
        ahead = queueMaxAhead;
    }
    return static_cast<int32_t>(ahead);
}

uint32_t Pending(const TimedEventQueue& q, uint32_t write) {
    return (write - q.mainIndex.load(std::memory_order_acquire)) & indexMask;
}

// The look-ahead reader's turn at the kept releases, once it has passed
// every queued event: the producer queues nothing while releases wait, so
// everything it queued before them is ahead of them.
std::optional<uint32_t> NextKeptLookAhead(TimedEventQueue& q, uint32_t nowTick) {
    if (!q.keptHeld) {
        // The write index again after the releases: an event queued just
        // before the first of them goes first.
        if (!KeptReleasesWaiting(q.kept) ||
            q.lookAheadIndex != q.writeIndex.load(std::memory_order_acquire))
            return std::nullopt;
        TakeKeptReleases(q.kept, q.keptBatch);
        q.keptHeld = true;
        q.keptRun = 0;
        q.keptDue = AsTick(nowTick + lookAheadTicks);
        q.keptSeen = 0;
    }
    if (q.keptSeen == q.keptBatch.count) return std::nullopt;
    return q.keptBatch.messages[q.keptSeen++];
}

// The main reader's turn, once it has run every queued event: the kept
// releases the look-ahead has seen, from their due tick on. The last one
// lets the producer queue again.
std::optional<TimedEvent> NextKeptDue(TimedEventQueue& q, uint32_t nowTick) {
    if (!q.keptHeld) return std::nullopt;
    if (TicksAfter(static_cast<uint32_t>(q.keptDue), nowTick) > 0) return std::nullopt;
    if (q.keptRun < q.keptSeen)
        return TimedEvent{q.keptBatch.messages[q.keptRun++], q.keptBatch.timeStamp};
    if (q.keptRun < q.keptBatch.count) return std::nullopt;
    q.keptHeld = false;
    FinishKeptReleases(q.kept, q.keptBatch);
    return std::nullopt;
}

}  // namespace

bool PushEvent(TimedEventQueue& q, uint32_t nowTick, uint32_t message, uint32_t timeStamp) {
    const uint32_t write = q.writeIndex.load(std::memory_order_relaxed);
    if (const Placement placed = PlaceMessage(q.kept, q.dropped, message, timeStamp,
                                              Pending(q, write), indexMask, queueReleaseRoom);
        placed != Placement::ring)
        return placed == Placement::keptAside;
    const int32_t due = AsTick(nowTick + static_cast<uint32_t>(TicksAhead(q, nowTick, timeStamp)));
    const uint32_t slot = write & indexMask;
    q.messages[slot] = message;
    q.dueTicks[slot] = due;
    q.timeStamps[slot] = timeStamp;
    q.writeIndex.store((write + 1) & indexMask, std::memory_order_release);
    return true;
}

bool QueueHasRoomFor(const TimedEventQueue& q, uint32_t message) {
    const uint32_t write = q.writeIndex.load(std::memory_order_relaxed);
    return AdmitMessage(q.kept, message, Pending(q, write), indexMask, queueReleaseRoom) ==
           Admission::ring;
}

uint32_t DroppedEvents(const TimedEventQueue& q) {
    return q.dropped.load(std::memory_order_relaxed);
}

bool HasPendingEvents(const TimedEventQueue& q) {
    return q.mainIndex.load(std::memory_order_relaxed) !=
               q.writeIndex.load(std::memory_order_acquire) ||
           q.keptHeld || KeptReleasesWaiting(q.kept);
}

// Once the look-ahead reader has passed every queued event, the releases
// kept aside follow: taken all at once, seen by the look-ahead now and run by
// the main reader two ticks later, after the queued events before them.
std::optional<uint32_t> NextLookAheadEvent(TimedEventQueue& q, uint32_t nowTick) {
    const uint32_t i = q.lookAheadIndex;
    if (i == q.writeIndex.load(std::memory_order_acquire)) return NextKeptLookAhead(q, nowTick);
    const uint32_t horizon = nowTick + lookAheadTicks;
    const int32_t after = TicksAfter(static_cast<uint32_t>(q.dueTicks[i]), horizon);
    if (after > 0) return std::nullopt;
    if (after < 0) q.dueTicks[i] = AsTick(horizon);
    q.lookAheadIndex = (i + 1) & indexMask;
    return q.messages[i];
}

// The main reader never passes the look-ahead reader: an event published
// after this tick's look-ahead pass (the MIDI thread may have read the tick
// counter before this tick raised it, giving a due tick of now) waits for the
// next pass, which raises it to two ticks ahead, so no note-on runs without
// its voice having had the two ticks to fade out.
std::optional<TimedEvent> NextDueEvent(TimedEventQueue& q, uint32_t nowTick) {
    const uint32_t i = q.mainIndex.load(std::memory_order_relaxed);
    if (i == q.lookAheadIndex) return NextKeptDue(q, nowTick);
    if (TicksAfter(static_cast<uint32_t>(q.dueTicks[i]), nowTick) > 0) return std::nullopt;
    const TimedEvent event{q.messages[i], q.timeStamps[i]};
    q.mainIndex.store((i + 1) & indexMask, std::memory_order_release);
    return event;
}

void SetQueueTickPeriod(TimedEventQueue& q, float msPerTick) {
    q.msPerTick.store(msPerTick, std::memory_order_relaxed);
}

}  // namespace zendari
