// JACK server name and probe.
#include "JackSupport.h"

#include <jack/jack.h>

#include <cstdlib>

#include "LibraryMessages.h"

namespace zendari {

std::string JackServerName() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    // A variable that is set but empty counts as unset.
    return name && *name ? name : "default";
}

bool JackServerRunning() {
    QuietLibraryMessages();
    jack_status_t status{};
    // JackNoStartServer makes the open fail when no server is up, so the probe cannot launch one.
    jack_client_t* probe = jack_client_open("zendari-probe", JackNoStartServer, &status);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

}  // namespace zendari
