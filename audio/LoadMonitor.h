// The load monitor of the stream path's timer callback: it times every
// callback in milliseconds, reports the time spent inside the last 100
// callbacks, and lowers the engine's voice limit by one (never below 1) when
// a window of 50 callbacks took longer than its 50 periods, or when a single
// callback took more than two periods while the machine is overloaded. The
// busy flag drops a callback that would start while the previous one runs.
#pragma once

#include <atomic>
#include <cstdint>

namespace zendari {

constexpr int loadWindowCalls = 50;
constexpr int loadReportCalls = 100;

struct LoadMonitor {
    std::atomic<uint8_t> busy{0};
    int callCounter = 0;  // 0..99
    int windowTimeMs = 0;
    int pairTimeMs = 0;
    bool overload = false;
};

// Timer thread, steps before the fill pass: false when the previous callback
// is still running (this one is dropped). Updates `reportedLoad` every 100 calls.
bool BeginTimerCallback(LoadMonitor& monitor, std::atomic<int32_t>& reportedLoad);

// Timer thread, after the fill pass: `elapsedMs` is the time the callback
// took; lowers `voiceLimit` as described above and clears the busy flag.
void EndTimerCallback(LoadMonitor& monitor, int elapsedMs, int periodMs,
                      std::atomic<int32_t>& voiceLimit);

}  // namespace zendari
