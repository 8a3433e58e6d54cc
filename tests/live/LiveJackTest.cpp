// zendari-live end to end on a real JACK server (the dummy back end, under a
// private server name): a real MIDI file played into "zendari:midi_in" in
// real time by a small JACK client, Zendari's output recorded from its
// ports, the notes' onsets compared with the file's times and their pitches
// with the notes' frequencies; then the server is stopped while Zendari runs
// (it says so once and keeps running) and started again at another rate
// (Zendari reconnects on its own, follows the rate and plays in tune); the
// file played on a server at 96 kHz, where the engine plays at 48 kHz and
// its frames are converted, in time and in tune, the ports reporting the
// conversion's latency.
#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <thread>

#include "AudioStartup.h"
#include "JackSupport.h"
#include "Instrument.h"
#include "JackTestSupport.h"
#include "MidiFileReader.h"
#include "OfflineRender.h"
#include "ParamOptions.h"
#include "RateAdapter.h"
#include "SndfileSupport.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;

constexpr const char* midiFileName = "nfroidure_MIDIOkFormat0.mid";
constexpr double leadSeconds = 0.1;  // recorded before the first note
constexpr double tailSeconds = 0.5;  // recorded after the file's end
constexpr double onsetToleranceMs = 4.0;
// The file's first notes follow its program changes and wait for their
// loads: at most a monitor pass and the load's stop wait (20 + 10 ms).
constexpr double programLoadWaitMs = 30.0;

// Parts 0..2 listen on channels 1..3 with four voices each and play a
// plucked sawtooth: OSC 1 straight into the amplifier, EG 1 with a short
// decay to sustain 0.
std::vector<ParamSetting> Patch() {
    std::vector<ParamSetting> patch;
    for (int part = 0; part < 3; ++part) {
        patch.push_back({part, 0, 255, 1});    // amplifier input: Osc 1
        patch.push_back({part, 0, 188, 128});  // EG 1 sustain level 0
        patch.push_back({part, 0, 187, 70});   // EG 1 decay 0.209
        patch.push_back({part, 0, 189, 100});  // EG 1 release
        patch.push_back({part, 1, 4, part});   // MIDI channel part + 1
        patch.push_back({part, 1, 10, 4});     // four voices
    }
    return patch;
}

std::vector<std::string> PatchArguments() {
    std::vector<std::string> args;
    for (const ParamSetting& s : Patch()) {
        args.push_back("--set");
        args.push_back(std::to_string(s.part) + ":" + std::to_string(s.space) + ":" +
                       std::to_string(s.index) + ":" + std::to_string(s.position));
    }
    return args;
}

MidiFile LoadMidi() {
    const MidiReadResult read = ReadMidiFile(test::TestDataDir() + "/midi/" + midiFileName);
    EXPECT_TRUE(read.Ok()) << read.error;
    return read.file;
}

// Note-ons grouped by time: each group is one onset with its keys.
std::map<double, std::vector<int>> OnsetGroups(const MidiFile& file) {
    std::map<double, std::vector<int>> groups;
    for (const MidiEvent& e : file.events) {
        const uint32_t status = e.message & 0xF0, velocity = (e.message >> 16) & 0x7F;
        if (status == 0x90 && velocity > 0)
            groups[e.timeMs].push_back(int((e.message >> 8) & 0x7F));
    }
    return groups;
}

std::vector<test::ScheduledMessage> Schedule(const MidiFile& file, int rate) {
    std::vector<test::ScheduledMessage> schedule;
    for (const MidiEvent& e : file.events) {
        test::ScheduledMessage m;
        m.frame = static_cast<uint32_t>(std::lround(e.timeMs * rate / 1000.0));
        m.bytes = {uint8_t(e.message), uint8_t(e.message >> 8), uint8_t(e.message >> 16)};
        const uint32_t status = e.message & 0xF0;
        m.size = status == 0xC0 || status == 0xD0 ? 2 : 3;
        schedule.push_back(m);
    }
    return schedule;
}

