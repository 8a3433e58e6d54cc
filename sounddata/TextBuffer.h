// The shared value-text buffer that every apply operation formats its text
// into: a fixed array of bytes holding a zero-terminated UTF-8 text. Each call
// overwrites it; callers copy the view at once. User-interface thread.
#pragma once

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace zendari {

constexpr int textBufferSize = 64;

struct TextBuffer {
    std::array<char, textBufferSize> bytes{};

    std::string_view View() const { return {bytes.data(), std::strlen(bytes.data())}; }
    void Clear() { bytes[0] = '\0'; }
    void Set(std::string_view text) {
        const std::size_t n = text.size() < bytes.size() - 1 ? text.size() : bytes.size() - 1;
        if (n > 0) std::memcpy(bytes.data(), text.data(), n);
        bytes[n] = '\0';
    }
};

// printf-style formatting into the buffer (cut at the buffer's size).
__attribute__((format(printf, 2, 3))) inline void Format(TextBuffer& buffer, const char* format,
                                                         ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.bytes.data(), buffer.bytes.size(), format, args);
    va_end(args);
}

}  // namespace zendari
