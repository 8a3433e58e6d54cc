// A scripted live session allocates nothing on the real-time threads: the
// JACK process callback (a real server on the dummy back end, at 48 kHz and
// at 96 kHz where the engine's frames are converted; the messages arriving
// through the JACK MIDI port, which the chosen device is connected to), the
// RtMidi input callback of a device on JACK while the stream path plays, and
// the stream path's timer thread (driven by a simulated cursor device, as no
// sound card is here). The script plays notes, controllers, pitch bend, the
// sustain pedal and program changes while the recorder records and the trace
// is on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "AllocationCounter.h"
#include "AudioStartup.h"
#include "ExamplePatches.h"
#include "Instrument.h"
#include "MonitorThread.h"
#include "TestSupport.h"
#include "live/JackTestSupport.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;

std::atomic<int> scopesEntered{0};

void EnterScope(void*) {
    scopesEntered.fetch_add(1, std::memory_order_relaxed);
    test::SetCountingAllocations(true);
}
void LeaveScope(void*) {
    test::SetCountingAllocations(false);
}
const RealtimeScope scopeOnly{EnterScope, LeaveScope, nullptr};

// Notes, mod wheel, pitch bend, sustain, program changes and all-notes-off
// on channel 1, one message every 5 ms.
std::vector<test::ScheduledMessage> Script(int rate) {
    std::vector<test::ScheduledMessage> s;
    const int keys[] = {60, 64, 67, 72, 48, 55};
    uint32_t frame = 0;
    auto add = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t size = 3) {
        s.push_back({frame, {a, b, c}, size});
        frame += uint32_t(rate / 200);
    };
    for (int step = 0; step < 40; ++step) {
        const uint8_t key = uint8_t(keys[step % 6]);
        add(0x90, key, 100);
        add(0xB0, 1, uint8_t(step * 3 % 128));
        add(0xE0, 0, uint8_t(step * 5 % 128));
        if (step % 8 == 3) add(0xB0, 64, 127);
        if (step % 8 == 6) add(0xB0, 64, 0);
        if (step % 13 == 12) add(0xC0, uint8_t(step), 0, 2);
        add(0x80, key, 64);
    }
    add(0xB0, 123, 0);
    return s;
}

struct Session {
    Instrument instrument = CreateInstrument(48000, 0, &test::SharedTables());
    std::unique_ptr<DebugTrace> trace = std::make_unique<DebugTrace>();
    std::unique_ptr<WaveRecorder> recorder = std::make_unique<WaveRecorder>();
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Monitor> monitor = std::make_unique<Monitor>();
    std::string recording = test::TempPath("session.wav");

    Session() {
        FullChain(*instrument.data, 0);
        Synth& synth = *instrument.synth;
        SetTraceEnabled(*trace, true);
        ConnectTraceToEngine(*trace, synth.engine);
        ConnectRecorder(*recorder, synth.engine);
        audio = std::make_unique<AudioSystem>(synth, *trace);
        audio->scope = RealtimeScope{EnterScope, LeaveScope, nullptr};
        audio->midi.openOutput = false;
        monitor->synth = &synth;
        monitor->recorder = recorder.get();
        monitor->trace = trace.get();
        monitor->traceFolder = std::filesystem::temp_directory_path();
        monitor->reportedLoad = &audio->reportedLoad;
        std::string error;
        EXPECT_TRUE(StartRecording(*recorder, recording, 48000, error)) << error;
    }
    ~Session() {
        StopRecording(*recorder);
        StopMonitorThread(*monitor);
        StopAudio(*audio);
        std::filesystem::remove(recording);
    }
};

