// The sound libraries' own messages (libjack, alsa-lib) kept off the
// terminal: a missing sound card or JACK server is normal here, and Zendari
// reports what matters in its own words. Idempotent; user-interface thread.
#pragma once

namespace zendari {

void QuietLibraryMessages();

}  // namespace zendari
