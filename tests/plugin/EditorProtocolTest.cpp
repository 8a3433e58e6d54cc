// The plug-in's side of its editor below the framework: the line messages
// read and refused, lines cut from bytes as they arrive, the editor program
// found from the module's place in an install tree and a build tree, and an
// editor process that does not end by itself when its socket closes killed
// and reaped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "EditorProcess.h"
#include "EditorProtocol.h"

namespace zendari::test {
namespace {

// The table checks which lines are read and their kind, id and value; the fields that only some
// messages carry are checked one by one after it.
TEST(EditorProtocol, ReadsItsMessagesAndRefusesEverythingElse) {
    struct Case {
        const char* line;
        bool read;
        // For a refused line this and the next two fields are fillers that are not compared.
        EditorMessage::Kind kind;
        uint32_t id;
        double value;
    };
    // Limits stand next to the first value beyond them: channel 15 and 16, key 127 and 128, part
    // 11 and 12. "4O" ends in a letter, so a number with something behind it has to be refused,
    // and so does a number too many. Messages without an id or value are expected to leave those
    // at 0.
    const Case cases[] = {
        {"set 202 40", true, EditorMessage::Kind::set, 202, 40.0},
        {"set 0 0.25", true, EditorMessage::Kind::set, 0, 0.25},
        {"set 389 -1e-3", true, EditorMessage::Kind::set, 389, -0.001},
        {"size 800 600", true, EditorMessage::Kind::size, 0, 0.0},
        {"window 2097155", true, EditorMessage::Kind::window, 0, 0.0},
        {"note 0 60 100", true, EditorMessage::Kind::note, 0, 0.0},
        {"note 15 127 0", true, EditorMessage::Kind::note, 0, 0.0},
        {"note 16 60 100", false, {}, 0, 0.0},
        {"note 0 128 100", false, {}, 0, 0.0},
        {"note 0 60 -1", false, {}, 0, 0.0},
        {"set 202", false, {}, 0, 0.0},
        {"set 202 40 7", false, {}, 0, 0.0},
        {"set -1 40", false, {}, 0, 0.0},
        {"set 202 nan", false, {}, 0, 0.0},
        {"set 202 inf", false, {}, 0, 0.0},
        {"set 202 4O", false, {}, 0, 0.0},
        {"size 0 600", false, {}, 0, 0.0},
        {"window 0", false, {}, 0, 0.0},
        {"state", false, {}, 0, 0.0},
        {"sound 2 298 40", true, EditorMessage::Kind::sound, 298, 0.0},
        {"sound 12 298 40", false, {}, 0, 0.0},
        {"sound 2 512 40", false, {}, 0, 0.0},
        {"sound 2 298 256", false, {}, 0, 0.0},
        {"part 11", true, EditorMessage::Kind::part, 0, 0.0},
        {"part 12", false, {}, 0, 0.0},
        {"part -1", false, {}, 0, 0.0},
        {"sequencer", false, {}, 0, 0.0},
        {"state QUJD RA==", false, {}, 0, 0.0},
        {"hello 1 2", false, {}, 0, 0.0},
        {"", false, {}, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto m = ParseEditorLine(c.line);
        // An assertion, since m is read below and must hold a message there.
        ASSERT_EQ(m.has_value(), c.read);
        if (!c.read) continue;
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_EQ(m->id, c.id);
        EXPECT_DOUBLE_EQ(m->value, c.value);
    }
    // Three different numbers, so that swapped fields would show.
    const auto note = ParseEditorLine("note 9 36 64");
    EXPECT_EQ(note->channel, 9);
    EXPECT_EQ(note->key, 36);
    EXPECT_EQ(note->velocity, 64);
    const auto size = ParseEditorLine("size 820 640");
    EXPECT_EQ(size->width, 820);
    EXPECT_EQ(size->height, 640);
    // What one side writes the other reads back exactly.
    for (const double v : {0.0, 1.0 / 3.0, 127.0, 0.1}) {
        // A written line ends in its newline, while the parser takes lines without one, as the
        // reader cuts them.
        std::string line = EditorSetLine(17, v);
        ASSERT_EQ(line.back(), '\n');
        line.pop_back();
        const auto m = ParseEditorLine(line);
        ASSERT_TRUE(m);
        // Compared exactly: 1.0 / 3.0 survives only if enough digits are written, 17 significant
        // ones in general.
        EXPECT_EQ(m->value, v);
    }
}

// Add takes bytes as they come, and Next gives out one complete line without its newline, or false
// while none is complete.
TEST(EditorProtocol, CutsLinesAcrossArrivalsAndDropsOverlongOnes) {
    EditorLineReader reader;
    std::string line;
    // "set 3" has no newline yet and waits in the reader until the next arrival completes it to
    // "set 3 4".
    reader.Add("set 1 2\nset 3");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "set 1 2");
    EXPECT_FALSE(reader.Next(line));
    reader.Add(" 4\n");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "set 3 4");
    // A line with no end in sight is dropped up to its newline, and the
    // next one is read whole.
    reader.Add(std::string(300, 'x'));
    EXPECT_FALSE(reader.Next(line));
    // These characters still belong to the line begun above. Had the reader forgotten that it was
    // dropping, they would come out as a line of their own.
    reader.Add(std::string(300, 'y') + "\nset 5 6\n");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "set 5 6");
    EXPECT_FALSE(reader.Next(line));
    // A state's line is long, and arrives in pieces.
    const std::string state(300000, 'Q');
    const std::string stateLine = EditorStateLine(state);
    reader.Add(stateLine.substr(0, 100000));
    EXPECT_FALSE(reader.Next(line));
    // A short line right behind the long one, in the same arrival, must not be lost.
    reader.Add(stateLine.substr(100000) + "set 7 8\n");
    ASSERT_TRUE(reader.Next(line));
    const auto m = ParseEditorLine(line);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, EditorMessage::Kind::state);
    EXPECT_EQ(m->text, state);
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "set 7 8");
}

