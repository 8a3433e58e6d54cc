// Safe saving and bounded reading of data files on a real file system.
#include "FileSafety.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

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
    // A file-size limit makes the disk "full" after 4 KiB, in a child process
    // so the limit stays there.
    const fs::path target = folder_ / "project.zdp";
    const Bytes old(100, 5);
    Write(target, old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const SaveResult result = SaveFileSafely(target, Bytes(100000, 6));
        _exit(result.Ok() ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed write was reported as done";
    EXPECT_EQ(test::LoadBytes(target), old);
    EXPECT_EQ(OtherEntries({"project.zdp"}), 0);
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
