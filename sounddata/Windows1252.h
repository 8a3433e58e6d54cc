// Names inside the data files are single-byte Windows-1252 text; the
// program's own texts are UTF-8. These convert between the two. The five
// bytes that Windows-1252 leaves undefined map to the C1 controls of the
// same number, so every byte survives the round trip. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace zendari {

std::string Windows1252ToUtf8(std::string_view bytes);
// Characters Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace zendari
