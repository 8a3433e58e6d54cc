// Code page 1252: Latin-1 apart from 0x80..0x9F, which hold typographic
// characters; the five codes it leaves undefined keep their own value.
#include "MorphLabelText.h"

#include <array>

namespace zendari {

namespace {

constexpr char16_t firstSpecial = 0x80;
// Indexed by byte minus 0x80, so the order is fixed: byte 0x80 gives entry 0, U+20AC.
constexpr std::array<char16_t, 32> specials = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr char16_t lastLatin1 = 0xFF;

// The table is searched first, so U+20AC becomes 0x80. Otherwise only codes below 0x80 and from
// 0xA0 to 0xFF pass unchanged; U+0085, which is not in the table, becomes "?".
char ByteOf(char16_t c) {
    for (std::size_t i = 0; i < specials.size(); ++i)
        if (specials[i] == c) return static_cast<char>(firstSpecial + i);
    if (c < firstSpecial || (c > firstSpecial + specials.size() - 1 && c <= lastLatin1))
        return static_cast<char>(c);
    return '?';
}

}  // namespace

QString LabelToText(std::string_view bytes) {
    QString text;
    for (const char b : bytes) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and miss the
        // range test.
        const auto byte = static_cast<unsigned char>(b);
        const bool special = byte >= firstSpecial && byte < firstSpecial + specials.size();
        text.append(QChar(special ? specials[byte - firstSpecial] : char16_t{byte}));
    }
    return text;
}

std::string TextToLabel(const QString& text) {
    std::string bytes;
    // Works on UTF-16 units, so a character stored as a surrogate pair becomes two question marks.
    for (const QChar c : text) bytes.push_back(ByteOf(c.unicode()));
    return bytes;
}

}  // namespace zendari
