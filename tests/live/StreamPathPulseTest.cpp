// The output paths on a real PulseAudio server of the test's own (a null
// sink, reached through a private socket): the stream path, whose RtAudio
// stream advances the stream buffer's cursors while the timer thread's fill
// passes keep rendering, and the callback path on the ALSA "default" device
// that alsa-lib hands to the server. MIDI notes posted to an input reach the
// engine, and the recording of what was rendered holds the note in tune.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AudioStartup.h"
#include "ExamplePatches.h"
#include "FileSupport.h"
#include "Instrument.h"
#include "MonitorThread.h"
#include "ProcessSupport.h"
#include "SampleConversion.h"
#include "SndfileSupport.h"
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

// An instrument with a sawtooth patch, its recorder and an audio system
// whose MIDI devices stay closed (the notes come through an inlet).
struct LiveRig {
    Instrument instrument = CreateInstrument(44100, 0, &test::SharedTables());
    std::unique_ptr<DebugTrace> trace = std::make_unique<DebugTrace>();
    std::unique_ptr<WaveRecorder> recorder = std::make_unique<WaveRecorder>();
    std::unique_ptr<AudioSystem> audio;

    LiveRig() {
        SawThroughLowpass(*instrument.data, 0);
        SetTraceEnabled(*trace, true);
        ConnectRecorder(*recorder, instrument.synth->engine);
        audio = std::make_unique<AudioSystem>(*instrument.synth, *trace);
        audio->midi.openDeviceInput = false;
        audio->midi.virtualInput = false;
        audio->midi.openOutput = false;
    }

    // Starts the output path, allowing the server a moment before it
    // accepts streams; true once `running` says the path runs.
    template <typename Running>
    bool Start(Running running) {
        return test::WaitFor(
            [&] {
                StartAudio(*audio);
                if (running()) return true;
                StopAudio(*audio);
                TakeAudioMessages(*audio);
                return false;
            },
            10s);
    }

    // A MIDI input delivers A4 (440 Hz) and the path renders half a second;
    // returns the recorded left channel after its first 50 ms.
    std::vector<float> RecordNote() {
        Synth& synth = *instrument.synth;
        auto monitor = std::make_unique<Monitor>();
        monitor->synth = &synth;
        monitor->recorder = recorder.get();
        monitor->reportedLoad = &audio->reportedLoad;
        StartMonitorThread(*monitor);
        const std::string path = test::TempPath("pulse.wav");
        std::string error;
        EXPECT_TRUE(StartRecording(*recorder, path, synth.engine.sampleRate, error)) << error;
        PostToInlet(audio->midi.deviceInlet, 0x644590, 0);
        // A null sink takes its frames in bursts (its latency follows no
        // client), so the wait allows for a slow start.
        const uint32_t ticks = synth.engine.tickCounter.load();
        const uint32_t halfSecondTicks = uint32_t(synth.engine.sampleRate / 2 / blockFrames);
        EXPECT_TRUE(test::WaitFor(
            [&] { return synth.engine.tickCounter.load() - ticks >= halfSecondTicks; }, 20s))
            << "rendered " << synth.engine.tickCounter.load() - ticks << " ticks";
        const uint32_t renderedTicks = synth.engine.tickCounter.load() - ticks;
        EXPECT_EQ(StopRecording(*recorder), "");
        StopMonitorThread(*monitor);

        const test::SndfileRead wave = test::ReadWithSndfile(path);
        EXPECT_TRUE(wave.opened);
        if (!wave.opened) return {};
        std::filesystem::remove(path);
        // The render call under way when the recording stops has counted its
        // ticks but not yet handed over its frames: one device buffer at most.
        constexpr int64_t oneDeviceBuffer = 1024;
        EXPECT_GE(wave.info.frames + oneDeviceBuffer, int64_t(renderedTicks) * blockFrames)
            << "everything rendered is recorded";
        return wave.Channel(0, std::size_t(wave.info.samplerate / 20));
    }
};

void ExpectA4(const std::vector<float>& left, int rate) {
    ASSERT_GT(test::Rms(left), 0.01) << "the note sounds";
    EXPECT_NEAR(test::ZeroCrossingFrequency(left, rate), 440.0, 440.0 * 0.01);
}

TEST(StreamPathOnPulseAudio, PlaysMidiNotesThroughTheStreamBuffer) {
    PulseServer pulse;
    ASSERT_TRUE(pulse.Ready()) << pulse.Log();
    setenv("PULSE_SERVER", pulse.Address().c_str(), 1);
    LiveRig rig;
    AudioSystem& audio = *rig.audio;
    Synth& synth = *rig.instrument.synth;
    ASSERT_TRUE(rig.Start([&] { return StreamDeviceOpen(audio.stream); })) << pulse.Log();
    for (const AudioMessage& m : TakeAudioMessages(audio))
        ADD_FAILURE() << m.caption << ": " << m.text;
    EXPECT_FALSE(audio.asioActive);
    EXPECT_EQ(synth.engine.running.load(), 1);
    const char* startLines[] = {"InitDSound", "SetupStreamBuffer", "InitTimer", "Engine started",
                                "Init MIDI"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TraceEntryText(*rig.trace, i), startLines[i]);

    ExpectA4(rig.RecordNote(), 44100);
    EXPECT_TRUE(audio.stream.buffer.cursorsValid.load()) << "the device took frames";
    const double latencyMs = MeasuredLatencyMs(audio);
    EXPECT_GT(latencyMs, 0.0);
    EXPECT_LE(latencyMs, 371.6);

    // A rate change keeps the path running: a 10 ms period and a new stream
    // buffer at 48,000 Hz that the device plays and the fill passes fill.
    ChangeSampleRate(audio, 48000);
    EXPECT_EQ(audio.stream.periodMs.load(), 10);
    EXPECT_EQ(synth.engine.sampleRate, 48000);
    const uint32_t afterChange = synth.engine.tickCounter.load();
    EXPECT_TRUE(
        test::WaitFor([&] { return synth.engine.tickCounter.load() - afterChange >= 100; }, 20s));
    StopAudio(audio);
    unsetenv("PULSE_SERVER");
}

// The ALSA "default" device, which alsa-lib's PulseAudio plugin hands to the
// server: the callback path on an RtAudio ALSA stream in the device's own
// sample format.
TEST(CallbackPathOnAlsa, PlaysThroughTheDefaultDevice) {
    PulseServer pulse;
    ASSERT_TRUE(pulse.Ready()) << pulse.Log();
    setenv("PULSE_SERVER", pulse.Address().c_str(), 1);
    const std::vector<std::string> drivers = AlsaDriverNames();
    ASSERT_NE(std::find(drivers.begin(), drivers.end(), "ALSA: default"), drivers.end())
        << "alsa-lib's PulseAudio plugin (libasound2-plugins) is missing";
    LiveRig rig;
    AudioSystem& audio = *rig.audio;
    SetAsioDriverName(audio, "ALSA: default");
    audio.fallBackToStream = false;
    ASSERT_TRUE(rig.Start([&] { return audio.asioActive; })) << pulse.Log();
    EXPECT_NE(AsioSampleBytes(audio.alsa.sampleType), 0) << "a type of the conversion table";
    ExpectA4(rig.RecordNote(), rig.instrument.synth->engine.sampleRate);
    StopAudio(audio);
    unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace zendari
