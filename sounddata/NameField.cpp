// Name fields of the data files.
#include "NameField.h"

#include <algorithm>

namespace zendari {

namespace {
// One of the 32 bytes is held back, so a zero byte follows even the longest name.
constexpr int maxNameLength = nameBytes - 1;
}  // namespace

NameField MakeName(std::string_view text) {
    NameField field{};
    const std::size_t n = std::min<std::size_t>(text.size(), maxNameLength);
    std::copy_n(text.begin(), n, field.begin());
    return field;
}

// A field without a zero byte yields its first 31 bytes, and a span shorter than that is searched
// only to its own end.
std::string NameText(std::span<const uint8_t> field) {
    const std::size_t limit = std::min<std::size_t>(field.size(), maxNameLength);
    const auto end = std::find(field.begin(), field.begin() + limit, uint8_t{0});
    return std::string(field.begin(), end);
}

}  // namespace zendari
