// zendari-render with odd things where its data files belong, run under a
// time limit: a named pipe or a folder in place of a bank, the template or a
// project is named at once and left as it is; a broken link in place of a
// bank stays a broken link; the temporary files of interrupted saves go at
// the start (those of the data folder) and with the next save of their file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "CommandSupport.h"
#include "FileSupport.h"

namespace {

namespace fs = std::filesystem;
using zendari::test::OddEntry;
using RunResult = zendari::test::CommandResult;

// The program under `timeout`: status 124 when it had to be stopped.
RunResult RunLimited(const std::string& arguments) {
    return zendari::test::RunCommand("timeout 10 " + std::string(ZENDARI_RENDER_BINARY) + " " +
                                     arguments + " 2>&1");
}

class RenderOddFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(data);
        fs::create_directories(data / "Bank");
        fs::create_directories(data / "Project");
    }
    void TearDown() override { fs::remove_all(data); }

    const fs::path data = zendari::test::TempPath("odd-data");
    const std::string out = (data / "out.wav").string();
};

TEST_F(RenderOddFiles, APipeOrAFolderInPlaceOfABankTheTemplateOrAProjectIsNamedAtOnce) {
    const fs::path bank = data / "Bank" / "ZDBank001.zdb", tmpl = data / "Project" / "new.zdp",
                   project = data / "song.zdp";
    const struct {
        const char* what;
        fs::path path;
        std::string arguments;
    } cases[] = {
        {"a bank", bank, "--init --program 0:1:5"},
        {"the template", tmpl, ""},
        {"a project", project, "--project " + project.string()},
    };
    for (const auto& c : cases) {
        for (const OddEntry kind : zendari::test::oddEntries) {
            const std::string what = std::string(c.what) + " as " + OddEntryName(kind);
            ASSERT_TRUE(PutOddEntry(c.path, kind)) << what;
            const RunResult r = RunLimited("--data " + data.string() + " " + c.arguments +
                                           " --note 0:1:60:100:0.1 -o " + out);
            EXPECT_EQ(r.status, 1) << what << " (124: it hangs): " << r.output;
            EXPECT_NE(r.output.find("cannot open \"" + c.path.string() +
                                    "\": " + zendari::test::RefusalOf(kind)),
                      std::string::npos)
                << what << ": " << r.output;
            EXPECT_EQ(fs::symlink_status(c.path).type(),
                      kind == OddEntry::pipe ? fs::file_type::fifo : fs::file_type::directory)
                << what << " was replaced";
            fs::remove_all(c.path);
        }
    }
}

TEST_F(RenderOddFiles, ABrokenLinkInPlaceOfABankStaysABrokenLink) {
    const fs::path bank = data / "Bank" / "ZDBank001.zdb", nowhere = data / "gone" / "bank.zdb";
    fs::create_symlink(nowhere, bank);
    const RunResult r = RunLimited("--data " + data.string() +
                                   " --init --program 0:1:5 --note 0:1:60:100:0.1 -o " + out);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("ZDBank001.zdb"), std::string::npos) << r.output;
    EXPECT_EQ(fs::read_symlink(bank), nowhere);
    EXPECT_FALSE(fs::exists(nowhere)) << "a bank was made behind the link";
}

TEST_F(RenderOddFiles, LeftOversOfInterruptedSavesGoAtTheStartAndWithTheNextSave) {
    const fs::path stale[] = {data / "Bank" / ".ZDBank001.zdb.a1B2c3",
                              data / "Project" / ".new.zdp.Zz0Zz0",
                              data / "Project" / ".ZDMIDI.zdm.123456"};
    const fs::path others[] = {data / "Bank" / ".notes.txt.a1B2c3",
                               data / "Project" / ".new.zdp.Zz0Zz0.old"};
    const fs::path saved = data / "mine" / "song.zdp";
    const fs::path leftOver = data / "mine" / ".song.zdp.Qq1Qq1";
    for (const auto& files : {std::span<const fs::path>(stale), std::span<const fs::path>(others)})
        for (const fs::path& path : files) std::ofstream(path) << "left";
    fs::create_directories(saved.parent_path());
    std::ofstream(leftOver) << "left";

    const RunResult r =
        RunLimited("--data " + data.string() + " --init --save-project " + saved.string());
    ASSERT_EQ(r.status, 0) << r.output;
    for (const fs::path& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : others) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_FALSE(fs::exists(leftOver)) << "the save of song.zdp left its left-over";
    EXPECT_EQ(fs::file_size(saved), 1968017u);
    EXPECT_EQ(std::distance(fs::directory_iterator(saved.parent_path()), fs::directory_iterator()),
              1);
}

}  // namespace
