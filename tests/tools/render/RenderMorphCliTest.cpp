// zendari-render with the 8D morph: Filter 1's cutoff assigned to axis 1 X
// follows the axis position, set at time 0 or moved during the render,
// measured as the brightness of the rendered note; and the morph options'
// usage errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "RenderedLeft.h"
#include "RunCli.h"

namespace {

using zendari::test::TempPath;

constexpr double rate = 44100.0;
// A sawtooth (OSC 1) through Filter 1 "24dB Lowpass" into the amplifier, the
// fastest morph speed (0.01 s), and the cutoff on axis 0 with the value 128
// (open) at position 1 and 40 at position 0. One note of C3.
constexpr const char* patch =
    "--init --set 0:0:250:1 --set 0:0:255:9 --set 0:0:298:128 --morph-assign 0:0:16:128:40 "
    "--note 0:1:48:100:1.45 --seconds 1.5 ";

// The frequency of the sine that has the window's ratio of first-difference
// power to power (for a sine at f the ratio is 2 sin(pi f / rate)): a
// measure of where the spectrum's energy lies, rising as the lowpass opens.
double Brightness(const std::vector<float>& x, double fromSeconds, double toSeconds) {
    const auto from = std::size_t(fromSeconds * rate), to = std::size_t(toSeconds * rate);
    double power = 0.0, difference = 0.0;
    for (std::size_t i = from + 1; i < to && i < x.size(); ++i) {
        power += double(x[i]) * x[i];
        difference += double(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    }
    if (power <= 0.0) return 0.0;
    const double ratio = std::min(1.0, std::sqrt(difference / power) / 2.0);
    return rate / std::numbers::pi * std::asin(ratio);
}

TEST(RenderMorphCli, TheCutoffFollowsTheMorphAxis) {
    const std::vector<float> closed = RenderLeft(std::string(patch) + "--morph 0:0");
    const std::vector<float> open = RenderLeft(std::string(patch) + "--morph 0:1");
    const std::vector<float> moved =
        RenderLeft(std::string(patch) + "--morph 0:0 --morph-move 0.6:0:1");
    const double dark = Brightness(closed, 0.1, 0.55);
    const double bright = Brightness(open, 0.1, 0.55);
    EXPECT_GT(bright, 2.0 * dark) << "dark " << dark << " Hz, bright " << bright << " Hz";
    // Before the move the note sounds as at position 0; once the glide (a
    // step every 100 ticks) and the refresh (every 20 ms) have followed and
    // the cutoff has settled, as at position 1.
    EXPECT_NEAR(Brightness(moved, 0.1, 0.55), dark, dark * 0.02);
    EXPECT_NEAR(Brightness(moved, 0.9, 1.4), Brightness(open, 0.9, 1.4), bright * 0.02);
    // Half way: the value the entry gives at 0.5 (trunc(0.503 x 128 + 0.5 x 40)
    // = 84) lies between the two.
    const double half = Brightness(RenderLeft(std::string(patch) + "--morph 0:0.5"), 0.1, 0.55);
    EXPECT_GT(half, dark * 1.2);
    EXPECT_LT(half, bright / 1.2);
}

TEST(RenderMorphCli, MalformedMorphOptionsAreUsageErrors) {
    const char* cases[] = {"--morph 8:0.5",
                           "--morph 0:1.5",
                           "--morph 0",
                           "--morph-move x:0:1",
                           "--morph-move 1:-1:0.5",
                           "--morph-move 1:0",
                           "--morph-assign 0:0:2:10:20",  // index 2 has no control
                           "--morph-assign 0:0:16:256:0",
                           "--morph-assign 0:13:0:1:1",
                           "--morph-assign 0:0:16:10"};
    for (const char* c : cases) {
        const RunResult r = RunRender(std::string(c) + " -o x.wav", true);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(Lines(r.output).size(), 1u) << c << ": " << r.output;
    }
    // A ninth parameter on one axis cannot be assigned.
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += "--morph-assign 3:0:" + std::to_string(7 + i) + ":1:2 ";
    const std::string out = TempPath("nine.wav");
    const RunResult r = RunRender(nine + "--seconds 0.1 -o " + out, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("axis 3 already carries eight parameters"), std::string::npos)
        << r.output;
    std::remove(out.c_str());

    const RunResult help = RunRender("--help");
    for (const char* option : {"--morph-assign", "--morph ", "--morph-move"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

}  // namespace
