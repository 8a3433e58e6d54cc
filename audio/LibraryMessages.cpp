// Silencing libjack and alsa-lib.
#include "LibraryMessages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

namespace zendari {

namespace {

void QuietJack(const char*) {}

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietLibraryMessages() {
    // The three handlers are process-wide settings that point at functions doing nothing, so
    // installing them again changes nothing.
    jack_set_error_function(QuietJack);
    jack_set_info_function(QuietJack);
    snd_lib_error_set_handler(QuietAlsa);
}

}  // namespace zendari
