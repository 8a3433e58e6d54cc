// Safe saving and bounded reading of data files on a real file system.
#include "FileSafety.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "FileMessages.h"
#include "FileSupport.h"

namespace zendari {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class FileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = test::TempPath("filesafety");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Everything in the folder besides the named files (left-over temporaries).
    int OtherEntries(std::initializer_list<const char*> expected) {
        int others = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            bool known = false;
            for (const char* name : expected) known |= entry.path().filename() == name;
            others += known ? 0 : 1;
        }
        return others;
    }

    fs::path folder_;
};

// Saves 100,000 bytes to `target` in a child process whose files may grow
// to 4 KiB only, as on a disk that fills up: the write beyond fails, or with
// `killed` the file-size signal ends the child in the middle of the save.
// The child's wait status; it exits with 3 when the save reported a failure.
int SaveInAChildThatCanWrite4KiB(const fs::path& target, bool killed) {
    const pid_t child = fork();
    if (child == 0) {
        if (!killed) signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const SaveResult result = SaveFileSafely(target, Bytes(100000, 6));
        _exit(result.Ok() ? 0 : 3);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return status;
}

TEST_F(FileSafetyTest, ASaveCreatesOrReplacesTheWholeFile) {
    const fs::path target = folder_ / "bank.zdb";
    const Bytes first(1000, 7), second(10, 9);
    ASSERT_TRUE(SaveFileSafely(target, first).Ok());
    EXPECT_EQ(test::LoadBytes(target), first);
    ASSERT_TRUE(SaveFileSafely(target, second).Ok());
    EXPECT_EQ(test::LoadBytes(target), second);
    EXPECT_EQ(OtherEntries({"bank.zdb"}), 0);
}

TEST_F(FileSafetyTest, ASaveThatCannotBeDoneLeavesTheOldFileAndSaysWhere) {
    const Bytes bytes(64, 1);
    const SaveResult noFolder = SaveFileSafely(folder_ / "missing" / "a.zdp", bytes);
    EXPECT_FALSE(noFolder.Ok());
    EXPECT_NE(noFolder.error.find("missing/a.zdp"), std::string::npos) << noFolder.error;

    // A folder where the file should be cannot be replaced by a file.
    const fs::path occupied = folder_ / "occupied";
    fs::create_directories(occupied / "inside");
    EXPECT_FALSE(SaveFileSafely(occupied, bytes).Ok());
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_EQ(OtherEntries({"occupied"}), 0);
}

TEST_F(FileSafetyTest, AWriteThatFailsHalfWayLeavesTheOldFileByteForByte) {
    const fs::path target = folder_ / "project.zdp";
    const Bytes old(100, 5);
    Write(target, old);
    const int status = SaveInAChildThatCanWrite4KiB(target, false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed write was reported as done";
    EXPECT_EQ(test::LoadBytes(target), old);
    EXPECT_EQ(OtherEntries({"project.zdp"}), 0);
}

// A save killed half way leaves its temporary file; the next save of that file removes it, and only
// it: not another file's, not one a running save holds, not anything else
// that merely looks alike.
TEST_F(FileSafetyTest, TheNextSaveOfAFileRemovesTheTemporaryAKilledSaveLeft) {
    const fs::path target = folder_ / "song.zdp";
    const Bytes old(100, 5);
    Write(target, old);
    const int status = SaveInAChildThatCanWrite4KiB(target, true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    ASSERT_EQ(OtherEntries({"song.zdp"}), 1) << "the killed save left its temporary";
    EXPECT_EQ(test::LoadBytes(target), old);

    const char* kept[] = {".other.zdp.Ab12Cd", ".song.zdp.short",  "song.zdp.Ab12Cd",
                          ".song.zdp.Ab-2Cd",  ".song.zdp.Held01", ".song.zdp.Link01",
                          ".song.zdp.Dir001"};
    for (const char* name : kept) Write(folder_ / name, Bytes(3, 1));
    fs::remove(folder_ / ".song.zdp.Link01");
    fs::create_symlink(target, folder_ / ".song.zdp.Link01");
    fs::remove(folder_ / ".song.zdp.Dir001");
    fs::create_directory(folder_ / ".song.zdp.Dir001");
    // A save in progress holds its temporary locked.
    const int held = ::open((folder_ / ".song.zdp.Held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(SaveFileSafely(target, Bytes(10, 8)).Ok());
    ::close(held);
    EXPECT_EQ(test::LoadBytes(target), Bytes(10, 8));
    const auto entries = std::distance(fs::directory_iterator(folder_), fs::directory_iterator());
    EXPECT_EQ(entries, 1 + std::ssize(kept)) << "the left-over temporary is still there";
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / name))) << name;
    EXPECT_EQ(fs::read_symlink(folder_ / ".song.zdp.Link01"), target);
}

// A save through a link writes the file the link leads to and keeps the
// link; a link that leads nowhere is refused and stays as it was.
TEST_F(FileSafetyTest, ASaveThroughALinkWritesItsFileAndKeepsTheLink) {
    const fs::path real = folder_ / "shared" / "ZDBank003.zdb", link = folder_ / "ZDBank003.zdb";
    fs::create_directories(real.parent_path());
    Write(real, Bytes(4, 1));
    fs::create_symlink(real, link);
    ASSERT_TRUE(SaveFileSafely(link, Bytes(6, 2)).Ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::LoadBytes(real), Bytes(6, 2));

    const fs::path broken = folder_ / "ZDBank004.zdb", nowhere = folder_ / "gone" / "x.zdb";
    fs::create_symlink(nowhere, broken);
    const SaveResult refused = SaveFileSafely(broken, Bytes(6, 2));
    EXPECT_EQ(refused.error, "cannot write " + QuotedPath(broken) + ": it is a link to " +
                                 QuotedPath(nowhere) + ", which does not exist");
    EXPECT_EQ(fs::read_symlink(broken), nowhere);
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(FileSafetyTest, AReadTakesAtMostWhatTheLayoutUses) {
    const fs::path path = folder_ / "big";
    Write(path, Bytes(5000, 2));
    const auto image = ReadFileImage(path, 512);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), 512u);
    EXPECT_EQ(ReadFileImage(path, 10000)->size(), 5000u);

    std::string error;
    EXPECT_FALSE(ReadFileImage(folder_ / "none", 10, &error).has_value());
    EXPECT_NE(error.find("none"), std::string::npos) << error;
}

// Reads `path` on a thread of its own: whether it came back within five
// seconds, and with an image or else the error.
struct TimedRead {
    bool finished = false;
    std::optional<std::vector<uint8_t>> image;
    std::string error;
};
TimedRead ReadWithin5Seconds(const fs::path& path) {
    struct Shared {
        std::atomic<bool> done{false};
        std::optional<std::vector<uint8_t>> image;
        std::string error;
    };
    auto shared = std::make_shared<Shared>();
    // Detached: a read that hangs must not hang the test too.
    std::thread([shared, path] {
        shared->image = ReadFileImage(path, 100, &shared->error);
        shared->done.store(true, std::memory_order_release);
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!shared->done.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!shared->done.load(std::memory_order_acquire)) return {};
    return {true, shared->image, shared->error};
}

// Only a regular file is read, after following links; anything else in its
// place is refused at once, naming the path and what is there.
TEST_F(FileSafetyTest, OnlyARegularFileIsReadAndAnythingElseIsRefusedAtOnce) {
    const fs::path file = folder_ / "bank.zdb", pipe = folder_ / "pipe", dir = folder_ / "dir";
    Write(file, Bytes(10, 3));
    ASSERT_TRUE(test::PutOddEntry(pipe, test::OddEntry::pipe));
    ASSERT_TRUE(test::PutOddEntry(dir, test::OddEntry::folder));
    fs::create_symlink(file, folder_ / "to-file");
    fs::create_symlink(pipe, folder_ / "to-pipe");
    fs::create_symlink(folder_ / "gone", folder_ / "broken");
    const struct {
        fs::path path;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {file, nullptr},
        {folder_ / "to-file", nullptr},
        {pipe, "it is a named pipe, not a file"},
        {folder_ / "to-pipe", "it is a named pipe, not a file"},
        {dir, "it is a folder, not a file"},
        {"/dev/zero", "it is a device, not a file"},
        {folder_ / "broken", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const TimedRead read = ReadWithin5Seconds(c.path);
        ASSERT_TRUE(read.finished) << c.path << ": the read hangs";
        if (!c.refusal) {
            ASSERT_TRUE(read.image.has_value()) << c.path << ": " << read.error;
            EXPECT_EQ(*read.image, Bytes(10, 3));
            continue;
        }
        EXPECT_FALSE(read.image.has_value()) << c.path;
        EXPECT_EQ(read.error, "cannot open \"" + c.path.string() + "\": " + c.refusal);
    }
}

}  // namespace
}  // namespace zendari
