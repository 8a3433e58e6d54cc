// Block alignment, conversion and load figure of the callback path.
#include "CallbackPath.h"

#include <cstdio>
#include <cstring>

#include "SampleConversion.h"

namespace zendari {

namespace {

using Clock = std::chrono::steady_clock;

// Fills the device's two channel buffers from the engine and measures how much of each cycle that
// takes. ProcessAsioBuffers first settles the cases that render nothing, then renders floats
// through the rate adapter into the staging arrays, converts each channel to the device's type and
// passes the timing to MeasureLoad. The load state carries over from call to call, and the result
// reaches other threads through an atomic.
constexpr float loadKeep = 0.95f;
constexpr float loadTake = 0.05f;
constexpr int loadReportCalls = 100;

void WriteSilence(uint8_t* left, uint8_t* right, int frames, int sampleType) {
    const std::size_t bytes = static_cast<std::size_t>(frames) * AsioSampleBytes(sampleType);
    std::memset(left, 0, bytes);
    std::memset(right, 0, bytes);
}

void MeasureLoad(CallbackPath& path, Clock::time_point start, int framesRendered) {
    AsioLoad& l = path.load;
    const Clock::time_point end = Clock::now();
    // The first call has no earlier end to measure a cycle from, so it only records its own.
    if (l.hasPreviousEnd) {
        const double inside = static_cast<double>((end - start).count());
        const double cycle = static_cast<double>((end - l.previousEnd).count());
        // 2 ms inside a 10 ms cycle is a load of 0.2. Starting from 0, the smoothed value then
        // moves to 0.01.
        const float load = cycle > 0.0 ? static_cast<float>(inside / cycle) : 0.0f;
        l.smoothedLoad = l.smoothedLoad * loadKeep + load * loadTake;
        if (++l.callCounter == loadReportCalls) {
            const float period = static_cast<float>(path.periodMs.load(std::memory_order_relaxed));
            // With a smoothed load of 0.2 and a period of 11 ms this stores 220.
            path.reportedLoad->store(static_cast<int32_t>(100.0f * l.smoothedLoad * period),
                                     std::memory_order_relaxed);
            l.callCounter = 0;
        }
        if (path.trace && path.trace->enabled.load(std::memory_order_relaxed)) {
            char line[64];
            // At its minimum widths the line has 34 characters, within the 39 a trace entry keeps.
            std::snprintf(line, sizeof line, "%8ld : %8.0f %8.0f %5.3f",
                          static_cast<long>(framesRendered), inside, cycle,
                          static_cast<double>(load));
            AddTraceLine(*path.trace, line);
        }
    }
    l.previousEnd = end;
    l.hasPreviousEnd = true;
}

}  // namespace

void ProcessAsioBuffers(CallbackPath& path, uint8_t* left, uint8_t* right, int frames,
                        int sampleType) {
    const Clock::time_point start = Clock::now();
    Synth& synth = *path.synth;
    // Stops a negative count before WriteSilence casts it to an unsigned size.
    if (frames <= 0) return;
    // The limit is 32768 - 31 = 32737 frames, so a block begun within it still fits the staging
    // arrays.
    if (synth.engine.silent.load(std::memory_order_acquire) != 0 || frames > asioLargestBuffer) {
        WriteSilence(left, right, frames, sampleType);
        return;
    }
    if (synth.engine.running.load(std::memory_order_acquire) == 0) return;
    // The exchange claims the path in one step. A call that finds it taken returns at once,
    // without waiting on the audio thread.
    if (path.load.busy.exchange(1, std::memory_order_acquire) != 0) {
        if (path.trace) AddTraceLine(*path.trace, "ASIO Overrun");
        return;
    }
    AsioRenderer& r = path.renderer;
    const int rendered =
        RenderAdapted(path.adapter, synth, r.leftStaging.data(), r.rightStaging.data(), frames);
    ConvertAsioSamples(sampleType, r.leftStaging.data(), frames, left);
    ConvertAsioSamples(sampleType, r.rightStaging.data(), frames, right);
    path.load.busy.store(0, std::memory_order_release);
    MeasureLoad(path, start, rendered);
}

}  // namespace zendari
