// The install tree, as a user or a package gets it: `cmake --install` into a
// fresh prefix (the CTest fixture InstallTree.Install), then the files are
// checked and the installed programs run from another folder with a clean
// environment, so nothing of the build or source tree can help them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandSupport.h"
#include "FileSupport.h"
#include "SndfileSupport.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path prefix = ZENDARI_INSTALL_PREFIX;
const std::string version = ZENDARI_PROJECT_VERSION;
constexpr const char* programs[] = {"zendari", "zendari-render", "zendari-live"};
constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
const std::string metainfo = "share/metainfo/org.zendari.Zendari.metainfo.xml";
const std::string desktopEntry = "share/applications/zendari.desktop";

using RunResult = zendari::test::CommandResult;

// Standard error joins the output, so a failure shows what the command said.
RunResult RunShell(const std::string& command) {
    return zendari::test::RunCommand(command + " 2>&1");
}

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

// Each test gets a home folder of its own, which is also the folder the
// installed programs run in.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = zendari::test::TempPath("home-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    void TearDown() override { fs::remove_all(home_); }

    // Runs an installed program by name, found through PATH, in the home
    // folder with nothing of the caller's environment but HOME and PATH.
    RunResult RunInstalled(const std::string& program, const std::string& arguments) const {
        const std::string path = (prefix / "bin").string() + ":/usr/bin:/bin";
        return RunShell("cd " + Quote(home_.string()) + " && env -i HOME=" + Quote(home_.string()) +
                        " PATH=" + Quote(path) + " " + program + " " + arguments);
    }

    fs::path home_;
};

TEST_F(InstallTree, PutsEveryFileInPlace) {
    std::vector<std::string> files = {
        desktopEntry, metainfo, "share/icons/hicolor/scalable/apps/zendari.svg",
        "share/doc/zendari/copyright", "share/doc/zendari/changelog.gz",
        // The manual as the build made it: its pages, its style and the
        // pictures the program took of itself.
        "share/doc/zendari/manual/index.html", "share/doc/zendari/manual/manual.css",
        "share/doc/zendari/manual/command-line.html",
        "share/doc/zendari/manual/pictures/oscillator.png"};
    for (const char* program : programs) {
        files.push_back(std::string("bin/") + program);
        files.push_back(std::string("share/man/man1/") + program + ".1.gz");
    }
    for (int size : iconSizes) {
        const std::string side = std::to_string(size);
        files.push_back("share/icons/hicolor/" + side + "x" + side + "/apps/zendari.png");
    }
    for (const std::string& file : files) {
        const fs::path path = prefix / file;
        EXPECT_TRUE(fs::is_regular_file(path) && fs::file_size(path) > 0) << file;
    }
    for (const char* program : programs) {
        const fs::perms perms = fs::status(prefix / "bin" / program).permissions();
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
    }
}

// Whatever factory data the build gathered is installed, file for file.
TEST_F(InstallTree, InstallsTheFactoryDataOfTheBuild) {
    const fs::path data = ZENDARI_BUILD_DATA_DIR;
    if (!fs::is_directory(data) || fs::is_empty(data))
        GTEST_SKIP() << "the build has no factory data";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const fs::path installed = prefix / "share/zendari" / fs::relative(entry.path(), data);
        EXPECT_EQ(zendari::test::LoadBytes(installed), zendari::test::LoadBytes(entry.path()))
            << installed;
    }
}

TEST_F(InstallTree, IconsAreRenderedAtTheSizeOfTheirFolder) {
    for (int size : iconSizes) {
        const std::string side = std::to_string(size);
        const zendari::test::Bytes png = zendari::test::LoadBytes(
            prefix / ("share/icons/hicolor/" + side + "x" + side + "/apps/zendari.png"));
        ASSERT_GE(png.size(), 24u) << side;
        EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << side;
        // The IHDR chunk: width and height, most significant byte first.
        const auto be32 = [&](std::size_t at) {
            return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 |
                   int(png[at + 3]);
        };
        EXPECT_EQ(be32(16), size) << "width of the " << side << " icon";
        EXPECT_EQ(be32(20), size) << "height of the " << side << " icon";
    }
}

TEST_F(InstallTree, DesktopEntryAndMetainfoValidate) {
    const RunResult desktop = RunShell("desktop-file-validate " + Quote(prefix / desktopEntry));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "");
    const RunResult appstream =
        RunShell("appstreamcli validate --no-net " + Quote(prefix / metainfo));
    EXPECT_EQ(appstream.status, 0) << appstream.output;
    const zendari::test::Bytes bytes = zendari::test::LoadBytes(prefix / metainfo);
    const std::string xml(bytes.begin(), bytes.end());
    EXPECT_NE(xml.find("<release version=\"" + version + "\""), std::string::npos) << xml;
}

TEST_F(InstallTree, EveryProgramAnswersTheProjectVersionWithoutADisplay) {
    for (const char* program : programs) {
        const RunResult r = RunInstalled(program, "--version");
        EXPECT_EQ(r.status, 0) << program << ": " << r.output;
        EXPECT_EQ(r.output, std::string(program) + " " + version + "\n");
    }
}

