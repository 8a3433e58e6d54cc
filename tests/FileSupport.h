// File helpers shared by the test programs: per-process temporary paths (CTest
// runs tests in parallel processes), whole-file reads and little-endian fields.
#pragma once

#include <unistd.h>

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

inline uint16_t U16(const Bytes& b, std::size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace zendari::test
