// Help lines of the command-line tools.
#include "OptionHelp.h"

namespace zendari {

namespace {
constexpr std::size_t helpColumn = 34;
constexpr std::size_t minimumGap = 2;
}  // namespace

void AppendOptionHelp(std::string& text, std::string_view alias, std::string_view name,
                      std::string_view valueName, std::string_view help) {
    std::string left(2, ' ');
    if (!alias.empty()) left.append(alias).append(", ");
    left.append(name);
    if (!valueName.empty()) left.append(" ").append(valueName);
    text += left;
    // A left part of 32 characters still fits, with two spaces of padding. At 33 the help moves
    // down a line, and clearing left gives the full 34 spaces. Otherwise the unsigned subtraction
    // below would wrap beyond 34.
    if (left.size() + minimumGap > helpColumn) {
        text += '\n';
        left.clear();
    }
    text.append(helpColumn - left.size(), ' ');
    text.append(help).append("\n");
}

}  // namespace zendari
