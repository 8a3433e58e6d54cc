// MIDI clock, start, continue and stop from a real MIDI input device (a port
// on a JACK server of our own, through RtMidi) reach the sequencer's
// transport: the device's inlet, the event queue and the control tick drop
// none of them. The test thread stands in for the audio thread, draining the
// inputs and running control ticks at the pace of real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "ClockSync.h"
#include "JackTestSupport.h"
#include "MidiDevices.h"
#include "control/SequencerRig.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint8_t clockByte = 0xF8, startByte = 0xFA, continueByte = 0xFB, stopByte = 0xFC;
constexpr int serverRate = 48000;
// 120 beats per minute: 24 clocks per half second, 1,000 frames at 48 kHz.
constexpr uint32_t clockFrames = 1000;
constexpr int clocksBeforeStop = 20;
constexpr int clocksAfterContinue = 8;

// What the transport did, as seen tick by tick.
struct TransportLog {
    std::vector<int> startUnits;  // the unit counter whenever running began
    std::vector<int> stopUnits;   // ... and whenever it ended
};

TEST(MidiTransportOnJack, ClockStartContinueAndStopDriveTheSequencer) {
    const std::string serverName = "zendari-clock-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(serverRate)) << server.Log();
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);

    // A start, 20 clocks, a stop, a continue, 8 more clocks and a stop.
    std::vector<test::ScheduledMessage> schedule;
    const auto add = [&](uint32_t frame, uint8_t byte) {
        schedule.push_back({frame, {byte, 0, 0}, 1});
    };
    add(0, startByte);
    for (int k = 1; k <= clocksBeforeStop; ++k) add(k * clockFrames, clockByte);
    add(uint32_t((clocksBeforeStop + 0.5) * clockFrames), stopByte);
    add((clocksBeforeStop + 1) * clockFrames, continueByte);
    for (int k = 1; k <= clocksAfterContinue; ++k)
        add((clocksBeforeStop + 1 + k) * clockFrames, clockByte);
    add(uint32_t((clocksBeforeStop + clocksAfterContinue + 1.5) * clockFrames), stopByte);
    test::MidiPlayer sequencer(server, "zclock", schedule);
    ASSERT_TRUE(sequencer.Ok());

    auto midi = std::make_unique<MidiDevices>();
    midi->virtualInput = false;
    SelectMidiInputName(*midi, "JACK: zclock:out");
    std::string error;
    ASSERT_TRUE(OpenMidiInput(*midi, error)) << error;
    ASSERT_EQ(SelectedMidiInputName(*midi), "JACK: zclock:out");

    test::SequencerRig rig;  // part 0 sequenced, at 44.1 kHz
    rig.SetBpm(60);          // the tempo until the clock has been measured
    ASSERT_FLOAT_EQ(rig.s.sync.measuredSamplesPerUnit.load(), 459.0f);
    SetSyncMode(rig.s, SyncMode::externalPattern);
    sequencer.Arm(jack_frame_time(sequencer.Client()) + serverRate / 10);

    // The audio thread's work: drain the inputs before each 256 frames, then
    // the control ticks of those frames, keeping to real time.
    TransportLog log;
    const double tickSeconds = double(blockFrames) / rig.s.engine.sampleRate;
    constexpr int ticksPerDrain = 8;
    const Clock::time_point begin = Clock::now();
    Clock::time_point doneAt{};
    long ticks = 0;
    bool running = false;
    while (Clock::now() - begin < 20s) {
        if (sequencer.Done() && doneAt == Clock::time_point{}) doneAt = Clock::now();
        if (doneAt != Clock::time_point{} && Clock::now() - doneAt > 300ms) break;
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        if (ticks * tickSeconds > elapsed) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        DrainMidiInputs(*midi, rig.s);
        for (int i = 0; i < ticksPerDrain; ++i, ++ticks) {
            rig.Tick();
            const bool now = SequencerRunning(rig.s);
            if (now && !running) log.startUnits.push_back(rig.Play(0).unitCounter);
            if (!now && running) log.stopUnits.push_back(rig.Play(0).unitCounter);
            running = now;
        }
    }
    ASSERT_TRUE(sequencer.Done()) << "the player did not finish";
    CloseMidiInput(*midi);
    unsetenv("JACK_DEFAULT_SERVER");

    EXPECT_EQ(midi->deviceInlet.dropped.load(), 0u);
    EXPECT_EQ(rig.s.sync.clockCount, clocksBeforeStop + clocksAfterContinue)
        << "every clock since the start reached the clock handling";
    ASSERT_EQ(log.startUnits.size(), 2u) << "the start and the continue";
    ASSERT_EQ(log.stopUnits.size(), 2u) << "the two stops";
    EXPECT_EQ(log.startUnits[0], 0) << "the start plays from the pattern's beginning";
    EXPECT_FALSE(rig.starts.empty()) << "and sounds its first step";
    // The first clock after the start only stores its time, each later one
    // moves the part by 4 units. On a loaded machine two clocks may reach one
    // tick and count once, so one clock's units may be missing.
    const int expectedAtStop = 4 * (clocksBeforeStop - 1);
    EXPECT_LE(log.stopUnits[0], expectedAtStop);
    EXPECT_GE(log.stopUnits[0], expectedAtStop - 4);
    EXPECT_EQ(log.stopUnits[0] % 4, 0);
    EXPECT_EQ(log.startUnits[1], log.stopUnits[0]) << "continue goes on from the stop";
    const int afterContinue = log.stopUnits[1] - log.stopUnits[0];
    EXPECT_LE(afterContinue, 4 * clocksAfterContinue) << "every clock after a continue counts";
    EXPECT_GE(afterContinue, 4 * clocksAfterContinue - 4);
    EXPECT_FALSE(SequencerRunning(rig.s));
    // 120 beats per minute at 44.1 kHz: 229.6875 samples per unit, measured
    // from the clocks' millisecond stamps.
    EXPECT_NEAR(rig.s.sync.measuredSamplesPerUnit.load(), 229.6875, 229.6875 * 0.03);
}

}  // namespace
}  // namespace zendari
