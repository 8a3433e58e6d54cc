// Replays every file of fuzz/corpus/<target>/ through its fuzz target, each
// in a child process so that a crash or a failed check names the file. The
// corpus holds valid, truncated and corrupt files and what the fuzzer found
// interesting; none may crash a loader or leave its state invalid.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargetList.h"

namespace zendari::fuzz {

// Test names and messages show a target by its name.
void PrintTo(const Target& target, std::ostream* out);
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder() {
    return ZENDARI_FUZZ_CORPUS;
}

std::vector<uint8_t> Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The exit status text of a child that ran one input, or empty when it ended well.
std::string RunInChild(const Target& target, const std::vector<uint8_t>& bytes) {
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        target.run(bytes);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryCorpusFileLoadsWithoutFault) {
    const Target& target = GetParam();
    const fs::path folder = CorpusFolder() / target.name;
    ASSERT_TRUE(fs::is_directory(folder)) << "no corpus folder " << folder;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder << " is empty";
    // The first input in this process builds the target's shared state, so
    // every child starts from it instead of building it again.
    target.run({});
    for (const fs::path& file : files) {
        const std::string fault = RunInChild(target, Contents(file));
        EXPECT_EQ(fault, "") << target.name << " on " << file.filename();
    }
}

TEST(CorpusReplayFolders, EveryCorpusFolderHasItsTarget) {
    for (const auto& entry : fs::directory_iterator(CorpusFolder())) {
        const std::string name = entry.path().filename().string();
        const bool known = std::any_of(Targets().begin(), Targets().end(),
                                       [&](const Target& t) { return t.name == name; });
        EXPECT_TRUE(known) << "corpus folder without a target: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         ::testing::ValuesIn(Targets().begin(), Targets().end()),
                         [](const ::testing::TestParamInfo<Target>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zendari::fuzz
