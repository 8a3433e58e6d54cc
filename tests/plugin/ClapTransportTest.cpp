// The host's transport drives the sequencer of the CLAP plug-in: the demo
// project's kick drum pattern (part 6, on every beat) plays from the
// host's start on the host's beats at its tempo, start at the next bar line when the host starts in
// mid-bar, and stop when the host stops.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ClapHost.h"
#include "PluginState.h"
#include "TestSupport.h"

namespace zendari::test {
namespace {

constexpr double rate = 48000.0;
constexpr uint32_t maxBlock = 4096;

const ClapModule& Module() {
    return BuildTreeClapModule();
}

// The DPF state stream holding only the instrument: the demo project.
std::vector<uint8_t> DemoState() {
    std::ifstream file(std::string(ZENDARI_BUILD_DATA_DIR) + "/Project/demo.zdp", std::ios::binary);
    PluginState state;
    state.project.assign(std::istreambuf_iterator<char>(file), {});
    const std::string value = EncodePluginState(state);
    std::string stream = std::string("__dpf_state_begin__") + '\0' + "instrument" + '\0' + value +
                         '\0' + "__dpf_state_end__" + '\0' + '\xfe';
    return std::vector<uint8_t>(stream.begin(), stream.end() + 1);
}

// Frames where a note begins: the level over the 12 ms after a frame
// (longer than a bass note's period) is four times that of the 12 ms
// before it, and above the floor; at most one per 50 ms. The onset is then
// the first frame from there that reaches a tenth of the new note's peak.
std::vector<double> Onsets(const std::vector<float>& x) {
    const std::size_t hop = std::size_t(rate / 2000.0), window = std::size_t(0.012 * rate);
    std::vector<double> onsets;
    for (std::size_t i = window; i + 2 * window <= x.size(); i += hop) {
        const double before = Rms(Slice(x, i - window, i)), after = Rms(Slice(x, i, i + window));
        if (after <= 0.003 || after <= 4.0 * before) continue;
        const double peak = Peak(Slice(x, i, i + 2 * window));
        std::size_t at = i - window;
        while (std::abs(x[at]) < 0.1 * peak) ++at;
        if (onsets.empty() || double(at) - onsets.back() > 0.05 * rate) onsets.push_back(double(at));
        i += window;
    }
    return onsets;
}

struct Played {
    Stereo out;
    uint32_t latency = 0;
};

// The demo loaded with only part 6 (the kick drum, on every beat) heard,
// `stoppedSeconds` with the host stopped, then `playSeconds` playing from
// `startBeat` at `bpm`, then stopped again.
Played Play(double bpm, double startBeat, double playSeconds, double stoppedSeconds = 0.2) {
    ClapHost host(Module(), rate, maxBlock);
    EXPECT_TRUE(host.LoadState(DemoState()));
    std::vector<ClapEvent> mutes;
    for (int part = 1; part <= 12; ++part)
        if (part != 6) mutes.push_back(ClapParam(0, host.ParamId("Mute Part " + std::to_string(part)), 1.0));
    ClapTransport t;
    t.bpm = bpm;
    t.beats = startBeat;
    Stereo out = host.Render(RandomBlocks(uint64_t(stoppedSeconds * rate), 31), mutes, &t);
    t.playing = true;
    const Stereo playing = host.Render(RandomBlocks(uint64_t(playSeconds * rate), 32), {}, &t);
    t.playing = false;
    const Stereo after = host.Render(RandomBlocks(uint64_t(1.5 * rate), 33), {}, &t);
    for (const Stereo* s : {&playing, &after}) {
        out.left.insert(out.left.end(), s->left.begin(), s->left.end());
        out.right.insert(out.right.end(), s->right.begin(), s->right.end());
    }
    return {out, host.Latency()};
}

TEST(ClapTransport, ThePatternsPlayOnTheHostsBeatsAtItsTempo) {
    for (double bpm : {120.0, 90.0}) {
        SCOPED_TRACE(bpm);
        const Played p = Play(bpm, 0.0, 2.0);
        const double stopped = 0.2 * rate;
        EXPECT_LT(Rms(Slice(p.out.left, 0, std::size_t(stopped))), 1e-4) << "stopped: silent";
        const double beat = 60.0 / bpm * rate;
        // From 50 ms before the start (the detector looks 12 ms back).
        const double from = stopped - 0.05 * rate;
        const std::vector<double> onsets =
            Onsets(Slice(p.out.left, std::size_t(from), std::size_t(stopped + 2.0 * rate)));
        ASSERT_EQ(onsets.size(), std::size_t(2.0 * bpm / 60.0));
        // The first beat at the start, after the latency and the kick's own
        // attack; every other one beat later, within the engine's tick and
        // the measurement's millisecond.
        const double first = onsets.front() + from - stopped - p.latency;
        EXPECT_GE(first, 0.0);
        EXPECT_LT(first, 0.01 * rate);
        for (std::size_t k = 1; k < onsets.size(); ++k)
            EXPECT_NEAR(onsets[k] - onsets.front(), double(k) * beat, 0.0015 * rate)
                << "beat " << k;
    }
}

TEST(ClapTransport, AStartInMidBarWaitsForTheNextBarLine) {
    // 120 beats per minute, started at beat 1.5 of a 4/4 bar: the pattern
    // begins at the next bar line, 2.5 beats (1.25 s) later.
    const Played p = Play(120.0, 1.5, 2.5);
    const Played atBar = Play(120.0, 0.0, 1.0);
    const std::vector<double> onsets =
        Onsets(Slice(p.out.left, std::size_t(0.2 * rate), std::size_t(2.7 * rate)));
    const std::vector<double> reference =
        Onsets(Slice(atBar.out.left, std::size_t(0.15 * rate), std::size_t(1.2 * rate)));
    ASSERT_FALSE(onsets.empty());
    ASSERT_FALSE(reference.empty());
    // As a start on the bar line, 1.25 s later.
    EXPECT_NEAR(onsets.front(), reference.front() - 0.05 * rate + 1.25 * rate, 0.0015 * rate);
}

TEST(ClapTransport, WhenTheHostStopsTheSequencerStops) {
    const Played p = Play(120.0, 0.0, 1.0);
    // After the stop the notes end; a second later only silence is left.
    const std::size_t stop = std::size_t(1.2 * rate);
    EXPECT_GT(Rms(Slice(p.out.left, stop - std::size_t(0.5 * rate), stop)), 0.005);
    EXPECT_LT(Rms(Slice(p.out.left, stop + std::size_t(1.2 * rate), stop + std::size_t(1.5 * rate))),
              0.1 * Rms(Slice(p.out.left, stop - std::size_t(0.5 * rate), stop)));
    EXPECT_TRUE(Onsets(Slice(p.out.left, stop + std::size_t(0.3 * rate), p.out.left.size())).empty())
        << "no step after the stop";
}

}  // namespace
}  // namespace zendari::test