bool OptionCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// The options a usage text lists: the words starting with "-" at the head of
// an indented line ("  -o, --output FILE  ..." gives -o and --output).
std::set<std::string> ListedOptions(const std::string& usage) {
    std::set<std::string> options;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find_first_not_of(' ');
        if (at == 0 || at == std::string::npos) continue;
        while (at < line.size() && line[at] == '-') {
            std::size_t end = at;
            while (end < line.size() && OptionCharacter(line[end])) ++end;
            options.insert(line.substr(at, end - at));
            if (line.compare(end, 2, ", ") != 0) break;
            at = end + 2;
        }
    }
    return options;
}

// Manual page source as text: font changes and spacing marks dropped, "\-"
// read as the hyphen it stands for.
std::string RoffText(const std::string& roff) {
    std::string text;
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] != '\\' || i + 1 == roff.size()) {
            text.push_back(roff[i]);
            continue;
        }
        const char escape = roff[++i];
        if (escape == '-') {
            text.push_back('-');
        } else if (escape == 'f') {
            // \fB, \fR ...; \f(XY and \f[NAME] name longer fonts.
            const char font = i + 1 < roff.size() ? roff[i + 1] : '\0';
            i = font == '(' ? i + 3 : font == '[' ? roff.find(']', i) : i + 1;
            if (i >= roff.size()) break;
        } else if (escape != ',' && escape != '/' && escape != '&') {
            text.push_back('\\');
            text.push_back(escape);
        }
    }
    return text;
}

bool HoldsWord(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t after = at + word.size();
        if ((at == 0 || !OptionCharacter(text[at - 1])) &&
            (after == text.size() || !OptionCharacter(text[after])))
            return true;
    }
    return false;
}

// Every option the program's --help lists is in its manual page, and the page
// names the same version: the page is made from the program, not beside it.
TEST_F(InstallTree, ManualPagesHoldEveryOptionOfTheHelp) {
    for (const char* program : programs) {
        const RunResult help = RunInstalled(program, "--help");
        ASSERT_EQ(help.status, 0) << program << ": " << help.output;
        const std::set<std::string> options = ListedOptions(help.output);
        EXPECT_TRUE(options.contains("--help") && options.contains("--version")) << help.output;

        const RunResult page = RunShell(
            "gzip -dc " + Quote(prefix / "share/man/man1" / (std::string(program) + ".1.gz")));
        ASSERT_EQ(page.status, 0) << page.output;
        const std::string text = RoffText(page.output);
        for (const std::string& option : options)
            EXPECT_TRUE(HoldsWord(text, option)) << program << " page lacks " << option;
        EXPECT_NE(text.find(std::string(program) + " " + version), std::string::npos)
            << program << " page names another version";
    }
}

// A4 on Osc 1 straight into the amplifier (the default program is silent):
// the installed program, alone, renders a note that sounds at its pitch.
TEST_F(InstallTree, InstalledRenderPlaysANoteFromAnotherFolder) {
    const RunResult r = RunInstalled(
        "zendari-render", "--init --set 0:0:255:1 --note 0:1:69:100:1 --seconds 1.5 -o note.wav");
    ASSERT_EQ(r.status, 0) << r.output;
    const zendari::test::SndfileRead wave = zendari::test::ReadWithSndfile(home_ / "note.wav");
    ASSERT_TRUE(wave.opened) << sf_strerror(nullptr);
    ASSERT_EQ(wave.info.channels, 2);
    EXPECT_EQ(wave.info.samplerate, 44100);
    EXPECT_EQ(wave.info.frames, 66150);
    // The left channel while the key is held, after the attack.
    std::vector<float> left = wave.Channel(0, 4410);
    left.resize(44100 - 4410);
    EXPECT_GT(zendari::test::Rms(left), 0.01) << "the note sounds";
    EXPECT_NEAR(zendari::test::ZeroCrossingFrequency(left, 44100.0), 440.0, 440.0 * 0.01);
}

// The first run of an installed program that reads program files makes the
// per-user data folder and seeds it from the installed factory data.
TEST_F(InstallTree, FirstRunSeedsThePerUserFolderFromTheInstalledData) {
    const fs::path installed = prefix / "share/zendari";
    const fs::path user = home_ / ".local/share/zendari";
    ASSERT_TRUE(fs::exists(installed / "Project/new.zdp")) << "no template was installed";
    ASSERT_FALSE(fs::exists(user));
    const RunResult r =
        RunInstalled("zendari-render",
                     "--init --program 0:0:0 --set 0:0:255:1 --note 0:1:69:100:0.5 -o note.wav");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const auto& entry : fs::recursive_directory_iterator(installed)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), installed);
        EXPECT_EQ(zendari::test::LoadBytes((user / relative).string()),
                  zendari::test::LoadBytes(entry.path().string()))
            << relative << " was not seeded as installed";
    }
}

}  // namespace
