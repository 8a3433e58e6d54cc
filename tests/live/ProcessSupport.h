// Child processes of the live tests (a JACK server, zendari-live): started
// with posix_spawnp, their output going to files the test reads, stopped by
// their process id. Waiting is always for a condition with a deadline.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zendari::test {

// Polls `condition` every 20 ms until it holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class ChildProcess {
public:
    enum class Input { none, heldPipe };

    // Runs `args` (args[0] looked up in PATH) with `extraEnv` ("NAME=value")
    // added, stdout and stderr going to `outPath` and `errPath`. With
    // `Input::heldPipe` its standard input is a pipe this object keeps open
    // until it ends (for a program that ends at the end of its input).
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                 const std::string& outPath, const std::string& errPath,
                 Input input = Input::none)
        : outPath_(outPath), errPath_(errPath) {
        int fds[2] = {-1, -1};
        if (input == Input::heldPipe && pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> envText(extraEnv);
        for (char** e = environ; *e; ++e) envText.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input == Input::heldPipe) posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (input == Input::heldPipe) {
            close(fds[0]);
            heldInput_ = fds[1];
        }
    }
    ~ChildProcess() {
        if (heldInput_ >= 0) close(heldInput_);
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    bool Running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
            return false;
        }
        return true;
    }

    // Sends SIGTERM and waits up to `limit`; the exit status, or -1 when it
    // had to be killed.
    int Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        if (Running()) kill(pid_, SIGTERM);
        return Wait(limit);
    }

    // Waits up to `limit` for the process to end by itself; the exit status,
    // or -1 when it had to be killed.
    int Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        if (!WaitFor([this] { return !Running(); }, limit)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exited_ = true;
            return -1;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }

    std::string Out() const { return ReadText(outPath_); }
    std::string Err() const { return ReadText(errPath_); }

private:
    pid_t pid_ = -1;
    int heldInput_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string outPath_, errPath_;
};

}  // namespace zendari::test
