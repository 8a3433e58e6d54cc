// The sentences that report a data file problem: the path in double quotes
// and pieces joined into one line. Joined by appending: g++ 12 at -O3 reports
// a false -Wrestrict overlap for a concatenation that starts from a literal.
// Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zendari {

template <typename... Pieces>
std::string Join(const Pieces&... pieces) {
    std::string text;
    (text.append(pieces), ...);
    return text;
}

inline std::string QuotedPath(const std::filesystem::path& path) {
    return Join("\"", path.string(), "\"");
}

}  // namespace zendari
