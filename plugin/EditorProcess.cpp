// Starting, feeding and ending the editor process (posix_spawn, a socket
// pair, non-blocking reads and writes, waitpid).
#include "EditorProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

// Runs an editor as a child process and talks to it in text lines over a Unix stream socket.
// StartEditorProcess ends an earlier child, spawns the program and keeps the host's end;
// ExchangeWithEditor then has to be called repeatedly to send what is queued and collect parsed
// messages. Socket and process end separately: the socket may already be -1 while `pid` stays set
// until the child is reaped. Nothing here locks, so calls on one EditorProcess must not overlap.
extern char** environ;

namespace zendari {

namespace {

// The editor's end of the socket in its process.
constexpr int editorSocketNumber = 3;
// How long the editor may take to leave by itself, once its socket is closed, before it is killed.
constexpr int stopWaitMilliseconds = 1000;

bool Executable(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0;
}

void Flush(EditorProcess& e) {
    while (!e.outgoing.empty() && e.socket >= 0) {
        // MSG_NOSIGNAL turns a write to a closed socket into an error; the SIGPIPE it would
        // otherwise raise ends the host by default. A partial send is normal: of 100 bytes with 60
        // taken, 40 stay queued for the next pass.
        const ssize_t n = send(e.socket, e.outgoing.data(), e.outgoing.size(),
                               MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            e.outgoing.erase(0, static_cast<std::size_t>(n));
        } else {
            if (n < 0 && errno == EINTR) continue;
            // Full (the editor is busy): the rest goes next time. A closed
            // socket: the editor has gone, and what it would have shown with it.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) e.outgoing.clear();
            return;
        }
    }
}

// Reads what has arrived; false when the editor closed its end.
bool Receive(EditorProcess& e, std::vector<EditorMessage>& received) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(e.socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            e.reader.Add(std::string_view(buffer, static_cast<std::size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Worked out before the parsing below, which may change errno. A count of zero is the end
        // of the stream and gives false, yet the lines that came before it are still delivered.
        const bool open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        std::string line;
        while (e.reader.Next(line))
            if (const auto m = ParseEditorLine(line)) received.push_back(*m);
        return open;
    }
}

}  // namespace

std::filesystem::path EditorProgramFor(const std::filesystem::path& module) {
    // lib/lv2/zendari.lv2/ and lib/clap/ of an install tree; bin/zendari_plugin.lv2/
    // and plugins/clap/ of the build tree.
    // Hosts name modules through symbolic links and ".." alike.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(module, ec).parent_path();
    // The module's own folder is not searched. From /usr/lib/lv2/zendari.lv2 the steps are
    // /usr/lib/lv2, /usr/lib and /usr, where bin/zendari is found on the third.
    for (int up = 0; up < 3 && !folder.empty(); ++up) {
        folder = folder.parent_path();
        for (const char* place : {"bin/zendari", "ui/zendari"})
            if (Executable(folder / place)) return folder / place;
    }
    return {};
}

bool StartEditorProcess(EditorProcess& e, const std::filesystem::path& program, uint64_t parent,
                        double scale) {
    StopEditorProcess(e);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy; nothing else of the host's goes along.
    posix_spawn_file_actions_adddup2(&actions, ends[1], editorSocketNumber);
    // Runs in the child after the dup2, because the end being copied may itself have a number
    // above 3 and would be closed too early.
    posix_spawn_file_actions_addclosefrom_np(&actions, editorSocketNumber + 1);
    std::vector<std::string> args = {program.string(), "--plugin-editor",
                                     std::to_string(editorSocketNumber)};
    if (parent != 0) {
        args.emplace_back("--parent-window");
        args.push_back(std::to_string(parent));
    }
    // The host's own scale factor is dropped even when no other replaces it; a scale of 1, or of
    // zero and below, leaves the variable unset.
    std::vector<std::string> env;
    for (char** v = environ; *v; ++v)
        if (std::string_view(*v).substr(0, 16) != "QT_SCALE_FACTOR=") env.emplace_back(*v);
    if (scale > 0.0 && scale != 1.0) env.push_back("QT_SCALE_FACTOR=" + std::to_string(scale));
    // These pointers lead into the strings of `args`, and those below into `env`, so neither
    // vector may change until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy. Were this one kept open, the host would never read an end of
    // stream when the editor exits.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return false;
    }
    e.pid = pid;
    e.socket = ends[0];
    e.reader = {};
    e.outgoing.clear();
    return true;
}

// Returns the window number, or 0 on timeout or a closed socket. Other messages, before and after
// the window's, go to `received` in their order. Even with a wait of 0 milliseconds the socket is
// read once.
uint64_t WaitForEditorWindow(EditorProcess& e, int milliseconds, std::vector<EditorMessage>& received) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (e.socket >= 0) {
        std::vector<EditorMessage> arrived;
        const bool open = Receive(e, arrived);
        for (std::size_t i = 0; i < arrived.size(); ++i) {
            if (arrived[i].kind != EditorMessage::Kind::window) {
                received.push_back(arrived[i]);
                continue;
            }
            received.insert(received.end(), arrived.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            arrived.end());
            return arrived[i].window;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (!open || left.count() <= 0) return 0;
        pollfd p{e.socket, POLLIN, 0};
        // The result is not needed: after data, a signal or a timeout the loop reads again and
        // works out the time left.
        poll(&p, 1, static_cast<int>(left.count()));
    }
    return 0;
}

bool EditorProcessRunning(EditorProcess& e) {
    if (e.pid <= 0) return false;
    const pid_t r = waitpid(e.pid, nullptr, WNOHANG);
    // ECHILD means the child was already reaped elsewhere, which counts as ended. Forgetting the
    // pid matters, since the system may give the number to another process that a later kill would
    // hit.
    if (r == e.pid || (r < 0 && errno == ECHILD)) {
        e.pid = -1;
        return false;
    }
    return true;
}

void SendToEditor(EditorProcess& e, std::string_view line) {
    if (e.socket < 0) return;
    // The text is queued as it stands, with no line end added, and whatever the socket does not
    // take now waits for the next flush.
    e.outgoing.append(line);
    Flush(e);
}

void ExchangeWithEditor(EditorProcess& e, std::vector<EditorMessage>& received) {
    if (e.socket < 0) return;
    Flush(e);
    // Messages that arrived before the close are already in `received`. Only the socket is dropped
    // here; the process still has to be reaped.
    if (!Receive(e, received)) {
        close(e.socket);
        e.socket = -1;
    }
}

void StopEditorProcess(EditorProcess& e) {
    if (e.socket >= 0) {
        // The closed socket comes first, as it is the only sign to leave that the editor gets
        // before the wait.
        close(e.socket);
        e.socket = -1;
    }
    e.outgoing.clear();
    if (e.pid <= 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stopWaitMilliseconds);
    // Each check also reaps the child if it has ended, so leaving the loop this way leaves no
    // zombie. The caller is blocked meanwhile.
    while (EditorProcessRunning(e)) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(e.pid, SIGKILL);
            // A killed child always ends; ECHILD when the host reaps its children itself.
            while (waitpid(e.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            e.pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace zendari