// The first sample in [from, to) whose magnitude passes `level`, else x.size().
std::size_t FirstAbove(const std::vector<float>& x, std::size_t from, std::size_t to, float level) {
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        if (std::abs(x[i]) > level) return i;
    return x.size();
}

double PeakIn(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, double(std::abs(x[i])));
    return peak;
}

// Onset near `expected`: the first sample within ±20 ms that rises halfway
// from the level just before the window to the peak that follows.
std::size_t OnsetNear(const std::vector<float>& x, std::size_t expected, int rate) {
    const std::size_t half = std::size_t(rate / 50), guard = std::size_t(rate / 200);
    const std::size_t lo = expected > half ? expected - half : 0;
    const double before = PeakIn(x, lo > guard ? lo - guard : 0, lo);
    const double peak = PeakIn(x, lo, expected + half + 2 * guard);
    return FirstAbove(x, lo, expected + half, float(before + 0.5 * (peak - before)));
}

// Onsets of every group, as sample positions, the first found from silence;
// the second is looked for up to the program loads' wait early, the later
// ones from the second.
std::vector<std::size_t> FindOnsets(const std::vector<float>& x, const std::vector<double>& groupMs,
                                    int rate) {
    std::vector<std::size_t> onsets;
    const std::size_t first = FirstAbove(x, 0, x.size(), 0.01f);
    if (first == x.size()) return onsets;
    onsets.push_back(OnsetNear(x, first, rate));
    const auto frames = [rate](double ms) { return std::size_t(std::lround(ms * rate / 1000.0)); };
    for (std::size_t k = 1; k < groupMs.size(); ++k) {
        const std::size_t from = k == 1 ? 0 : 1;
        double ms = groupMs[k] - groupMs[from];
        if (k == 1) ms -= programLoadWaitMs / 2;
        onsets.push_back(OnsetNear(x, onsets[from] + frames(ms), rate));
    }
    return onsets;
}

using test::HannMagnitude;
using test::KeyHz;

// Each key of the group stands out of its neighbour semitones just after its onset.
void ExpectInTune(const std::vector<float>& x, std::size_t onset, const std::vector<int>& keys,
                  int rate, const std::string& what) {
    const std::size_t start = onset + std::size_t(rate / 100), length = std::size_t(rate * 0.4);
    for (int key : keys) {
        const double at = HannMagnitude(x, start, length, KeyHz(key), rate);
        const double below =
            HannMagnitude(x, start, length, KeyHz(key) / std::pow(2.0, 1.0 / 12), rate);
        const double above =
            HannMagnitude(x, start, length, KeyHz(key) * std::pow(2.0, 1.0 / 12), rate);
        EXPECT_GT(at, 3.0 * std::max(below, above)) << what << ": key " << key;
    }
}

// Compares the onsets with the file's times: each group's onset after the
// second lies within a few ms of its time after the second; the first, which
// waits for the program loads, comes no later than its time and no earlier
// than the loads' wait before it.
void ExpectOnTime(const std::vector<std::size_t>& onsets, std::size_t frames,
                  const std::vector<double>& groupMs, int rate, const std::string& what) {
    ASSERT_EQ(onsets.size(), groupMs.size()) << what << ": no sound";
    const auto ms = [&](std::size_t k, std::size_t from) {
        return double(onsets[k]) * 1000.0 / rate - double(onsets[from]) * 1000.0 / rate;
    };
    for (std::size_t k = 1; k < onsets.size(); ++k)
        ASSERT_LT(onsets[k], frames) << what << ": no onset " << k << " near its time";
    const double firstGap = groupMs[1] - groupMs[0];
    EXPECT_LE(ms(1, 0), firstGap + onsetToleranceMs) << what << ": onset 1";
    EXPECT_GE(ms(1, 0), firstGap - programLoadWaitMs - onsetToleranceMs) << what << ": onset 1";
    for (std::size_t k = 2; k < onsets.size(); ++k)
        EXPECT_NEAR(ms(k, 1), groupMs[k] - groupMs[1], onsetToleranceMs) << what << ": onset " << k;
}

