// The stream output path on a real PulseAudio server of the test's own (a
// null sink, reached through a private socket): the RtAudio stream advances
// the stream buffer's cursors, the timer thread's fill passes keep rendering,
// MIDI notes posted to an input reach the engine, and the recording of what
// was rendered holds the note in tune.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AudioStartup.h"
#include "ExamplePatches.h"
#include "FileSupport.h"
#include "Instrument.h"
#include "MonitorThread.h"
#include "ProcessSupport.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using namespace std::chrono_literals;

// pulseaudio with a null sink, listening on a socket in a private folder.
class PulseServer {
public:
    PulseServer() : folder_(test::TempPath("pulse")) {
        std::filesystem::create_directories(folder_);
        socket_ = folder_ + "/native";
        process_ = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                "--use-pid-file=no", "--log-target=stderr", "-L",
                "module-null-sink sink_name=zendari_test", "-L",
                "module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder_, "HOME=" + folder_},
            folder_ + "/out.txt", folder_ + "/err.txt");
    }
    ~PulseServer() {
        process_->Stop();
        std::filesystem::remove_all(folder_);
    }
    bool Ready() {
        return process_->Started() &&
               test::WaitFor([&] { return std::filesystem::exists(socket_); }, 15s);
    }
    std::string Address() const { return "unix:" + socket_; }
    std::string Log() const { return process_->Err(); }

private:
    std::string folder_, socket_;
    std::unique_ptr<test::ChildProcess> process_;
};

TEST(StreamPathOnPulseAudio, PlaysMidiNotesThroughTheStreamBuffer) {
    PulseServer pulse;
    ASSERT_TRUE(pulse.Ready()) << pulse.Log();
    setenv("PULSE_SERVER", pulse.Address().c_str(), 1);

    Instrument instrument = CreateInstrument(44100, 0, &test::SharedTables());
    SawThroughLowpass(*instrument.data, 0);
    Synth& synth = *instrument.synth;
    auto trace = std::make_unique<DebugTrace>();
    SetTraceEnabled(*trace, true);
    auto recorder = std::make_unique<WaveRecorder>();
    ConnectRecorder(*recorder, synth.engine);
    auto audio = std::make_unique<AudioSystem>(synth, *trace);
    audio->midi.openDeviceInput = false;
    audio->midi.virtualInput = false;
    audio->midi.openOutput = false;

    // The server may take a moment before it accepts streams.
    ASSERT_TRUE(test::WaitFor(
        [&] {
            StartAudio(*audio);
            if (StreamDeviceOpen(audio->stream)) return true;
            StopAudio(*audio);
            return false;
        },
        10s))
        << pulse.Log();
    for (const AudioMessage& m : TakeAudioMessages(*audio))
        ADD_FAILURE() << m.caption << ": " << m.text;
    EXPECT_FALSE(audio->asioActive);
    EXPECT_EQ(synth.engine.running.load(), 1);
    const char* startLines[] = {"InitDSound", "SetupStreamBuffer", "InitTimer", "Engine started",
                                "Init MIDI"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TraceEntryText(*trace, i), startLines[i]);

    auto monitor = std::make_unique<Monitor>();
    monitor->synth = &synth;
    monitor->recorder = recorder.get();
    monitor->reportedLoad = &audio->reportedLoad;
    StartMonitorThread(*monitor);
    const std::string path = test::TempPath("pulse.wav");
    std::string error;
    ASSERT_TRUE(StartRecording(*recorder, path, 44100, error)) << error;
    // A MIDI input delivers A4 (440 Hz); the timer thread moves it into the engine.
    PostToInlet(audio->midi.deviceInlet, 0x644590, 0);
    // Half a second of rendering. A null sink takes its frames in bursts (its
    // latency follows no client), so the wait allows for a slow start.
    const uint32_t ticks = synth.engine.tickCounter.load();
    constexpr uint32_t halfSecondTicks = 44100 / 2 / blockFrames;
    EXPECT_TRUE(test::WaitFor(
        [&] { return synth.engine.tickCounter.load() - ticks >= halfSecondTicks; }, 20s))
        << "rendered " << synth.engine.tickCounter.load() - ticks << " ticks";
    EXPECT_EQ(StopRecording(*recorder), "");
    StopMonitorThread(*monitor);
    EXPECT_TRUE(audio->stream.buffer.cursorsValid.load()) << "the device took frames";
    const double latencyMs = MeasuredLatencyMs(*audio);

    // A rate change keeps the path running: a 10 ms period and a new stream
    // buffer at 48,000 Hz that the device plays and the fill passes fill.
    ChangeSampleRate(*audio, 48000);
    EXPECT_EQ(audio->stream.periodMs.load(), 10);
    EXPECT_EQ(synth.engine.sampleRate, 48000);
    const uint32_t afterChange = synth.engine.tickCounter.load();
    EXPECT_TRUE(
        test::WaitFor([&] { return synth.engine.tickCounter.load() - afterChange >= 100; }, 20s));
    StopAudio(*audio);
    unsetenv("PULSE_SERVER");

    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    std::vector<short> frames(std::size_t(info.frames * 2));
    sf_readf_short(f, frames.data(), info.frames);
    sf_close(f);
    std::filesystem::remove(path);
    EXPECT_GE(info.frames, int64_t(halfSecondTicks) * blockFrames)
        << "everything rendered is recorded";
    EXPECT_GT(latencyMs, 0.0);
    EXPECT_LE(latencyMs, 371.6);
    std::vector<float> left;
    for (std::size_t i = 2 * 2205; i < frames.size(); i += 2) left.push_back(frames[i] / 32768.0f);
    ASSERT_GT(test::Rms(left), 0.01) << "the note sounds";
    EXPECT_NEAR(test::ZeroCrossingFrequency(left, 44100), 440.0, 440.0 * 0.01);
}

}  // namespace
}  // namespace zendari
