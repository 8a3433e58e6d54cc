// The window's part in the monitor thread's pass. Each hook runs on the
// monitor thread and only posts to the user-interface thread: a MIDI program
// change as program synchronisation (1 and the packed request), the view's
// live displays every pass, a look at the output path every fifth pass (100
// ms), the voice limit and the load in percent every fourth pass, and the
// problems the pass met (a recorder or trace file that cannot be written).
#pragma once

namespace zendari {

class CMainFrame;
struct Monitor;

constexpr int audioPollEveryPasses = 5;

// User-interface thread, before the monitor thread starts; `frame` has its
// services attached and outlives the thread.
void ConnectMonitorHooks(Monitor& monitor, CMainFrame& frame);

}  // namespace zendari
