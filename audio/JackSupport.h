// What the JACK clients of Zendari share: the name of the server they
// connect to ($JACK_DEFAULT_SERVER, else "default"), and whether that server
// answers. User-interface thread.
#pragma once

#include <string>

namespace zendari {

std::string JackServerName();

// Opens and closes a probe client; never starts a server.
bool JackServerRunning();

}  // namespace zendari
