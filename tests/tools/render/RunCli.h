// Runs the zendari-render binary with a command line and collects its
// output and exit status.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "CommandSupport.h"

namespace {

using RunResult = zendari::test::CommandResult;

RunResult RunRender(const std::string& arguments, bool withErrors = false) {
    return zendari::test::RunCommand(std::string(ZENDARI_RENDER_BINARY) + " " + arguments +
                                     (withErrors ? " 2>&1" : " 2>/dev/null"));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no extra entry, and empty text gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace
