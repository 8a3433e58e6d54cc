// The 32-byte name fields of the data files (programs, banks, effect
// presets): zero-terminated single-byte text of at most 31 characters, shown
// as Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zendari {

constexpr int nameBytes = 32;
using NameField = std::array<uint8_t, nameBytes>;

// The field holding `text` cut to 31 characters, zero-filled.
NameField MakeName(std::string_view text);
// The text of a name field: up to its zero byte, at most 31 characters.
std::string NameText(std::span<const uint8_t> field);

}  // namespace zendari
