// Runs the zendari-render binary with a command line and collects its
// output and exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the renderer through a shell, so spaces and quotes in the arguments follow shell rules, and
// leaves status at -1 if the pipe cannot open or the shell ends abnormally.
struct RunResult {
    std::string output;
    int status = -1;
};

RunResult RunRender(const std::string& arguments, bool withErrors = false) {
    const std::string command = std::string(ZENDARI_RENDER_BINARY) + " " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Closing waits for the process, so it follows the read to end of file.
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no extra entry, and empty text gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace
