// zendari-render run as a program: the parameter listing, the texts of
// --describe after --set, and exit status 2 with a one-line message for
// unknown options and malformed values.
#include <gtest/gtest.h>

#include "RunCli.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Launches the renderer as a separate process through RunRender and judges it by exit status and
// captured text. Exact comparisons use standard output alone, which is what RunRender keeps by
// default. The test of bad command lines passes true as well, because the messages it counts go to
// standard error. The tests share no state: each run is a new process whose settings come from its
// own arguments.
TEST(RenderCliTest, ListParamsGivesOneSortedLinePerParameter) {
    const RunResult r = RunRender("--list-params");
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> lines = Lines(r.output);
    const std::vector<std::string> expected = {
        "0\t1\tOSC1 WM\tslider\t128\t64",
        "0\t20\tAMP Volume\tslider\t128\t64",
        "0\t62\tAMP Overdrive\tslider\t64\t64",
        "0\t85\tModulation destination 1\tdestination\t81\t22",
        "0\t151\tOSC1 tracking on/off\tswitch\t1\t1",
        "0\t155\tOSC1 waveform\tselector\t63\t0",
        "0\t254\tWaveGuide feedback source\tinput\t16\t1",
        "0\t65\tModulation source 1\tsource\t20\t5",
        "1\t10\tmax. Voices for Part 1\tselector\t32\t4",
        "2\t12\tReverb Time\tslider\t128\t64",
        "6\t0\tSequencer Tempo\tslider\t255\t194",
        "7\t15\tArpeggio key for step 16\tarpkey\t8\t0",
        "10\t299\tMorph 1-X\taxis\t127\t0",
        "11\t15\tnote time 16\tnotetime\t17\t4",
    };
    // These samples may appear anywhere in the listing and in a different order from here. The
    // first and last ones also have a fixed place, checked below.
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(lines.front(), expected.front());
    EXPECT_EQ(lines.back(), expected.back());

    long previous = -1;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string space, index;
        std::getline(fields, space, '\t');
        std::getline(fields, index, '\t');
        // Joins the two leading numbers into one sortable key, which works while an index stays
        // below 1000: 0/254 gives 254, 1/10 gives 1010 and 10/299 gives 10299. Starting from -1
        // admits key 0, and the strict comparison rejects duplicates as well as wrong order.
        const long key = std::stol(space) * 1000 + std::stol(index);
        EXPECT_GT(key, previous) << line;
        previous = key;
        // Five tabs mean six fields, so a name containing a tab would fail here.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
    }
}

TEST(RenderCliTest, DescribePrintsTheAppliedTexts) {
    struct DescribeCase {
        const char* arguments;
        const char* output;
    };
    // Outputs are compared whole, including padding spaces and one line break per --describe. Some
    // cases set another parameter first because the text depends on it: index 153 reads as a ratio
    // after 152 is set to 1. A value without text still prints an empty line, so the last case
    // expects two.
    const DescribeCase cases[] = {
        {"--describe 0:20:128 --describe 0:20:0 --describe 0:20:64", " -100dB\n +40 dB\n  +0 dB\n"},
        {"--describe 2:12:0 --describe 2:12:128", "endless\n 0.05 s\n"},
        {"--set 0:0:216:1 --describe 0:215:0 --describe 0:215:128", "1/32 ³ \n4/1  . \n"},
        {"--set 0:0:152:1 --describe 0:153:0 --describe 0:154:0", "  1:17\n   1.0588\n"},
        {"--set 0:0:65:1 --set 0:0:85:1 --describe 0:36:63", "+00:00:005/Oct\n"},
        {"--rate 22050 --describe 0:281:0", " 186 ms\n"},
        {"--part 3 --set 3:1:5:40 --set 3:1:6:70 --describe 1:4:2", "3 split\n"},
        {"--describe 0:2:10 --describe 0:151:0", "\n\n"},  // no meaning / no text
    };
    for (const DescribeCase& c : cases) {
        const RunResult r = RunRender(c.arguments);
        EXPECT_EQ(r.status, 0) << c.arguments;
        EXPECT_EQ(r.output, c.output) << c.arguments;
    }
}

TEST(RenderCliTest, BadCommandLinesExitWithStatus2AndOneLine) {
    struct BadCase {
        const char* arguments;
        const char* named;
    };
    // The second column is the text the message has to quote: the offending value, or the option
    // itself when its value is missing, as with --part.
    const BadCase cases[] = {
        {"--bogus", "--bogus"},
        {"--set 0:0:20", "0:0:20"},
        {"--set 0:0:20:x", "0:0:20:x"},
        {"--set 12:0:20:0", "12:0:20:0"},
        {"--describe 0:512:0", "0:512:0"},
        {"--describe 0:20:256", "0:20:256"},
        {"--rate 12345", "12345"},
        {"--part", "--part"},
        {"stray", "stray"},
    };
    for (const BadCase& c : cases) {
        const RunResult r = RunRender(c.arguments, true);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
    }
}

TEST(RenderCliTest, HelpAndVersion) {
    const RunResult help = RunRender("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--list-params"), std::string::npos);
    const RunResult version = RunRender("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the version number open.
    EXPECT_EQ(version.output.rfind("zendari-render ", 0), 0u);
}

}  // namespace
