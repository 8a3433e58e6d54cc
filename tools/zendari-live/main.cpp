// zendari-live: plays the synthesizer live without a window. Exit status 0
// after a clean stop, 2 for an unknown option or a malformed value, 1 when
// the program cannot run or the recording failed.
#include <csignal>
#include <cstdio>
#include <exception>

#include "LiveOptions.h"
#include "LiveSession.h"

namespace {

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

// SIGINT and SIGTERM are taken by the main loop with sigtimedwait: blocked
// here before any thread starts, so every thread inherits the mask.
void BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int Run(int argc, const char* const* argv) {
    using namespace zendari::live;
    const ParseOutcome parsed = ParseLiveOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zendari-live: %s\n", parsed.error.c_str());
        return exitUsage;
    }
    const LiveOptions& o = parsed.options;
    if (o.help) {
        std::fputs(LiveUsage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("zendari-live %s\n", ZENDARI_VERSION);
        return 0;
    }
    if (o.listDevices) {
        ListDevices();
        return 0;
    }
    BlockStopSignals();
    return RunLiveSession(o);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zendari-live: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "zendari-live: unexpected failure\n");
    }
    return exitFailure;
}
