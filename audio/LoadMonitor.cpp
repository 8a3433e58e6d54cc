// Load monitor of the timer callback.
#include "LoadMonitor.h"

namespace zendari {

namespace {

constexpr int singleCallPeriods = 2;

void LowerVoiceLimit(std::atomic<int32_t>& voiceLimit) {
    const int32_t limit = voiceLimit.load(std::memory_order_relaxed);
    if (limit > 1) voiceLimit.store(limit - 1, std::memory_order_relaxed);
}

}  // namespace

bool BeginTimerCallback(LoadMonitor& m, std::atomic<int32_t>& reportedLoad) {
    // Testing and claiming the flag are one step. A true result must be followed by
    // EndTimerCallback, or all later callbacks are dropped.
    if (m.busy.exchange(1, std::memory_order_acquire) != 0) return false;
    // A window closes when the counter stands at 50 and at 100; at 100 the sum is also published
    // and counting restarts.
    if (m.callCounter % loadWindowCalls == 0) {
        m.pairTimeMs += m.windowTimeMs;
        if (m.callCounter % loadReportCalls == 0) {
            reportedLoad.store(m.pairTimeMs, std::memory_order_relaxed);
            m.overload = false;
            m.callCounter = 0;
            m.pairTimeMs = 0;
        }
        m.overload = false;
        m.windowTimeMs = 0;
    }
    ++m.callCounter;
    return true;
}

void EndTimerCallback(LoadMonitor& m, int elapsedMs, int periodMs,
                      std::atomic<int32_t>& voiceLimit) {
    m.windowTimeMs += elapsedMs;
    // With a 10 ms period a single callback must exceed 20 ms and a window 500 ms. This test comes
    // first, so the callback that raises the flag lowers the limit only once.
    if (m.overload && elapsedMs > singleCallPeriods * periodMs) LowerVoiceLimit(voiceLimit);
    if (m.windowTimeMs > loadWindowCalls * periodMs) {
        LowerVoiceLimit(voiceLimit);
        m.windowTimeMs = 0;
        m.overload = true;
    }
    m.busy.store(0, std::memory_order_release);
}

}  // namespace zendari
