// Program-store tests: a store rig (synthesizer, sound data with plain
// controls, the plain editor and the program store on a data folder of its
// own), file helpers, bank file images of any version built by hand, and a
// save run in a child process under a file-size limit.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "BankFile.h"
#include "FileMessages.h"
#include "FileSupport.h"
#include "ParameterCatalogue.h"
#include "PlainControls.h"
#include "PlainEditor.h"
#include "ProgramStore.h"
#include "TestSupport.h"

namespace zendari::test {

namespace fs = std::filesystem;

// A whole store as the tools have it: CaptureDefaults done, no part on a
// bank or program yet.
struct StoreRig {
    explicit StoreRig(const fs::path& folder) {
        InitSoundData(*data, *synth);
        BindPlainControls(*data, *controls);
        InitProgramStore(*store, *data, folder);
        store->editor = &editor;
        CaptureDefaults(*store);
    }
    std::unique_ptr<Synth> synth = MakeSynth();
    std::unique_ptr<SoundData> data = std::make_unique<SoundData>();
    std::unique_ptr<PlainControlSet> controls = std::make_unique<PlainControlSet>();
    PlainEditor editor{*data};
    std::unique_ptr<ProgramStore> store = std::make_unique<ProgramStore>();
};

inline void WriteBytes(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The offset of the first byte where two files differ (or where the shorter
// ends); -1 when they are the same.
inline long FirstDifference(const Bytes& a, const Bytes& b) {
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return pa == a.end() && pb == b.end() ? -1 : long(pa - a.begin());
}

// An entry of a hand-made bank file; fields beyond a version's layout are
// left out of the image.
struct TestEntry {
    std::string name;
    Bytes record = Bytes(programRecordBytes, 0);
    Bytes labels = Bytes(axisLabelBytes, 0);
    Bytes reserved = Bytes(reservedBlockBytes, 0);
};

// The image of a bank file of `version` with `entries` (missing ones zero).
inline Bytes BankFileOfVersion(int version, const std::string& bankName,
                               const std::vector<TestEntry>& entries) {
    Bytes image(bankHeaderBytes, 0);
    std::copy(bankName.begin(), bankName.end(), image.begin());
    image[versionOffset] = uint8_t(version);
    const std::size_t recordBytes = version >= 2 ? programRecordBytes : oldRecordBytes;
    for (int i = 0; i < programsPerBank; ++i) {
        const TestEntry entry = i < int(entries.size()) ? entries[i] : TestEntry{};
        Bytes name(nameBytes, 0);
        std::copy(entry.name.begin(), entry.name.end(), name.begin());
        image.insert(image.end(), name.begin(), name.end());
        image.insert(image.end(), entry.record.begin(), entry.record.begin() + recordBytes);
        if (version < 4) continue;
        image.insert(image.end(), entry.labels.begin(), entry.labels.end());
        image.insert(image.end(), entry.reserved.begin(), entry.reserved.end());
    }
    return image;
}

// Runs `save` in a child process whose files cannot grow beyond 4 KiB (a
// disk that fills up half-way); true when the child saw the failure.
inline bool FailsUnderFileSizeLimit(const std::function<bool()>& save) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(save() ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 3;
}

// A test folder of its own, removed afterwards.
class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = TempPath(std::string(info->test_suite_name()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

}  // namespace zendari::test
