// zendari-render with files: projects saved from the command line and played
// again, programs from the bank files of the data folder, file problems, and
// settings in place from the first sample.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "RunCli.h"

namespace {

namespace fs = std::filesystem;
using zendari::test::Bytes;
using zendari::test::LoadBytes;
using zendari::test::TempPath;
using zendari::test::U16;

constexpr std::size_t wavHeaderBytes = 56;  // 16-bit stereo PCM
constexpr std::size_t projectBytes = 1968017;
constexpr std::size_t bankBytes = 168960;  // a project begins with its bank

// A note through Osc 1, filter 1 and the amplifier.
const std::string filtered = "--set 0:0:250:1 --set 0:0:255:9 ";

class RenderProjectCli : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = TempPath(std::string("cli-") + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Path(const std::string& name) const { return (root / name).string(); }
    // The data folder is empty: the runs start from the built-in initial state.
    std::string Data() const { return "--init --data " + Path("data") + " "; }
    RunResult Run(const std::string& arguments) { return RunRender(Data() + arguments, true); }

    fs::path root;
};

struct Stereo {
    std::vector<int> left, right;
};

Stereo Samples(const Bytes& wav) {
    Stereo s;
    for (std::size_t i = wavHeaderBytes; i + 3 < wav.size(); i += 4) {
        s.left.push_back(int16_t(U16(wav, i)));
        s.right.push_back(int16_t(U16(wav, i + 2)));
    }
    return s;
}

double Rms(const std::vector<int>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(to - from));
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(RenderProjectCli, AProjectSavedFromTheCommandLinePlaysTheSameSound) {
    const std::string settings = filtered +
                                 "--set 0:0:16:90 --set 0:1:3:20 --set 0:0:316:1 --set 0:0:286:40 "
                                 "--set 0:0:289:10 --set 0:2:12:30 --set 3:0:20:100 ";
    const std::string play = "--note 0:1:60:100:0.3 --seconds 1 -o ";
    RunResult r = Run(settings + "--save-project " + Path("p.zdp") + " " + play + Path("a.wav"));
    ASSERT_EQ(r.status, 0) << r.output;
    const Bytes project = LoadBytes(Path("p.zdp"));
    EXPECT_EQ(project.size(), projectBytes);

    r = Run("--project " + Path("p.zdp") + " " + play + Path("b.wav"));
    ASSERT_EQ(r.status, 0) << r.output;
    const Bytes a = LoadBytes(Path("a.wav"));
    EXPECT_EQ(a.size(), wavHeaderBytes + 44100 * 4);
    EXPECT_TRUE(a == LoadBytes(Path("b.wav"))) << "the reloaded project sounds different";
    r = Run(filtered + play + Path("c.wav"));
    EXPECT_FALSE(a == LoadBytes(Path("c.wav"))) << "the settings made no difference";

    // Without -o it only saves; saving what was loaded gives the same file.
    r = Run("--project " + Path("p.zdp") + " --save-project " + Path("q.zdp"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(project == LoadBytes(Path("q.zdp")));
    r = Run(settings + "--save-project " + Path("s.zdp"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(project == LoadBytes(Path("s.zdp")));
    EXPECT_FALSE(fs::exists(Path("d.wav")));
}

TEST_F(RenderProjectCli, ProgramsComeFromTheBankFilesOfTheDataFolderInCommandLineOrder) {
    // A project's first 168960 bytes have the layout of a bank file: part 1's
    // program with the cutoff at 90 becomes program 1 of bank 3.
    ASSERT_EQ(Run(filtered + "--set 0:0:16:90 --save-project " + Path("t.zdp")).status, 0);
    const Bytes project = LoadBytes(Path("t.zdp"));
    ASSERT_EQ(project.size(), projectBytes);
    WriteFile(Path("data/Bank/ZDBank003.zdb"), Bytes(project.begin(), project.begin() + bankBytes));

    const std::string play = " --note 0:1:57:100:0.3 --seconds 0.5 -o ";
    ASSERT_EQ(Run(filtered + "--set 0:0:16:90" + play + Path("set.wav")).status, 0);
    RunResult r = Run("--program 0:3:0" + play + Path("program.wav"));
    ASSERT_EQ(r.status, 0) << r.output;
    const Bytes fromProgram = LoadBytes(Path("program.wav"));
    EXPECT_TRUE(LoadBytes(Path("set.wav")) == fromProgram);

    ASSERT_EQ(Run("--set 0:0:16:30 --program 0:3:0" + play + Path("later.wav")).status, 0);
    EXPECT_TRUE(LoadBytes(Path("later.wav")) == fromProgram) << "the program came after --set";
    ASSERT_EQ(Run("--program 0:3:0 --set 0:0:16:30" + play + Path("earlier.wav")).status, 0);
    EXPECT_FALSE(LoadBytes(Path("earlier.wav")) == fromProgram) << "--set came after the program";

    // A bank without a file is created as a fresh bank.
    ASSERT_EQ(Run("--program 4:9:2 --seconds 0.1 -o " + Path("x.wav")).status, 0);
    EXPECT_EQ(LoadBytes(Path("data/Bank/ZDBank009.zdb")).size(), bankBytes);
}

TEST_F(RenderProjectCli, FileProblemsNameTheFileAndExitWithStatusOne) {
    WriteFile(Path("tiny.zdp"), Bytes(10, 4));
    fs::create_directories(root / "data" / "Bank" / "ZDBank004.zdb" / "inside");
    struct Case {
        std::string arguments;
        std::string named;
    };
    const Case cases[] = {
        {"--project " + Path("absent.zdp") + " --seconds 0.1 -o " + Path("o.wav"), "absent.zdp"},
        {"--project " + Path("tiny.zdp") + " --seconds 0.1 -o " + Path("o.wav"), "tiny.zdp"},
        {"--program 0:4:0 --seconds 0.1 -o " + Path("o.wav"), "ZDBank004.zdb"},
        {"--program 0:4:0", "ZDBank004.zdb"},
        {"--save-project " + Path("missing/x.zdp"), "missing/x.zdp"},
        {"--data " + Path("none") + " --program 0:1:0", "none"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments << ": " << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(Path("o.wav"))) << c.arguments;
    }
    EXPECT_TRUE(fs::is_directory(root / "data" / "Bank" / "ZDBank004.zdb" / "inside"));
    for (const char* malformed :
         {"--program 0:129:0", "--program 12:0:0", "--program 0:0:128", "--program 0:1"}) {
        const RunResult r = Run(malformed);
        EXPECT_EQ(r.status, 2) << malformed << ": " << r.output;
    }
    const RunResult help = RunRender("--help");
    for (const char* option : {"--data DIR", "--project FILE.zdp", "--program PART:BANK:PROGRAM",
                               "--save-project FILE.zdp"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

TEST_F(RenderProjectCli, WhatIsSetBeforePlayingSoundsFromTheFirstSample) {
    // A centred voice: left and right are the same from the first frame.
    ASSERT_EQ(Run("--set 0:0:255:1 --note 0:1:69:100:0.5 --seconds 0.3 -o " + Path("c.wav")).status,
              0);
    const Stereo centred = Samples(LoadBytes(Path("c.wav")));
    ASSERT_EQ(centred.left.size(), 13230u);
    for (std::size_t i = 0; i < centred.left.size(); ++i)
        ASSERT_EQ(centred.left[i], centred.right[i]) << "frame " << i;
    EXPECT_GT(Rms(centred.left, 0, 4410), 1000.0) << "the first 0.1 s are not silent";

    // A low cutoff: the note at 0 is as dark as the same note at 0.4 s (each
    // note has the same onset), not brighter while the cutoff would glide.
    ASSERT_EQ(Run(filtered +
                  "--set 0:0:16:96 --note 0:1:57:100:0.3 --note 0.4:1:57:100:0.3 "
                  "--seconds 0.8 -o " +
                  Path("f.wav"))
                  .status,
              0);
    const Stereo dark = Samples(LoadBytes(Path("f.wav")));
    const double first = Rms(dark.left, 0, 4410), second = Rms(dark.left, 17640, 17640 + 4410);
    EXPECT_GT(second, 10.0);
    EXPECT_NEAR(first / second, 1.0, 0.2) << first << " vs " << second;
}

}  // namespace
