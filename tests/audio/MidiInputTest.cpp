// What the MIDI inputs let through to the event queue (channel messages,
// clock/start/continue/stop; no system exclusive or other system messages),
// how an input time-stamps its messages, and the inlets that let several
// inputs feed the single-producer queue through the audio thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "MidiDevices.h"
#include "MidiMessage.h"
#include "TestSupport.h"

namespace zendari {
namespace {

struct FilterCase {
    std::vector<uint8_t> bytes;
    std::optional<uint32_t> packed;
};

TEST(MidiMessage, PassesShortMessagesAndTheClockAndDropsTheRest) {
    const FilterCase cases[] = {
        {{0x90, 60, 100}, 0x643C90},
        {{0x8F, 60, 0}, 0x003C8F},
        {{0xB0, 7, 127}, 0x7F07B0},
        {{0xE3, 0x00, 0x40}, 0x4000E3},
        {{0xC2, 5}, 0x05C2},
        {{0xD0, 99}, 0x63D0},
        {{0xF8}, 0xF8},
        {{0xFA}, 0xFA},
        {{0xFB}, 0xFB},
        {{0xFC}, 0xFC},
        {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, std::nullopt},  // system exclusive
        {{0xF2, 0x10, 0x00}, std::nullopt},                    // song position
        {{0xFE}, std::nullopt},                                // active sensing
        {{0xFF}, std::nullopt},                                // reset
        {{0xF1, 0x20}, std::nullopt},                          // time code
        {{0x90, 60}, std::nullopt},                            // short of a byte
        {{0xC0, 5, 6}, std::nullopt},                          // a byte too many
        {{0x90, 0x80, 100}, std::nullopt},                     // data byte with the high bit
        {{0x3C, 100}, std::nullopt},                           // running status without status
        {{}, std::nullopt},
    };
    for (const FilterCase& c : cases) {
        const std::optional<uint32_t> got = PackShortMessage(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(got, c.packed) << "message of " << c.bytes.size() << " bytes starting "
                                 << (c.bytes.empty() ? -1 : int(c.bytes[0]));
    }
}

struct InputRig {
    std::unique_ptr<MidiInlet> inlet = std::make_unique<MidiInlet>();
    MidiClock clock;
    MidiInputTiming timing{inlet.get(), &clock, nullptr, false, 0.0};

    std::vector<uint32_t> TimeStamps() const {
        std::vector<uint32_t> t;
        for (uint32_t i = inlet->readIndex.load(); i != inlet->writeIndex.load(); ++i)
            t.push_back(inlet->timeStamps[i % midiInletEntries]);
        return t;
    }
};

TEST(MidiInput, StampsMessagesWithTheDriverTimeOnTheSharedClock) {
    InputRig rig;
    rig.clock.origin -= std::chrono::seconds(5);  // the inputs opened five seconds ago
    const uint8_t note[] = {0x90, 60, 100};
    HandleMidiInputMessage(rig.timing, 0.0, note, 3);
    // Driver deltas carry the rest, as long as they stay behind the arrival time.
    HandleMidiInputMessage(rig.timing, -0.010, note, 3);  // 10 ms earlier: a driver quirk, kept
    const std::vector<uint32_t> t = rig.TimeStamps();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0], 5000.0, 50.0) << "the first message takes its arrival time";
    EXPECT_EQ(t[0] - t[1], 10u);
    // A driver time far behind the arrival is pulled up to the arrival.
    HandleMidiInputMessage(rig.timing, 0.0, note, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    HandleMidiInputMessage(rig.timing, 0.001, note, 3);
    const std::vector<uint32_t> later = rig.TimeStamps();
    EXPECT_GE(later[3] - later[2], 55u);
}

TEST(MidiInput, IgnoredMessagesNeverReachTheInlet) {
    InputRig rig;
    const uint8_t sysex[] = {0xF0, 0x41, 0xF7};
    const uint8_t sensing[] = {0xFE};
    HandleMidiInputMessage(rig.timing, 0.0, sysex, 3);
    HandleMidiInputMessage(rig.timing, 0.0, sensing, 1);
    EXPECT_TRUE(rig.TimeStamps().empty());
}

TEST(MidiInlet, TheAudioThreadMovesEveryInletIntoTheQueueInOrder) {
    auto synth = test::MakeSynth();
    auto devices = std::make_unique<MidiDevices>();
    PostToInlet(devices->deviceInlet, 0x643C90, 10);
    PostToInlet(devices->virtualInlet, 0x7F07B0, 11);
    PostToInlet(devices->deviceInlet, 0x003C80, 12);
    DrainMidiInputs(*devices, *synth);
    std::vector<uint32_t> queued;
    TimedEventQueue& q = synth->control.queue;
    for (uint32_t i = q.mainIndex.load(); i != q.writeIndex.load(); i = (i + 1) % queueEntries)
        queued.push_back(q.messages[i]);
    EXPECT_EQ(queued, (std::vector<uint32_t>{0x643C90, 0x003C80, 0x7F07B0}));
    DrainMidiInputs(*devices, *synth);
    EXPECT_EQ(q.writeIndex.load(), 3u) << "drained messages are not queued twice";
}

// The inlet takes other messages up to its room for releases and releases
// beyond it; a full queue keeps the rest waiting in the inlet, and the
// releases kept aside reach the queue after everything the inlet held.
TEST(MidiInlet, AFullInletDropsOtherMessagesKeepsReleasesAndAFullQueueKeepsTheRestWaiting) {
    auto synth = test::MakeSynth();
    auto inlet = std::make_unique<MidiInlet>();
    constexpr uint32_t others = midiInletEntries - midiInletReleaseRoom;
    for (uint32_t i = 0; i < others + 5; ++i) PostToInlet(*inlet, 0xF8, i);
    EXPECT_EQ(inlet->dropped.load(), 5u);
    for (uint32_t key = 0; key < midiInletReleaseRoom; ++key)
        EXPECT_TRUE(PostToInlet(*inlet, 0x000080 | (key % 128) << 8 | (key / 128), 0));
    EXPECT_TRUE(PostToInlet(*inlet, 0x007BB3, 0));   // all notes off, kept aside
    EXPECT_FALSE(PostToInlet(*inlet, 0x643C93, 0));  // nothing else while it waits
    EXPECT_EQ(inlet->dropped.load(), 6u);

    TimedEventQueue& q = synth->control.queue;
    constexpr uint32_t queueOthers = queueEntries - 1 - queueReleaseRoom;
    DrainInlet(*inlet, *synth);  // the queue takes its room for other messages
    EXPECT_EQ(q.writeIndex.load(), queueOthers);
    EXPECT_EQ(inlet->writeIndex.load() - inlet->readIndex.load(),
              others - queueOthers + midiInletReleaseRoom);
    std::vector<uint32_t> delivered;
    for (uint32_t tick = 1; tick < 200; ++tick) {
        DrainInlet(*inlet, *synth);
        while (NextLookAheadEvent(q, tick)) {
        }
        while (const auto e = NextDueEvent(q, tick)) delivered.push_back(e->message);
    }
    ASSERT_EQ(delivered.size(), others + midiInletReleaseRoom + 1);
    EXPECT_EQ(delivered[others - 1], 0xF8u);
    EXPECT_EQ(delivered[others], 0x000080u);
    EXPECT_EQ(delivered.back(), 0x007BB3u);
    EXPECT_EQ(DroppedEvents(q), 0u) << "the inlet waits rather than have the queue drop";
}

// A device thread floods an inlet with note-ons and their note-offs while
// the audio thread drains it into the queue and plays the queue: note-ons
// are dropped on the way, yet every key ends released.
TEST(MidiInlet, AFloodFromTheInputThreadLeavesNoKeyHeld) {
    auto synth = test::MakeSynth();
    auto inlet = std::make_unique<MidiInlet>();
    constexpr int rounds = 40;
    std::atomic<bool> done{false};
    std::thread input([&] {
        for (int r = 0; r < rounds; ++r)
            for (const uint32_t status : {0x90u, 0x80u})
                for (uint32_t key = 0; key < 128; ++key)
                    for (uint32_t channel = 0; channel < 16; ++channel)
                        PostToInlet(*inlet, status | channel | key << 8 | 100u << 16, 0);
        done.store(true, std::memory_order_release);
    });
    TimedEventQueue& q = synth->control.queue;
    std::vector<uint8_t> held(16 * 128, 0);
    for (bool finished = false; !finished;) {
        finished = done.load(std::memory_order_acquire) &&
                   inlet->readIndex.load() == inlet->writeIndex.load() &&
                   !KeptReleasesWaiting(inlet->kept) && !HasPendingEvents(q);
        DrainInlet(*inlet, *synth);
        const uint32_t now = synth->engine.tickCounter.fetch_add(1) + 1;
        while (NextLookAheadEvent(q, now)) {
        }
        while (const auto e = NextDueEvent(q, now))
            held[(e->message & 0x0F) * 128 + ((e->message >> 8) & 0x7F)] =
                (e->message & 0xF0) == 0x90;
    }
    input.join();
    EXPECT_EQ(std::count(held.begin(), held.end(), 1), 0) << "keys left held";
    EXPECT_GT(inlet->dropped.load() + DroppedEvents(q), 0u) << "the flood was held whole";
}

}  // namespace
}  // namespace zendari
