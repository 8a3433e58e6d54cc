// Windows-1252 <-> UTF-8: bytes 0x80..0x9F through a table, the rest are
// the Latin-1 code points of the same number.
#include "Windows1252.h"

#include <array>
#include <cstdint>

namespace zendari {

namespace {

constexpr char32_t replacement = U'?';

// Code points of bytes 0x80..0x9F.
constexpr std::array<char32_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(uint8_t byte) {
    // Byte 0x80 becomes 0x20AC through the table, while 0xE9 stays 0xE9.
    return byte >= 0x80 && byte < 0xA0 ? highControls[byte - 0x80] : char32_t{byte};
}

void AppendUtf8(std::string& out, char32_t c) {
    // Three bytes are enough because CodePointOf gives nothing above 0xFFFF. 0xE9 becomes C3 A9
    // and 0x20AC becomes E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char ByteOf(char32_t c) {
    // Code points 0x80..0x9F must go on to the table search: 0x81 is found there, but 0x80 is not
    // and becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < highControls.size(); ++i)
        if (highControls[i] == c) return static_cast<char>(0x80 + i);
    return static_cast<char>(replacement);
}

// Decodes the UTF-8 sequence at `at` and advances past it; a malformed or
// overlong sequence gives the replacement and advances by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    // Length 0 marks a continuation byte, 0x80..0xBF, which cannot start a sequence.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Checking the length here keeps the loop below from reading past the end when the text stops
    // inside a sequence.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return replacement;
    }
    // Both tables are indexed by sequence length; entry 0 is a filler, as length 0 has already
    // returned.
    constexpr char32_t leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t c = lead & leadMask[length];
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is read again as a
            // start: C3 41 gives "?A".
            ++at;
            return replacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // A complete sequence is consumed whole before its value is checked, so the overlong C0 80
    // gives a single '?'.
    at += length;
    return c < smallest[length] ? replacement : c;
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char b : bytes) AppendUtf8(out, CodePointOf(static_cast<uint8_t>(b)));
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    // NextCodePoint moves `at` by at least one byte on every path, so the loop ends without an
    // increment of its own.
    for (std::size_t at = 0; at < text.size();) out += ByteOf(NextCodePoint(text, at));
    return out;
}

}  // namespace zendari
