// The window's part in the monitor thread's pass. Each hook runs on the
// monitor thread and only posts to the user-interface thread: a MIDI program
// change as program synchronisation (1 and the packed request), the view's
// live displays every pass, a look at the output path every fifth pass (100
// ms), the voice limit and the load in percent every fourth pass, and the
// problems the pass met (a recorder or trace file that cannot be written).
#pragma once

class QObject;

namespace zendari {

class CZendariView;
struct AppServices;
struct Monitor;

constexpr int audioPollEveryPasses = 5;

// What the hooks post to and read: the main window receives the posted
// messages, the view takes the live displays, the services give the load.
struct MonitorTargets {
    QObject* window = nullptr;
    CZendariView* view = nullptr;
    const AppServices* services = nullptr;
};

// User-interface thread, before the monitor thread starts; `targets` and
// what it names outlive the thread.
void ConnectMonitorHooks(Monitor& monitor, MonitorTargets& targets);

}  // namespace zendari
