// Timed event queue: due ticks from time stamps, and the two readers.
#include "TimedEventQueue.h"

namespace zendari {

namespace {
constexpr uint32_t indexMask = queueEntries - 1;
}

bool PushEvent(TimedEventQueue& q, uint32_t nowTickU, uint32_t message, uint32_t timeStamp) {
    const uint32_t write = q.writeIndex.load(std::memory_order_relaxed);
    const uint32_t main = q.mainIndex.load(std::memory_order_acquire);
    if (((write - main) & indexMask) == indexMask) return false;  // 255 pending

    const auto nowTick = static_cast<int32_t>(nowTickU);
    int32_t due;
    if (q.anchorTick == 0) {
        q.anchorTick = nowTick + 1;
        q.anchorTime = timeStamp;
        due = q.anchorTick;
    } else {
        // Time stamps older than the anchor (a restarted driver clock) give a
        // huge unsigned difference and clamp to the 16-tick limit below.
        const uint32_t elapsed = timeStamp - q.anchorTime;
        const float ms = q.msPerTick.load(std::memory_order_relaxed);
        const auto ahead = static_cast<int64_t>(static_cast<float>(elapsed) / ms);
        int64_t due64 = static_cast<int64_t>(q.anchorTick) + ahead;
        if (due64 <= nowTick) {
            q.anchorTick = nowTick;
            q.anchorTime = timeStamp;
            due64 = nowTick;
        }
        if (due64 >= static_cast<int64_t>(nowTick) + queueMaxAhead) {
            q.anchorTick = nowTick + queueMaxAhead;
            q.anchorTime = timeStamp;
            due64 = nowTick + queueMaxAhead;
        }
        due = static_cast<int32_t>(due64);
    }
    const uint32_t slot = write & indexMask;
    q.messages[slot] = message;
    q.dueTicks[slot] = due;
    q.timeStamps[slot] = timeStamp;
    q.writeIndex.store((write + 1) & indexMask, std::memory_order_release);
    return true;
}

bool HasPendingEvents(const TimedEventQueue& q) {
    return q.mainIndex.load(std::memory_order_relaxed) !=
           q.writeIndex.load(std::memory_order_acquire);
}

std::optional<uint32_t> NextLookAheadEvent(TimedEventQueue& q, uint32_t nowTickU) {
    const uint32_t i = q.lookAheadIndex;
    if (i == q.writeIndex.load(std::memory_order_acquire)) return std::nullopt;
    const int32_t horizon = static_cast<int32_t>(nowTickU) + lookAheadTicks;
    if (q.dueTicks[i] > horizon) return std::nullopt;
    if (q.dueTicks[i] < horizon) q.dueTicks[i] = horizon;
    q.lookAheadIndex = (i + 1) & indexMask;
    return q.messages[i];
}

// The main reader never passes the look-ahead reader: an event published
// after this tick's look-ahead pass (the MIDI thread may have read the tick
// counter before this tick raised it, giving a due tick of now) waits for the
// next pass, which raises it to two ticks ahead, so no note-on runs without
// its voice having had the two ticks to fade out.
std::optional<TimedEvent> NextDueEvent(TimedEventQueue& q, uint32_t nowTickU) {
    const uint32_t i = q.mainIndex.load(std::memory_order_relaxed);
    if (i == q.lookAheadIndex) return std::nullopt;
    if (q.dueTicks[i] > static_cast<int32_t>(nowTickU)) return std::nullopt;
    const TimedEvent event{q.messages[i], q.timeStamps[i]};
    q.mainIndex.store((i + 1) & indexMask, std::memory_order_release);
    return event;
}

void SetQueueTickPeriod(TimedEventQueue& q, float msPerTick) {
    q.msPerTick.store(msPerTick, std::memory_order_relaxed);
}

}  // namespace zendari
