// The timed event queue: due ticks from time stamps (first event, spacing,
// far-ahead and late events, a restarted driver clock), the two readers and
// their two-tick gap, arrival order, and a full queue: other messages
// dropped and counted, releases kept aside and run in order.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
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

constexpr uint32_t NoteOn(int channel, int key) {
    return 0x90u | uint32_t(channel) | uint32_t(key) << 8 | 100u << 16;
}
constexpr uint32_t NoteOff(int channel, int key, int velocity = 0) {
    return 0x80u | uint32_t(channel) | uint32_t(key) << 8 | uint32_t(velocity) << 16;
}
constexpr uint32_t Controller(int channel, int number, int value) {
    return 0xB0u | uint32_t(channel) | uint32_t(number) << 8 | uint32_t(value) << 16;
}

// Runs both readers tick by tick from `from` until nothing is pending.
std::vector<uint32_t> DrainAll(TimedEventQueue& q, uint32_t from) {
    std::vector<uint32_t> seen;
    for (uint32_t tick = from; HasPendingEvents(q) && tick < from + 1000; ++tick) {
        while (NextLookAheadEvent(q, tick)) {
        }
        while (const auto e = NextDueEvent(q, tick)) seen.push_back(e->message);
    }
    return seen;
}

TEST(IsReleaseMessage, NoteOffsSustainReleasesAndChannelModeMessages) {
    const struct {
        uint32_t message;
        bool release;
    } cases[] = {
        {NoteOff(0, 60, 64), true},
        {0x003C95, true},  // note-on of velocity 0
        {NoteOn(0, 60), false},
        {Controller(3, 64, 0), true},
        {Controller(3, 64, 63), true},
        {Controller(3, 64, 64), false},
        {Controller(3, 120, 0), true},
        {Controller(3, 123, 0), true},
        {Controller(3, 127, 0), true},
        {Controller(3, 119, 0), false},
        {Controller(3, 1, 0), false},
        {0x0040E0, false},  // pitch bend
        {0x0005C0, false},
        {0xF8, false},
        {0xFC, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReleaseMessage(c.message), c.release) << std::hex << c.message;
}

// Other messages fill the queue up to its release room; releases fill the
// rest and are then kept aside, and while they wait nothing else is taken.
// Everything taken arrives in order, the kept releases last; the dropped are
// counted.
TEST(TimedEventQueue, AFullQueueDropsOtherMessagesAndNeverAReleaseAndKeepsTheOrder) {
    auto q = std::make_unique<TimedEventQueue>();
    constexpr uint32_t others = queueEntries - 1 - queueReleaseRoom;
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < others; ++i) {
        ASSERT_TRUE(PushEvent(*q, 0, Controller(0, 1, int(i % 128)), 0)) << i;
        expected.push_back(Controller(0, 1, int(i % 128)));
    }
    EXPECT_FALSE(QueueHasRoomFor(*q, NoteOn(0, 60)));
    EXPECT_FALSE(PushEvent(*q, 0, NoteOn(0, 60), 0)) << "a note-on beyond the room";
    EXPECT_TRUE(QueueHasRoomFor(*q, NoteOff(0, 60)));
    for (int i = 0; i < queueReleaseRoom; ++i) {
        ASSERT_TRUE(PushEvent(*q, 0, NoteOff(1 + i / 128, i % 128), 0)) << i;
        expected.push_back(NoteOff(1 + i / 128, i % 128));
    }
    EXPECT_FALSE(QueueHasRoomFor(*q, NoteOff(0, 61)));
    // Kept aside: a note-off (given twice), a sustain release, all notes off.
    EXPECT_TRUE(PushEvent(*q, 0, NoteOff(0, 61, 30), 0));
    EXPECT_FALSE(PushEvent(*q, 0, NoteOn(0, 62), 0)) << "nothing else while releases wait";
    EXPECT_TRUE(PushEvent(*q, 0, Controller(0, 123, 0), 0));
    EXPECT_TRUE(PushEvent(*q, 0, 0x003D90, 0));  // note-on of velocity 0
    EXPECT_TRUE(PushEvent(*q, 0, Controller(0, 64, 10), 0));
    EXPECT_TRUE(PushEvent(*q, 0, NoteOff(0, 61, 30), 0));
    EXPECT_EQ(DroppedEvents(*q), 2u);
    expected.insert(expected.end(),
                    {NoteOff(0, 61, 30), Controller(0, 64, 10), Controller(0, 123, 0)});

    EXPECT_EQ(DrainAll(*q, 1), expected);
    EXPECT_FALSE(HasPendingEvents(*q));
    EXPECT_TRUE(QueueHasRoomFor(*q, NoteOn(0, 60))) << "room again";
    EXPECT_TRUE(PushEvent(*q, 2000, NoteOn(0, 60), 0));
    EXPECT_EQ(DrainAll(*q, 2001), std::vector<uint32_t>{NoteOn(0, 60)});
}

