// JACK server name and probe.
#include "JackSupport.h"

#include <jack/jack.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "LibraryMessages.h"

namespace zendari {

// Names the JACK server and tells whether it is there, either by opening a probe client or by
// looking at its socket file and trying to connect, which needs no JACK client.
std::string JackServerName() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? name : "default";
}

namespace {

// The JACK server's request socket: /dev/shm/jack_NAME_UID_0.
std::string ServerSocketPath(const std::string& serverName) {
    return "/dev/shm/jack_" + serverName + "_" + std::to_string(getuid()) + "_0";
}

}  // namespace

bool JackServerSocketExists(const std::string& serverName) {
    struct stat info{};
    return stat(ServerSocketPath(serverName).c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool JackServerListens(const std::string& serverName) {
    const std::string path = ServerSocketPath(serverName);
    sockaddr_un address{};
    // The copy below includes the terminating zero, so a path that fills the array is already too
    // long.
    if (path.size() >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;  // cannot tell: taken as still there
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    if (result == 0) return true;
    // A refused connection means the socket file has no listener, and ENOENT that the file is
    // gone. Other errors, such as EAGAIN from a full backlog, count as listening.
    return error != ECONNREFUSED && error != ENOENT;
}

bool JackServerRunning() {
    QuietLibraryMessages();
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("zendari-probe", JackNoStartServer, &status);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

}  // namespace zendari
