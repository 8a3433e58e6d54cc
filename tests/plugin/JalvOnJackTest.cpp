// The LV2 plug-in played by jalv (a real LV2 host on JACK) on a JACK server
// of the test's own (the dummy back end): a JACK MIDI client of the test
// plays a note twice into jalv's MIDI input, a recorder client takes
// jalv's outputs, and the recording is measured: both in tune, each at its
// frame after the reported latency (which JACK's ports carry), the interval
// between them kept to the engine's 32-frame tick.
#include <gtest/gtest.h>

#include <cstdio>

#include "JackTestSupport.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"

namespace zendari::test {
namespace {

// jalv reads commands from its standard input and ends at its end, so the
// test keeps a pipe to it open while it plays.
class Jalv {
public:
    Jalv(const std::string& server, const std::string& clientName)
        : out_(TempPath("jalv-" + server + ".out")),
          err_(TempPath("jalv-" + server + ".err")),
          process_({"jalv", "-x", "-n", clientName, "https://zendari.org/plugins/zendari"},
                   {"JACK_DEFAULT_SERVER=" + server, "JACK_NO_AUDIO_RESERVATION=1"}, out_, err_,
                   ChildProcess::Input::heldPipe) {}
    ~Jalv() {
        process_.Stop(std::chrono::milliseconds(5000));
        std::remove(out_.c_str());
        std::remove(err_.c_str());
    }
    Jalv(const Jalv&) = delete;
    Jalv& operator=(const Jalv&) = delete;
    bool Started() const { return process_.Started(); }
    std::string Log() const { return process_.Out() + process_.Err(); }

private:
    std::string out_;
    std::string err_;
    ChildProcess process_;
};

// The first frame from `from` on that rises well above what sounded just
// before (the first note's tail is still there when the second begins).
std::size_t OnsetAfter(const std::vector<float>& x, std::size_t from) {
    double before = 0.0;
    for (std::size_t i = from > 2000 ? from - 2000 : 0; i < from; ++i)
        before = std::max(before, double(std::abs(x[i])));
    const double threshold = std::max(1e-3, 8.0 * before);
    for (std::size_t i = from; i < x.size(); ++i)
        if (std::abs(x[i]) > threshold) return i;
    return x.size();
}

TEST(JalvOnJack, PlaysANoteTwiceInTuneAndInTime) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "jalv, built without the sanitizer, cannot load a plug-in built with one";
#endif
    constexpr int rate = 48000;
    UseNoUserDataFolder();  // jalv inherits it
    JackServer server("zendari-jalv-test");
    ASSERT_TRUE(server.Start(rate)) << server.Log();
    Jalv jalv(server.Name(), "zjalv");
    ASSERT_TRUE(jalv.Started());
    jack_client_t* probe = server.OpenClient("zprobe");
    ASSERT_NE(probe, nullptr);
    // The plug-in instantiated and its ports registered.
    ASSERT_TRUE(WaitFor([&] { return jack_port_by_name(probe, "zjalv:lv2_events_in") != nullptr; },
                        std::chrono::milliseconds(20000)))
        << "jalv's ports did not appear: " << jalv.Log();

    // The same note twice, the second 2 s later and off the engine's
    // 32-frame ticks by 13 frames (the first note's tail has gone by then).
    const uint32_t second = 2 * rate + 77;
    MidiPlayer player(server, "zplayer",
                      {{0, {0x90, 69, 100}}, {12000, {0x80, 69, 0}},
                       {second, {0x90, 69, 100}}, {second + 12000, {0x80, 69, 0}}});
    AudioRecorder recorder(server, "zrecorder", std::size_t(rate * 2.5));
    ASSERT_TRUE(player.Ok());
    ASSERT_TRUE(recorder.Ok());
    ASSERT_EQ(jack_connect(probe, player.PortName().c_str(), "zjalv:lv2_events_in"), 0);
    ASSERT_EQ(jack_connect(probe, "zjalv:lv2_audio_out_1", recorder.PortName(0).c_str()), 0);
    ASSERT_EQ(jack_connect(probe, "zjalv:lv2_audio_out_2", recorder.PortName(1).c_str()), 0);
    // The latency the plug-in reports reaches JACK as its ports' latency.
    jack_latency_range_t range{};
    jack_port_get_latency_range(jack_port_by_name(probe, "zjalv:lv2_audio_out_1"),
                                JackPlaybackLatency, &range);
    const uint32_t start = jack_frame_time(probe) + 8192;
    recorder.Arm(start);
    player.Arm(start);
    ASSERT_TRUE(WaitFor([&] { return recorder.Full(); }, std::chrono::milliseconds(20000)));
    jack_client_close(probe);

    const std::vector<float> left = recorder.Left();
    EXPECT_EQ(recorder.Missing(), 0u);
    const std::size_t first = OnsetAfter(left, 0), next = OnsetAfter(left, second);
    // Each note after the plug-in's latency (64 frames) and its attack.
    EXPECT_GE(first, 64u);
    EXPECT_LT(first, std::size_t(0.01 * rate));
    EXPECT_NEAR(double(next - first), double(second), 32.0 + 2.0) << "the interval kept";
    EXPECT_NEAR(PitchHz(Slice(left, rate / 20, rate / 4), rate, 300, 700), 440.0, 1.0);
    EXPECT_NEAR(PitchHz(Slice(left, second + rate / 20, second + rate / 4), rate, 300, 700),
                440.0, 1.0);
    EXPECT_EQ(range.min, 64u) << "jalv hands the plug-in's latency to JACK";
}

}  // namespace
}  // namespace zendari::test
