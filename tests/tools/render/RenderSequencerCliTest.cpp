// zendari-render playing patterns and songs written on its command line, on
// the internal tempo and on an external MIDI clock, measured in the WAV file:
// note onsets in samples and the pitch of each step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "RenderedLeft.h"
#include "RunCli.h"

namespace {

constexpr double rate = 44100.0;
// Part 0 hears OSC 1 and plays its sequencer; the steps are sixteenths at
// gate 50 %, so every note is followed by silence.
constexpr const char* sequenced = "--init --set 0:0:255:1 --seq-switch 0:on:1 ";

// Sample positions where the signal rises above the threshold after at least
// 1000 quiet samples.
std::vector<long> Onsets(const std::vector<float>& x, float threshold = 0.015f) {
    std::vector<long> onsets;
    long quiet = 1000;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) <= threshold) {
            ++quiet;
            continue;
        }
        if (quiet >= 1000) onsets.push_back(long(i));
        quiet = 0;
    }
    return onsets;
}

// Frequency from the upward zero crossings of 2,000 samples starting 400
// samples after the onset.
double PitchAfter(const std::vector<float>& x, long onset) {
    int count = 0;
    double first = 0.0, last = 0.0;
    for (long i = onset + 401; i < onset + 2400 && i < long(x.size()); ++i) {
        if (!(x[i - 1] < 0.0f && x[i] >= 0.0f)) continue;
        const double at = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
        if (count++ == 0) first = at;
        last = at;
    }
    return count < 2 ? 0.0 : rate * (count - 1) / (last - first);
}

double KeyHz(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// Spacing of the onsets after the first (the first note meets the start-up
// of the render): each within a tick and a little of `expected`, and on
// average `expected` within `meanTolerance`.
void ExpectSpacing(const std::vector<long>& onsets, double expected, double meanTolerance) {
    ASSERT_GE(onsets.size(), 6u);
    for (std::size_t i = 2; i < onsets.size(); ++i)
        EXPECT_NEAR(double(onsets[i] - onsets[i - 1]), expected, 40.0) << "onset " << i;
    const double mean = double(onsets.back() - onsets[1]) / double(onsets.size() - 2);
    EXPECT_NEAR(mean, expected, meanTolerance);
}

// 120 beats per minute: 44100 x 60 / (120 x 96) = 229 samples per unit in
// whole samples, 24 units per sixteenth: 5,496 samples.
TEST(RenderSequencerCli, SixteenthsAt120BpmAre5496SamplesApart) {
    const std::vector<float> left =
        RenderLeft(std::string(sequenced) + "--tempo 120 --pattern --seconds 2.2");
    const std::vector<long> onsets = Onsets(left);
    EXPECT_EQ(onsets.size(), 18u);
    ExpectSpacing(onsets, 5496.0, 2.0);
    EXPECT_NEAR(PitchAfter(left, onsets[3]), KeyHz(48), KeyHz(48) * 0.01);
}

// MIDI clock at 120 beats per minute: 6 clocks per sixteenth, 125 ms or
// 5,512.5 samples, although the internal tempo is 101 beats per minute. The
// MIDI stop at 1.05 s ends the pattern.
TEST(RenderSequencerCli, AnExternalClockDrivesThePatternUntilItsStop) {
    const std::vector<float> left = RenderLeft(
        std::string(sequenced) + "--sync pattern --clock 120 --clock-stop 1.05 --seconds 1.6");
    const std::vector<long> onsets = Onsets(left);
    ASSERT_EQ(onsets.size(), 9u);  // 0, 125, ..., 1000 ms
    ExpectSpacing(onsets, 5512.5, 3.0);
    EXPECT_LT(onsets.back(), long(1.05 * rate));
}

TEST(RenderSequencerCli, TheArpeggiatorPlaysTheHeldKeysInTurnWhileTheyAreHeld) {
    const std::vector<float> left = RenderLeft(
        std::string(sequenced) +
        "--tempo 120 --set 0:9:0:2 --pattern --note 0.05:1:67:100:1 --note 0.05:1:60:100:1 "
        "--note 0.05:1:64:100:1 --seconds 1.6");
    const std::vector<long> onsets = Onsets(left);
    ASSERT_GE(onsets.size(), 8u);
    const int expected[] = {60, 64, 67, 60, 64, 67, 60};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(PitchAfter(left, onsets[i]), KeyHz(expected[i]), KeyHz(expected[i]) * 0.01)
            << "step " << i;
    ExpectSpacing(onsets, 5496.0, 3.0);
    // The keys go up at 1.05 s: no step starts after that.
    EXPECT_LT(onsets.back(), long(1.06 * rate));
}

TEST(RenderSequencerCli, ASongPlaysItsEntriesAndStopsAtItsEnd) {
    const std::vector<float> left = RenderLeft(
        std::string(sequenced) +
        "--tempo 120 --select 1A1 --length 0:1 --step 0:0:note=60 --select 1A2 --length 0:2 "
        "--step 0:0:note=72 --step 0:1:note=67,chord=0 --song-entry 1A1:2 --song-entry 1A2:1 "
        "--song "
        "--seconds 1.2");
    const std::vector<long> onsets = Onsets(left);
    ASSERT_EQ(onsets.size(), 4u) << "1A1 twice, then 1A2's two steps, then the end";
    const int expected[] = {60, 60, 72, 67};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(PitchAfter(left, onsets[i]), KeyHz(expected[i]), KeyHz(expected[i]) * 0.01)
            << "step " << i;
    for (int i = 2; i < 4; ++i) EXPECT_NEAR(double(onsets[i] - onsets[i - 1]), 5496.0, 40.0);
}

TEST(RenderSequencerCli, MalformedSequencerOptionsAreUsageErrors) {
    const char* cases[] = {"--sync fast",          "--clock 10",          "--clock 120:-1",
                           "--select 5A1",         "--select 1I1",        "--select 1A1:5",
                           "--step 0:64:note=60",  "--step 0:0:volume=3", "--step 0:0:gate=0",
                           "--step 0:0:note=60,",  "--song-entry 1A1",    "--song-entry 1A1:2:12",
                           "--seq-switch 0:off:1", "--length 0:65",       "--tempo 300",
                           "--clock-stop x"};
    for (const char* c : cases) {
        const RunResult r = RunRender(std::string(c) + " -o x.wav", true);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(Lines(r.output).size(), 1u) << c << ": " << r.output;
    }
    // Options that parse but cannot work together.
    for (const char* c : {"--clock 120 -o x.wav", "--sync internal --clock 120 -o x.wav",
                          "--pattern", "--sync song --clock 100"}) {
        const RunResult r = RunRender(c, true);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(Lines(r.output).size(), 1u) << c << ": " << r.output;
    }
}

}  // namespace