// The script played on a JACK server at `rate` from the device that Zendari
// connects into zendari:midi_in.
void PlayScriptOnJack(int rate) {
    const std::string serverName = "zendari-rt-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(rate)) << server.Log();
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
    test::MidiPlayer player(server, "zplayer", Script(rate));
    ASSERT_TRUE(player.Ok());

    Session session;
    AudioSystem& audio = *session.audio;
    SetAsioDriverName(audio, JackDriverName());
    audio.fallBackToStream = false;
    SelectMidiInputName(audio.midi, "JACK: zplayer:out");
    test::ResetCountedAllocations();
    scopesEntered = 0;
    StartAudio(audio);
    for (const AudioMessage& m : TakeAudioMessages(audio))
        ADD_FAILURE() << m.caption << ": " << m.text;
    ASSERT_TRUE(audio.asioActive);
    EXPECT_EQ(RateAdapterConverts(audio.callback.adapter), rate != 48000);
    StartMonitorThread(*session.monitor);
    EXPECT_TRUE(jack_port_connected_to(
        jack_port_by_name(player.Client(), player.PortName().c_str()), "zendari:midi_in"));

    player.Arm(jack_frame_time(player.Client()) + uint32_t(rate / 10));
    ASSERT_TRUE(test::WaitFor([&] { return player.Done(); }, 30s));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(test::CountedAllocations(), 0u);
    EXPECT_GT(scopesEntered.load(), 200)
        << "process callbacks and MIDI messages ran inside the scope";
    EXPECT_GT(session.instrument.synth->engine.tickCounter.load(), 1000u);
    unsetenv("JACK_DEFAULT_SERVER");
}

TEST(LiveSession, TheJackAndMidiCallbacksAllocateNothing) {
    PlayScriptOnJack(48000);
}

// The engine at 48 kHz, its frames converted to the server's rate.
TEST(LiveSession, TheJackCallbackConvertingToTheServerRateAllocatesNothing) {
    PlayScriptOnJack(96000);
}

// A MIDI device on JACK through RtMidi, as when the stream path plays: its
// input callback, fed by a real player, allocates nothing.
TEST(LiveSession, TheRtMidiInputCallbackAllocatesNothing) {
    const std::string serverName = "zendari-rtmidi-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(48000)) << server.Log();
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
    test::MidiPlayer player(server, "zplayer", Script(48000));
    ASSERT_TRUE(player.Ok());
    auto midi = std::make_unique<MidiDevices>();
    midi->virtualInput = false;
    midi->scope = &scopeOnly;
    SelectMidiInputName(*midi, "JACK: zplayer:out");
    std::string error;
    ASSERT_TRUE(OpenMidiInput(*midi, error)) << error;
    test::ResetCountedAllocations();
    scopesEntered = 0;
    player.Arm(jack_frame_time(player.Client()) + 4800);
    ASSERT_TRUE(test::WaitFor([&] { return player.Done(); }, 30s));
    ASSERT_TRUE(test::WaitFor(
        [&] { return midi->deviceInlet.writeIndex.load() == Script(48000).size(); }, 5s))
        << midi->deviceInlet.writeIndex.load() << " messages";
    EXPECT_EQ(test::CountedAllocations(), 0u);
    EXPECT_EQ(scopesEntered.load(), int(Script(48000).size())) << "each message inside the scope";
    CloseMidiInput(*midi);
    unsetenv("JACK_DEFAULT_SERVER");
}

TEST(LiveSession, TheStreamTimerThreadAllocatesNothing) {
    Session session;
    AudioSystem& audio = *session.audio;
    StreamPath& stream = audio.stream;
    stream.fill.bufferExists.store(true);
    test::ResetCountedAllocations();
    scopesEntered = 0;
    ASSERT_TRUE(StartStreamTimer(stream));
    session.instrument.synth->engine.running.store(1);
    StartMonitorThread(*session.monitor);
    // The simulated device takes 256 frames every 5 ms; a MIDI input thread
    // posts the script's messages as they fall due.
    const std::vector<test::ScheduledMessage> script = Script(48000);
    std::size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 300; ++tick) {
        AdvanceCursors(stream.buffer, 1024);
        const uint32_t frame = uint32_t(tick * 240);
        for (; next < script.size() && script[next].frame <= frame; ++next) {
            const test::ScheduledMessage& m = script[next];
            const uint32_t packed =
                m.bytes[0] | uint32_t(m.bytes[1]) << 8 | uint32_t(m.bytes[2]) << 16;
            PostToInlet(audio.midi.deviceInlet, m.size == 2 ? packed & 0xFFFF : packed, frame / 48);
        }
        std::this_thread::sleep_until(start + tick * 5ms);
    }
    StopStreamTimer(stream);
    EXPECT_EQ(test::CountedAllocations(), 0u);
    EXPECT_GT(scopesEntered.load(), 50) << "timer callbacks ran inside the scope";
    EXPECT_GT(session.instrument.synth->engine.tickCounter.load(), 1000u);
}

}  // namespace
}  // namespace zendari
