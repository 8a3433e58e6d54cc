// The help lines of the command-line tools: the option with its alias and
// value in a left column, the text beside it; an option too wide for the
// column puts its text on the next line, so there are always two spaces
// between them (help2man reads the pair as one entry only then).
#pragma once

#include <string>
#include <string_view>

namespace zendari {

void AppendOptionHelp(std::string& text, std::string_view alias, std::string_view name,
                      std::string_view valueName, std::string_view help);

}  // namespace zendari