// Gives each test an empty folder tree to build install layouts in. The process id in its name
// keeps test programs that run at the same time apart.
class EditorFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("zendari-editor-files-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // Writes a shell script that can be run, along with the folders above it, and returns its full
    // path.
    std::filesystem::path Script(const std::filesystem::path& relative, const std::string& body) {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement; Linux refuses to run
        // a file that is still open for writing.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        chmod(file.c_str(), 0755);
        return file;
    }
    std::filesystem::path root_;
};

// The module files themselves are never created, so the search has to work from their paths alone.
// An LV2 module lies one folder deeper than a CLAP one, yet both must lead to the same program.
TEST_F(EditorFiles, TheProgramIsFoundFromTheModulesPlace) {
    const auto installed = Script("usr/bin/zendari", "exit 0");
    EXPECT_EQ(EditorProgramFor(root_ / "usr/lib/lv2/zendari.lv2/zendari_plugin_ui.so"), installed);
    EXPECT_EQ(EditorProgramFor(root_ / "usr/lib/clap/zendari.clap"), installed);
    const auto built = Script("build/ui/zendari", "exit 0");
    EXPECT_EQ(EditorProgramFor(root_ / "build/bin/zendari_plugin.lv2/zendari_plugin_ui.so"), built);
    // The detour through ".." must not count as extra folders on the way up.
    EXPECT_EQ(EditorProgramFor(root_ / "build/plugins/clap/../clap/zendari.clap"), built);
    // A file that cannot run is no program.
    const auto plain = root_ / "other/bin/zendari";
    std::filesystem::create_directories(plain.parent_path());
    std::ofstream(plain) << "not a program\n";
    // The file lies in the right place but has no execute permission, so the result is an empty
    // path.
    EXPECT_TRUE(EditorProgramFor(root_ / "other/lib/clap/zendari.clap").empty());
}

TEST_F(EditorFiles, AnEditorThatStaysAfterItsSocketClosesIsKilledAndReaped) {
    // Ignores the socket and would run for a minute.
    const auto stubborn = Script("bin/zendari", "exec sleep 60");
    EditorProcess editor;
    ASSERT_TRUE(StartEditorProcess(editor, stubborn, 0, 1.0));
    // Kept aside because stopping resets editor.pid to -1.
    const pid_t pid = editor.pid;
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(EditorProcessRunning(editor));
    std::vector<EditorMessage> received;
    // The script never names a window, so the wait ends with 0, which the parser does not accept
    // as a window's id.
    EXPECT_EQ(WaitForEditorWindow(editor, 100, received), 0u);
    const auto start = std::chrono::steady_clock::now();
    StopEditorProcess(editor);
    // Far below the script's 60 seconds, so it was killed and not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // A killed process keeps its entry in /proc until its parent has waited for it, so a missing
    // entry shows both.
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "not reaped";
    EXPECT_EQ(editor.pid, -1);
    EXPECT_EQ(editor.socket, -1);
}

TEST_F(EditorFiles, AnEditorThatCannotStartIsReportedAsSuch) {
    EditorProcess editor;
    // The failure has to come back from the start itself, and the structure stays in the state of
    // no editor, -1 in both fields.
    EXPECT_FALSE(StartEditorProcess(editor, root_ / "nowhere/zendari", 0, 1.0));
    EXPECT_EQ(editor.pid, -1);
    EXPECT_EQ(editor.socket, -1);
    // Asking after a failed start is allowed and answers no.
    EXPECT_FALSE(EditorProcessRunning(editor));
}

}  // namespace
}  // namespace zendari::test
