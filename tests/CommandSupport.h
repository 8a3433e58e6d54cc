// Runs a shell command line and collects what it prints on standard output
// and its exit status: for the tests that drive the programs as a user would.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zendari::test {

struct CommandResult {
    std::string output;
    int status = -1;  // -1 when the command could not start or was killed
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

}  // namespace zendari::test
