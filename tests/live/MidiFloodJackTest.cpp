// MIDI floods into zendari-live on a real JACK server (the dummy back end,
// under a private server name), played by a JACK client of the test's own and
// measured on Zendari's recorded output: 2,048 note-offs in one cycle end 40
// held notes; 16 all-notes-off in the cycle of 400 note-ons end them all; and
// a flood the event queue cannot hold drops controllers, never the note-offs
// in its midst, and is told once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "JackTestSupport.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;

constexpr int rate = 48000;
constexpr float silence = 0.001f;  // -60 dB of full scale
constexpr int heldNotes = 40;
constexpr int soundingParts = 4;  // channels 1..4, 16 voices each

// Parts 1..4 play a sawtooth (OSC 1 straight into the amplifier) at full
// sustain with the shortest release, on channels 1..4.
std::vector<std::string> LiveArguments(const std::string& server, const std::string& recording) {
    std::vector<std::string> args = {
        ZENDARI_LIVE_BINARY, "--audio", "jack",   "--device", server,   "--midi-in", "none",
        "--midi-out",        "none",    "--init", "--record", recording};
    for (int part = 0; part < soundingParts; ++part) {
        const std::string p = std::to_string(part);
        for (const std::string& setting : {p + ":0:255:1", p + ":1:4:" + p, p + ":1:10:16"}) {
            args.push_back("--set");
            args.push_back(setting);
        }
    }
    return args;
}

test::ScheduledMessage Message(uint32_t frame, int status, int data1, int data2) {
    return {frame, {uint8_t(status), uint8_t(data1), uint8_t(data2)}, 3};
}

// The held notes, ten on each sounding channel.
void AddHeldNotes(std::vector<test::ScheduledMessage>& schedule, uint32_t frame) {
    for (int n = 0; n < heldNotes; ++n)
        schedule.push_back(Message(frame, 0x90 | (n % soundingParts), 40 + n, 100));
}

// A note-off for every key of every channel, all at one frame.
void AddEveryNoteOff(std::vector<test::ScheduledMessage>& schedule, uint32_t frame) {
    for (int channel = 0; channel < 16; ++channel)
        for (int key = 0; key < 128; ++key)
            schedule.push_back(Message(frame, 0x80 | channel, key, 0));
}

double PeakIn(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, double(std::abs(x[i])));
    return peak;
}

struct Played {
    std::vector<float> left;
    std::string err;  // zendari-live's messages
};

// Starts a server with `period`-frame cycles and zendari-live on it, plays
// `schedule` into zendari:midi_in and records `seconds` of Zendari's output
// from the schedule's start.
Played Play(int period, const std::vector<test::ScheduledMessage>& schedule, double seconds) {
    Played played;
    const std::string serverName = "zendari-flood-" + std::to_string(getpid());
    test::JackServer server(serverName);
    EXPECT_TRUE(server.Start(rate, period)) << "jackd did not start: " << server.Log();
    if (::testing::Test::HasFailure()) return played;
    const std::string recording = test::TempPath("flood.wav");
    test::ChildProcess live(LiveArguments(serverName, recording), {}, test::TempPath("flood.out"),
                            test::TempPath("flood.err"));
    EXPECT_TRUE(
        test::WaitFor([&] { return live.Out().find("recording to") != std::string::npos; }, 20s))
        << live.Out() << live.Err();
    if (::testing::Test::HasFailure()) return played;

    test::MidiPlayer player(server, "zflooder", schedule);
    test::AudioRecorder recorder(server, "zrecorder", std::size_t(seconds * rate));
    EXPECT_TRUE(player.Ok() && recorder.Ok());
    jack_client_t* c = player.Client();
    EXPECT_EQ(jack_connect(c, player.PortName().c_str(), "zendari:midi_in"), 0);
    EXPECT_EQ(jack_connect(c, "zendari:out_1", recorder.PortName(0).c_str()), 0);
    EXPECT_EQ(jack_connect(c, "zendari:out_2", recorder.PortName(1).c_str()), 0);
    // Half a second for the connections and for the patch to settle.
    const uint32_t start = jack_frame_time(c) + uint32_t(rate / 2);
    recorder.Arm(start);
    player.Arm(start);
    EXPECT_TRUE(test::WaitFor([&] { return recorder.Full(); }, 60s))
        << "recorded " << recorder.Recorded();
    EXPECT_TRUE(player.Done());
    // A pass of the monitor after the recording, so that a burst is told.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(live.Stop(), 0) << live.Err();
    played.left = recorder.Left();
    played.err = live.Err();
    std::filesystem::remove(recording);
    return played;
}