class LiveOnJack : public ::testing::Test {
protected:
    void SetUp() override {
        midi = LoadMidi();
        for (const auto& [ms, keys] : OnsetGroups(midi)) {
            groupMs.push_back(ms);
            groupKeys.push_back(keys);
        }
        ASSERT_GE(groupMs.size(), 3u);
    }

    // Plays the file once into zendari:midi_in and returns what Zendari played.
    std::vector<float> PlayThrough(const test::JackServer& server, std::size_t& missing) {
        const int rate = server.Rate();
        test::MidiPlayer player(server, "zplayer", Schedule(midi, rate));
        const std::size_t frames =
            std::size_t((leadSeconds + midi.endMs / 1000.0 + tailSeconds) * rate);
        test::AudioRecorder recorder(server, "zrecorder", frames);
        EXPECT_TRUE(player.Ok() && recorder.Ok());
        jack_client_t* c = player.Client();
        EXPECT_EQ(jack_connect(c, player.PortName().c_str(), "zendari:midi_in"), 0);
        EXPECT_EQ(jack_connect(c, "zendari:out_1", recorder.PortName(0).c_str()), 0);
        EXPECT_EQ(jack_connect(c, "zendari:out_2", recorder.PortName(1).c_str()), 0);
        const uint32_t start = jack_frame_time(c) + uint32_t(0.3 * rate);
        recorder.Arm(start - uint32_t(leadSeconds * rate));
        player.Arm(start);
        EXPECT_TRUE(test::WaitFor([&] { return recorder.Full(); }, 30s))
            << "recorded " << recorder.Recorded();
        missing = recorder.Missing();
        return recorder.Left();
    }

    void ExpectPlayedTheFile(const std::vector<float>& played, int rate, std::size_t missing,
                             const std::string& what) {
        const std::vector<std::size_t> onsets = FindOnsets(played, groupMs, rate);
        ExpectOnTime(onsets, played.size(), groupMs, rate,
                     what + " (" + std::to_string(missing) + " frames missing)");
        if (HasFailure()) return;
        for (std::size_t k = 0; k < onsets.size(); ++k)
            ExpectInTune(played, onsets[k], groupKeys[k], rate, what);
    }

    MidiFile midi;
    std::vector<double> groupMs;
    std::vector<std::vector<int>> groupKeys;
};

// The same patch and file rendered offline (the file half a second late, so
// that the patch has settled as it has live): the detector reads the file's
// times from it.
TEST_F(LiveOnJack, TheOnsetDetectorReadsTheFileTimesFromAnOfflineRender) {
    Instrument instrument = CreateInstrument(48000, 0, &test::SharedTables());
    ApplyParamSettings(*instrument.data, Patch());
    std::vector<MidiEvent> events = midi.events;
    for (MidiEvent& e : events) e.timeMs += 500.0;
    OfflineRenderOptions options;
    options.sampleRate = 48000;
    options.format = WaveSampleFormat::float32;
    const std::string path = test::TempPath("offline.wav");
    ASSERT_TRUE(RenderOfflineToFile(*instrument.synth, events, options, path).Ok());
    const test::SndfileRead wave = test::ReadWithSndfile(path);
    ASSERT_TRUE(wave.opened);
    ExpectPlayedTheFile(wave.Channel(0), 48000, 0, "offline");
    std::filesystem::remove(path);
}

