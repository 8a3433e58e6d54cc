// Helpers of the data-file tests: writing a file as another program would,
// and running a save in a child process whose file-size limit makes the disk
// "full" (the tests run as root, so permissions cannot make a write fail).
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FileSupport.h"

namespace zendari::test {

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs `body` in a child process that cannot write files beyond `limitBytes`
// and returns the exit code `body` returned, or -1 when the child did not
// exit normally. The limit ends with the child.
template <typename Body>
int ExitCodeUnderFileSizeLimit(rlim_t limitBytes, Body body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zendari::test