// Frames of half a second, one second.
constexpr uint32_t half = rate / 2, second = rate;

TEST(MidiFloodOnJack, TwoThousandNoteOffsInOneCycleSilenceFortyHeldNotes) {
    std::vector<test::ScheduledMessage> schedule;
    AddHeldNotes(schedule, 0);
    AddEveryNoteOff(schedule, half);
    const Played p = Play(test::jackTestPeriod, schedule, 2.0);
    ASSERT_FALSE(p.left.empty());
    EXPECT_GT(PeakIn(p.left, half / 2, half), 0.05) << "the held notes sound";
    EXPECT_LT(PeakIn(p.left, half + second, p.left.size()), silence)
        << "still sounding a second after the note-offs";
    EXPECT_EQ(p.err.find("overflow"), std::string::npos) << p.err;
}

TEST(MidiFloodOnJack, SixteenAllNotesOffInTheCycleOfFourHundredNoteOnsEndThemAll) {
    std::vector<test::ScheduledMessage> schedule;
    for (int n = 0; n < 400; ++n) schedule.push_back(Message(0, 0x90 | (n % 16), n / 16 + 30, 100));
    for (int channel = 0; channel < 16; ++channel)
        schedule.push_back(Message(0, 0xB0 | channel, 123, 0));
    // A held note later shows that the part still plays.
    schedule.push_back(Message(half, 0x90, 69, 100));
    const Played p = Play(test::jackTestPeriod, schedule, 1.5);
    ASSERT_FALSE(p.left.empty());
    // Up to 10 ms before the later note, which the queue's time line may
    // place a few ticks early (it is anchored at the first message).
    EXPECT_LT(PeakIn(p.left, second / 4, half - rate / 100), silence) << "notes left sounding";
    EXPECT_GT(PeakIn(p.left, half + second / 10, p.left.size()), 0.05);
}

// At 32-frame cycles a full JACK MIDI buffer (2,727 messages) every cycle is
// more than the queue takes besides its room for releases: the mod-wheel
// flood is cut, but the 2,048 note-offs sent in the middle of it all arrive.
TEST(MidiFloodOnJack, AFloodTheQueueCannotHoldDropsControllersNeverNoteOffsAndIsTold) {
    constexpr int period = 32, jackMidiMessages = 2727, floodCycles = 40;
    std::vector<test::ScheduledMessage> schedule;
    AddHeldNotes(schedule, 0);
    uint32_t flooded = 0;
    for (int cycle = 0; cycle < floodCycles; ++cycle) {
        const uint32_t frame = half + uint32_t(cycle * period);
        const bool releases = cycle == floodCycles / 2;
        if (releases) AddEveryNoteOff(schedule, frame);
        for (int i = releases ? 2048 : 0; i < jackMidiMessages; ++i, ++flooded)
            schedule.push_back(Message(frame, 0xB0 | (i % soundingParts), 1, i % 128));
    }
    const Played p = Play(period, schedule, 2.0);
    ASSERT_FALSE(p.left.empty());
    EXPECT_GT(PeakIn(p.left, half / 2, half), 0.05) << "the held notes sound";
    EXPECT_LT(PeakIn(p.left, half + second, p.left.size()), silence)
        << "a note-off was lost in the flood";
    ASSERT_EQ(test::CountOf(p.err, "MIDI input overflow"), 1) << p.err;
    const std::size_t at = p.err.find("MIDI input overflow: ");
    const unsigned long dropped = std::stoul(p.err.substr(at + 21));
    EXPECT_GT(dropped, 0u);
    EXPECT_LT(dropped, flooded);
    EXPECT_NE(p.err.find("no note-off, sustain release or channel-mode message was lost"),
              std::string::npos)
        << p.err;
}

}  // namespace
}  // namespace zendari
