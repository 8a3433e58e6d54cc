// What the JACK clients of Zendari share: the name of the server they
// connect to ($JACK_DEFAULT_SERVER, else "default"), and whether that server
// answers. User-interface thread.
#pragma once

#include <string>

namespace zendari {

std::string JackServerName();

// Opens and closes a probe client; never starts a server.
bool JackServerRunning();

// Whether a JACK server of that name has its request socket in place, and
// whether something listens on it (a connection attempt that never blocks
// and sends nothing). A server that went away without a word leaves no
// listener behind; a stalled one still has its socket listening. False for
// both when the JACK library in use has no such socket (PipeWire's).
bool JackServerSocketExists(const std::string& serverName);
bool JackServerListens(const std::string& serverName);

}  // namespace zendari