// Kept releases pass the look-ahead once every queued event has, and run two
// ticks later, after the queued events.
TEST(TimedEventQueue, KeptReleasesRunTwoTicksAfterTheLookAheadSawThemAfterTheQueue) {
    auto q = std::make_unique<TimedEventQueue>();
    for (uint32_t i = 0; i < queueEntries - 1; ++i) PushEvent(*q, 0, NoteOff(i % 16, 5), 0);
    PushEvent(*q, 0, NoteOff(2, 7), 0);                          // kept aside
    std::vector<std::pair<uint32_t, uint32_t>> lookAhead, main;  // (tick, message)
    for (uint32_t tick = 1; tick <= 8; ++tick) {
        while (const auto m = NextLookAheadEvent(*q, tick))
            if (*m == NoteOff(2, 7)) lookAhead.emplace_back(tick, *m);
        while (const auto e = NextDueEvent(*q, tick))
            if (e->message == NoteOff(2, 7) || main.empty()) main.emplace_back(tick, e->message);
    }
    ASSERT_EQ(lookAhead.size(), 1u);
    EXPECT_EQ(lookAhead[0].first, 1u) << "all queued events are due, so at once";
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].first, 3u) << "the queued events";
    EXPECT_EQ(main[1], std::make_pair(3u, NoteOff(2, 7)));
    EXPECT_FALSE(HasPendingEvents(*q));
}

}  // namespace
}  // namespace zendari

namespace zendari {
namespace {

// A MIDI thread pushes while the audio thread reads: every event arrives
// once, complete and in order (run under ThreadSanitizer in its preset). The
// producer waits while the queue has no room, as the offline render does.
TEST(TimedEventQueue, ProducerAndConsumerThreadsHandOverEveryEventInOrder) {
    TimedEventQueue q;
    constexpr uint32_t count = 20000;
    std::atomic<uint32_t> tick{1};
    std::thread producer([&] {
        for (uint32_t i = 0; i < count;) {
            if (QueueHasRoomFor(q, i) &&
                PushEvent(q, tick.load(std::memory_order_relaxed), i, i / 8))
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

// A producer that never waits floods note-ons and their note-offs faster than
// the reader takes them: note-ons are dropped, but every key ends released
// and no note-off overtakes the note-on it ends.
TEST(TimedEventQueue, AFloodFromAnotherThreadLeavesNoKeyHeld) {
    auto q = std::make_unique<TimedEventQueue>();
    constexpr int rounds = 40;
    std::atomic<uint32_t> tick{1};
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int r = 0; r < rounds; ++r) {
            for (int key = 0; key < 128; ++key)
                for (int channel = 0; channel < 16; ++channel)
                    PushEvent(*q, tick.load(std::memory_order_relaxed), NoteOn(channel, key), 0);
            for (int key = 0; key < 128; ++key)
                for (int channel = 0; channel < 16; ++channel)
                    PushEvent(*q, tick.load(std::memory_order_relaxed), NoteOff(channel, key), 0);
        }
        done.store(true, std::memory_order_release);
    });
    std::array<std::array<bool, 128>, 16> held{};
    int noteOns = 0;
    bool finished = false;
    while (!finished) {
        finished = done.load(std::memory_order_acquire) && !HasPendingEvents(*q);
        const uint32_t now = tick.fetch_add(1, std::memory_order_relaxed) + 1;
        while (NextLookAheadEvent(*q, now)) {
        }
        while (const auto e = NextDueEvent(*q, now)) {
            const uint32_t m = e->message;
            held[m & 0x0F][(m >> 8) & 0x7F] = (m & 0xF0) == 0x90;
            if ((m & 0xF0) == 0x90) ++noteOns;
        }
    }
    producer.join();
    for (int channel = 0; channel < 16; ++channel)
        for (int key = 0; key < 128; ++key)
            EXPECT_FALSE(held[channel][key]) << "channel " << channel << " key " << key;
    EXPECT_EQ(uint32_t(noteOns) + DroppedEvents(*q), uint32_t(rounds * 2048));
}

}  // namespace
}  // namespace zendari