TEST_F(LiveOnJack, PlaysAMidiFileInTimeAndInTuneAndSurvivesTheServerGoingAway) {
    const std::string serverName = "zendari-test-" + std::to_string(getpid());
    auto server = std::make_unique<test::JackServer>(serverName);
    ASSERT_TRUE(server->Start(48000)) << "jackd did not start: " << server->Log();

    const std::string recording = test::TempPath("live.wav");
    std::vector<std::string> args = {
        ZENDARI_LIVE_BINARY, "--audio", "jack",     "--device", serverName, "--midi-in", "none",
        "--midi-out",        "none",    "--record", recording,  "--init"};
    for (std::string& a : PatchArguments()) args.push_back(std::move(a));
    test::ChildProcess live(args, {}, test::TempPath("live.out"), test::TempPath("live.err"));
    ASSERT_TRUE(live.Started());
    ASSERT_TRUE(
        test::WaitFor([&] { return live.Out().find("recording to") != std::string::npos; }, 20s))
        << live.Out() << live.Err();
    EXPECT_NE(live.Out().find("playing through JACK as zendari (48000 Hz, 128 frames)"),
              std::string::npos)
        << live.Out();

    std::size_t missing = 0;
    const std::vector<float> first = PlayThrough(*server, missing);
    ExpectPlayedTheFile(first, 48000, missing, "first server");

    server->Stop();
    ASSERT_TRUE(
        test::WaitFor([&] { return live.Err().find("has stopped") != std::string::npos; }, 10s))
        << live.Err();
    ASSERT_TRUE(live.Running());

    server = std::make_unique<test::JackServer>(serverName);
    ASSERT_TRUE(server->Start(44100)) << server->Log();
    ASSERT_TRUE(test::WaitFor([&] { return live.Err().find("is back") != std::string::npos; }, 15s))
        << live.Err();
    const std::vector<float> second = PlayThrough(*server, missing);
    ExpectPlayedTheFile(second, 44100, missing, "returned server at 44100 Hz");

    EXPECT_EQ(live.Stop(), 0) << live.Err();
    const std::string err = live.Err();
    EXPECT_EQ(test::CountOf(err, "has stopped"), 1) << err;
    EXPECT_EQ(test::CountOf(err, "is back"), 1) << err;

    const test::SndfileRead wave = test::ReadWithSndfile(recording);
    ASSERT_TRUE(wave.opened) << sf_strerror(nullptr);
    EXPECT_EQ(wave.info.samplerate, 48000);
    EXPECT_GT(wave.info.frames, int64_t(first.size() + second.size()))
        << "both playings are in the recording";
    const test::Bytes bytes = test::LoadBytes(recording);
    EXPECT_EQ(test::U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(test::U32(bytes, 52), bytes.size() - 56);
    std::filesystem::remove(recording);
}

// A server at a rate the engine does not run at: zendari-live plays at
// 48 kHz, says so, and the file comes out in time and in tune at 96 kHz.
TEST_F(LiveOnJack, PlaysAMidiFileInTimeAndInTuneOnAServerAt96kHz) {
    const std::string serverName = "zendari-96k-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(96000)) << "jackd did not start: " << server.Log();
    std::vector<std::string> args = {
        ZENDARI_LIVE_BINARY, "--audio", "jack",       "--device", serverName,
        "--midi-in",         "none",    "--midi-out", "none",     "--init"};
    for (std::string& a : PatchArguments()) args.push_back(std::move(a));
    test::ChildProcess live(args, {}, test::TempPath("live96.out"), test::TempPath("live96.err"));
    ASSERT_TRUE(live.Started());
    ASSERT_TRUE(test::WaitFor(
        [&] { return live.Out().find("playing through JACK") != std::string::npos; }, 20s))
        << live.Out() << live.Err();
    EXPECT_NE(live.Out().find("playing through JACK as zendari (48000 Hz, converted to the "
                              "server's 96000 Hz, 128 frames)"),
              std::string::npos)
        << live.Out();

    std::size_t missing = 0;
    const std::vector<float> played = PlayThrough(server, missing);
    ExpectPlayedTheFile(played, 96000, missing, "server at 96000 Hz");
    EXPECT_EQ(live.Stop(), 0) << live.Err();
}

// The callback path of a synthesizer of its own on the named server.
struct JackPathOnServer {
    explicit JackPathOnServer(const std::string& serverName) {
        setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
        SetAsioDriverName(*audio, JackDriverName());
        audio->fallBackToStream = false;
        started = StartAsio(*audio);
    }
    std::unique_ptr<Synth> synth = test::MakeSynth();
    std::unique_ptr<DebugTrace> trace = std::make_unique<DebugTrace>();
    std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>(*synth, *trace);
    bool started = false;
};

// The ports of the path on a server at 96 kHz report the conversion's
// latency: from the MIDI input to the outputs (capture) and back
// (playback), neither connected to anything with a latency of its own.
TEST(JackOutput, AServerAt96kHzPlaysAt48kHzAndItsPortsReportTheConversionLatency) {
    const std::string serverName = "zendari-lat-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(96000)) << server.Log();
    JackPathOnServer path(serverName);
    ASSERT_TRUE(path.started);
    Synth* synth = path.synth.get();
    AudioSystem* audio = path.audio.get();
    for (const AudioMessage& m : TakeAudioMessages(*audio))
        ADD_FAILURE() << m.caption << ": " << m.text << ": " << m.detail;
    EXPECT_EQ(synth->engine.sampleRate, 48000);
    EXPECT_EQ(JackOutputRate(audio->jack), 96000);
    EXPECT_EQ(JackOutputRateText(audio->jack), "48000 Hz, converted to the server's 96000 Hz");

    RateAdapter reference;
    std::string error;
    ASSERT_TRUE(SetUpRateAdapter(reference, 96000, test::jackTestPeriod, error)) << error;
    const int latency = reference.latencyFrames;
    ASSERT_GT(latency, 0);
    EXPECT_EQ(JackOutputLatencyFrames(audio->jack), latency);
    jack_client_t* probe = server.OpenClient("zprobe");
    ASSERT_NE(probe, nullptr);
    const auto reported = [&](const char* port, jack_latency_callback_mode_t mode) {
        jack_latency_range_t range{};
        jack_port_get_latency_range(jack_port_by_name(probe, port), mode, &range);
        return range;
    };
    EXPECT_TRUE(test::WaitFor(
        [&] {
            return reported("zendari:out_1", JackCaptureLatency).max == jack_nframes_t(latency);
        },
        5s));
    for (const char* port : {"zendari:out_1", "zendari:out_2"}) {
        const jack_latency_range_t range = reported(port, JackCaptureLatency);
        EXPECT_EQ(range.min, jack_nframes_t(latency)) << port;
        EXPECT_EQ(range.max, jack_nframes_t(latency)) << port;
    }
    const jack_latency_range_t back = reported("zendari:midi_in", JackPlaybackLatency);
    EXPECT_EQ(back.min, jack_nframes_t(latency));
    EXPECT_EQ(back.max, jack_nframes_t(latency));
    jack_client_close(probe);
    StopAsio(*audio);
    unsetenv("JACK_DEFAULT_SERVER");
}

// A stalled server still listens on its socket; a killed one leaves the
// socket file with no listener, and the path reports the server lost.
TEST(JackOutput, AKilledServerIsLostAndAStalledOneIsNot) {
    const std::string serverName = "zendari-kill-" + std::to_string(getpid());
    test::JackServer server(serverName);
    ASSERT_TRUE(server.Start(48000)) << server.Log();
    JackPathOnServer path(serverName);
    ASSERT_TRUE(path.started);
    AudioSystem* audio = path.audio.get();
    EXPECT_TRUE(JackServerSocketExists(serverName));
    EXPECT_TRUE(JackServerListens(serverName));

    ASSERT_EQ(kill(server.Pid(), SIGSTOP), 0);
    EXPECT_TRUE(JackServerListens(serverName)) << "a stalled server is still there";
    const auto stallEnd = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < stallEnd) {
        EXPECT_EQ(PollJackOutput(audio->jack).event, JackEvent::none);
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(kill(server.Pid(), SIGCONT), 0);

    ASSERT_EQ(kill(server.Pid(), SIGKILL), 0);
    EXPECT_TRUE(test::WaitFor([&] { return !JackServerListens(serverName); }, 5s));
    JackEvent event = JackEvent::none;
    EXPECT_TRUE(test::WaitFor(
        [&] {
            event = PollJackOutput(audio->jack).event;
            return event != JackEvent::none;
        },
        10s));
    EXPECT_EQ(event, JackEvent::serverLost);
    // A killed server leaves its entry in JACK's registry of servers, which
    // holds eight: a server of the same name that starts and stops cleanly
    // gives it back.
    EXPECT_TRUE(server.Start(48000)) << server.Log();
    server.Stop();
    unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace
}  // namespace zendari
