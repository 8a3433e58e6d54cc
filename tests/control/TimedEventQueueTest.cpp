// The timed event queue: due ticks from time stamps (first event, spacing,
// far-ahead and late events, a restarted driver clock), the two readers and
// their two-tick gap, arrival order, and the 255-event limit.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "TimedEventQueue.h"

namespace zendari {
namespace {

int32_t LastDue(const TimedEventQueue& q) {
    return q.dueTicks[(q.writeIndex.load() + queueEntries - 1) % queueEntries];
}

TEST(TimedEventQueue, DueTicksFollowTimeStamps) {
    struct Step {
        uint32_t nowTick;
        uint32_t timeStamp;
        int32_t due;
        const char* what;
    };
    // msPerTick = 32000/44100 = 0.7256 ms.
    const Step steps[] = {
        {100, 5000, 101, "first event: anchor at now + 1"},
        {100, 5005, 107, "5 ms later: 101 + trunc(5 / 0.7256) = 107"},
        {100, 5011, 116, "11 ms after the anchor: 101 + 15"},
        {100, 5030, 116, "40 ticks ahead clamps to now + 16 and re-anchors there"},
        {100, 5031, 116, "1 ms after the new anchor: 116 + 1 = 117 >= now + 16 clamps again"},
        {300, 5032, 300, "late event: re-anchored at the current tick"},
        {300, 5033, 301, "1 ms later: 300 + 1"},
        {300, 10, 316, "time stamp older than the anchor (restarted clock) clamps"},
    };
    TimedEventQueue q;
    for (const Step& s : steps) {
        ASSERT_TRUE(PushEvent(q, s.nowTick, 0x403C90, s.timeStamp));
        EXPECT_EQ(LastDue(q), s.due) << s.what;
    }
}

TEST(TimedEventQueue, FirstEventIsExecutedInTheThirdTickAfterItWasPushed) {
    TimedEventQueue q;
    ASSERT_TRUE(PushEvent(q, 10, 0x7F3C90, 0));
    std::vector<uint32_t> lookAheadTicks, mainTicks;
    for (uint32_t tick = 11; tick <= 16; ++tick) {
        while (NextLookAheadEvent(q, tick)) lookAheadTicks.push_back(tick);
        while (NextDueEvent(q, tick)) mainTicks.push_back(tick);
    }
    EXPECT_EQ(lookAheadTicks, std::vector<uint32_t>{11});
    EXPECT_EQ(mainTicks, std::vector<uint32_t>{13});
}

TEST(TimedEventQueue, EventDueNowRunsTwoTicksAfterTheLookAheadSawIt) {
    TimedEventQueue q;
    q.anchorTick = 50;  // an established anchor
    q.anchorTime = 0;
    ASSERT_TRUE(PushEvent(q, 60, 0x7F3C90, 1));  // computed due 51 <= now: due now
    EXPECT_EQ(LastDue(q), 60);
    EXPECT_TRUE(NextLookAheadEvent(q, 61).has_value());
    EXPECT_FALSE(NextDueEvent(q, 61).has_value());
    EXPECT_FALSE(NextDueEvent(q, 62).has_value());
    EXPECT_TRUE(NextDueEvent(q, 63).has_value());
}

// The MIDI thread read the tick counter (60) just before tick 61 began, so
// its late event is due at 60, but it is published only after tick 61's
// look-ahead pass. The main reader of that tick must not run it: it waits
// until the look-ahead has seen it (tick 62) and then two ticks more.
TEST(TimedEventQueue, AnEventPublishedAfterTheLookAheadPassWaitsForTheNextPass) {
    TimedEventQueue q;
    q.anchorTick = 50;
    q.anchorTime = 0;
    EXPECT_FALSE(NextLookAheadEvent(q, 61).has_value());
    ASSERT_TRUE(PushEvent(q, 60, 0x7F3C90, 1));  // late: due now = 60
    EXPECT_FALSE(NextDueEvent(q, 61).has_value()) << "ran without the look-ahead";
    EXPECT_TRUE(NextLookAheadEvent(q, 62).has_value());
    EXPECT_FALSE(NextDueEvent(q, 62).has_value());
    EXPECT_FALSE(NextDueEvent(q, 63).has_value());
    EXPECT_TRUE(NextDueEvent(q, 64).has_value());
}

// The tick counter is unsigned and wraps; due ticks are kept in 32 bits. An
// event pushed just before the counter passes 2^31 or 2^32 must keep its
// timing: the first event runs 3 ticks after the push, a far-ahead one 16
// ticks after it (seen by the look-ahead two ticks before).
TEST(TimedEventQueue, TimingHoldsWhereTheTickCounterCrosses2To31And2To32) {
    struct Case {
        uint32_t base;
        bool anchored;       // an anchor at the base tick, else the first event
        uint32_t timeStamp;  // ms after the anchor time
        uint32_t lookAheadAfter, mainAfter;
    };
    const Case cases[] = {
        {1000, false, 0, 1, 3},        {1000, true, 40, 14, 16},
        {0x7FFFFFF8u, false, 0, 1, 3}, {0x7FFFFFF8u, true, 40, 14, 16},
        {0x7FFFFFFEu, false, 0, 1, 3}, {0x7FFFFFFEu, true, 40, 14, 16},
        {0xFFFFFFF8u, false, 0, 1, 3}, {0xFFFFFFF8u, true, 40, 14, 16},
    };
    for (const Case& c : cases) {
        TimedEventQueue q;
        if (c.anchored) {
            q.anchorTick = static_cast<int32_t>(c.base);
            q.anchorTime = 0;
        }
        ASSERT_TRUE(PushEvent(q, c.base, 0x7F3C90, c.timeStamp));
        std::vector<uint32_t> lookAhead, main;
        for (uint32_t after = 1; after <= 40; ++after) {
            const uint32_t tick = c.base + after;
            while (NextLookAheadEvent(q, tick)) lookAhead.push_back(after);
            while (NextDueEvent(q, tick)) main.push_back(after);
        }
        EXPECT_EQ(lookAhead, std::vector<uint32_t>{c.lookAheadAfter})
            << "base " << c.base << (c.anchored ? " anchored" : " first event");
        EXPECT_EQ(main, std::vector<uint32_t>{c.mainAfter})
            << "base " << c.base << (c.anchored ? " anchored" : " first event");
    }
}

TEST(TimedEventQueue, ReadersKeepArrivalOrderAndStopAtTheFirstEventNotDue) {
    TimedEventQueue q;
    PushEvent(q, 0, 1, 0);   // due 1
    PushEvent(q, 0, 2, 10);  // due 1 + 13 = 14
    PushEvent(q, 0, 3, 2);   // due 1 + 2 = 3, but behind the event due 14
    std::vector<uint32_t> seen;
    for (uint32_t tick = 1; tick <= 20; ++tick) {
        while (NextLookAheadEvent(q, tick)) {
        }
        while (const auto e = NextDueEvent(q, tick)) seen.push_back(e->message);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(TimedEventQueue, A256thPendingEventIsDroppedAndThePendingOnesStay) {
    TimedEventQueue q;
    for (uint32_t i = 0; i < 255; ++i) ASSERT_TRUE(PushEvent(q, 0, i, 0)) << i;
    EXPECT_FALSE(PushEvent(q, 0, 999, 0));
    EXPECT_TRUE(HasPendingEvents(q));
    std::vector<uint32_t> seen;
    while (NextLookAheadEvent(q, 10)) {
    }
    while (const auto e = NextDueEvent(q, 20)) seen.push_back(e->message);
    ASSERT_EQ(seen.size(), 255u);
    for (uint32_t i = 0; i < 255; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_FALSE(HasPendingEvents(q));
    EXPECT_TRUE(PushEvent(q, 20, 1000, 0));  // room again
}

}  // namespace
}  // namespace zendari

namespace zendari {
namespace {

// A MIDI thread pushes while the audio thread reads: every event arrives
// once, complete and in order (run under ThreadSanitizer in its preset).
TEST(TimedEventQueue, ProducerAndConsumerThreadsHandOverEveryEventInOrder) {
    TimedEventQueue q;
    constexpr uint32_t count = 20000;
    std::atomic<uint32_t> tick{1};
    std::thread producer([&] {
        for (uint32_t i = 0; i < count;) {
            if (PushEvent(q, tick.load(std::memory_order_relaxed), i, i / 8))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    std::vector<uint32_t> seen;
    seen.reserve(count);
    while (seen.size() < count) {
        const uint32_t now = tick.fetch_add(1, std::memory_order_relaxed) + 1;
        while (NextLookAheadEvent(q, now)) {
        }
        while (const auto e = NextDueEvent(q, now)) seen.push_back(e->message);
    }
    producer.join();
    for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], i);
}

}  // namespace
}  // namespace zendari
