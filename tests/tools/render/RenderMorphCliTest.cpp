// zendari-render with the 8D morph: Filter 1's cutoff assigned to axis 1 X
// follows the axis position, set at time 0 or moved during the render,
// measured as the brightness of the rendered note; the assignment saved with
// a project and moved when the project is played again; and the morph
// options' usage errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "RenderedLeft.h"
#include "RunCli.h"

namespace {

using zendari::test::Bytes;
using zendari::test::LoadBytes;
using zendari::test::TempPath;
using zendari::test::U32Be;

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

// The magnitude-weighted mean frequency of `n` samples from `fromSeconds`
// (Hann window, every bin of a plain DFT): where the spectrum's energy lies.
double SpectralCentroid(const std::vector<float>& x, double fromSeconds, std::size_t n) {
    const auto from = std::size_t(fromSeconds * rate);
    if (from + n > x.size()) return 0.0;
    double weighted = 0.0, total = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double hann =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            const double phase = 2.0 * std::numbers::pi * double(k * i % n) / double(n);
            re += hann * x[from + i] * std::cos(phase);
            im -= hann * x[from + i] * std::sin(phase);
        }
        const double magnitude = std::hypot(re, im);
        weighted += magnitude * double(k) * rate / double(n);
        total += magnitude;
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// The assignment is part of the program: saved with the project (entry 0 of
// axis 0 in part 1's program record, bytes 416..419, most significant byte
// first: sound parameter 16 with upper 128 and lower 40), and when the
// project is played again, the axis position given moves the cutoff.
TEST(RenderMorphCli, AProjectKeepsItsAssignmentAndTheAxisMovesIt) {
    const std::filesystem::path folder = TempPath("morph-project");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    const std::string data = "--data " + (folder / "data").string() + " ";
    const std::string project = (folder / "morph.zdp").string();
    const RunResult saved =
        RunRender(data +
                      "--init --set 0:0:250:1 --set 0:0:255:9 --set 0:0:298:128 "
                      "--morph-assign 0:0:16:128:40 --save-project " +
                      project,
                  true);
    ASSERT_EQ(saved.status, 0) << saved.output;
    const Bytes file = LoadBytes(project);
    constexpr std::size_t bankHeader = 1024, name = 32, assignments = 416;
    ASSERT_GE(file.size(), bankHeader + name + assignments + 4);
    EXPECT_EQ(U32Be(file, bankHeader + name + assignments), 0xF0108028u)
        << "the saved program holds the assignment";

    const std::string play =
        data + "--project " + project + " --note 0:1:48:100:1.45 --seconds 1.5 ";
    const double dark = SpectralCentroid(RenderLeft(play + "--morph 0:0"), 0.2, 4096);
    const double bright = SpectralCentroid(RenderLeft(play + "--morph 0:1"), 0.2, 4096);
    EXPECT_GT(dark, 0.0);
    EXPECT_GT(bright, 2.0 * dark) << "centroid at position 0: " << dark << " Hz, at 1: " << bright
                                  << " Hz";
    std::filesystem::remove_all(folder);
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
