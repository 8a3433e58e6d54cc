// Names from the data files shown as UTF-8 and entered names stored as
// Windows-1252: every byte survives the round trip, the table's characters
// land on their bytes, and what the code page cannot hold becomes '?'.
#include "Windows1252.h"

#include <gtest/gtest.h>

namespace zendari {
namespace {

TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252, CharactersAndTheirBytes) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"Hall", "Hall"},         {"\u20ac", "\x80"},  // euro sign, from the 0x80..0x9F table
        {"\u0178", "\x9f"},                            // Y with diaeresis, the table's last entry
        {"Caf\u00e9", "Caf\xe9"},                      // Latin-1 range
        {"\u00ff", "\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(Windows1252, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(Utf8ToWindows1252("a\u2192b"), "a?b");  // arrow
    EXPECT_EQ(Utf8ToWindows1252("\U0001F3B9"), "?");  // four-byte sequence
    EXPECT_EQ(Utf8ToWindows1252("x\xC3"), "x?");      // cut sequence
    EXPECT_EQ(Utf8ToWindows1252("\xC0\xAF"
                                "z"),
              "?z");                                      // overlong "/"
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x28\xA1"), "?(?");  // bad continuation
}

}  // namespace
}  // namespace zendari
