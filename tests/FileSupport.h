// File helpers shared by the test programs: per-process temporary paths (CTest
// runs tests in parallel processes), whole-file reads, little-endian fields
// and the big-endian words of the program files, a file-size limit that
// makes writes fail as on a disk that fills up, and a named pipe or a folder
// put in a file's place.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zendari::test {

using Bytes = std::vector<uint8_t>;

inline std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("zendari-" + std::to_string(getpid()) + "-" + name))
        .string();
}

inline Bytes LoadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

inline uint16_t U16(const Bytes& b, std::size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

inline uint32_t U32Be(const Bytes& b, std::size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// While it lives, files may grow to `bytes` only (writes beyond fail with
// EFBIG instead of raising SIGXFSZ), as on a disk that fills up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// What a test puts where a data file belongs: reading a named pipe would wait
// for a writer for ever, a folder has no bytes.
enum class OddEntry { pipe, folder };
inline constexpr OddEntry oddEntries[] = {OddEntry::pipe, OddEntry::folder};

inline const char* OddEntryName(OddEntry kind) {
    return kind == OddEntry::pipe ? "a named pipe" : "a folder";
}

// The reason a refused read gives for it.
inline std::string RefusalOf(OddEntry kind) {
    return std::string("it is ") + OddEntryName(kind) + ", not a file";
}

// Replaces whatever is at `path` by a named pipe or an empty folder.
inline bool PutOddEntry(const std::filesystem::path& path, OddEntry kind) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (kind == OddEntry::pipe) return ::mkfifo(path.c_str(), 0644) == 0;
    return std::filesystem::create_directory(path, ignored);
}

}  // namespace zendari::test
