// Block alignment, conversion and load figure of the callback path.
#include "CallbackPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "RenderCycle.h"
#include "SampleConversion.h"

namespace zendari {

namespace {

using Clock = std::chrono::steady_clock;

// Fits an engine that renders whole blocks to device buffers of varying length. ProcessAsioBuffers
// turns away calls it may not render, then serves the buffer from carried frames alone or renders
// new blocks behind them, and measures the load last. pendingFrames lives on from call to call and
// tells how many frames at the front of the two carry arrays are valid; carriedFrames is its
// snapshot for the current call. The busy flag keeps overlapping calls away from these buffers.
constexpr float loadKeep = 0.95f;
constexpr float loadTake = 0.05f;
constexpr int loadReportCalls = 100;

// Zero bytes mean silence for signed integer and floating-point samples alike, so one fill per
// channel does for either kind.
void WriteSilence(uint8_t* left, uint8_t* right, int frames, int sampleType) {
    const std::size_t bytes = static_cast<std::size_t>(frames) * AsioSampleBytes(sampleType);
    std::memset(left, 0, bytes);
    std::memset(right, 0, bytes);
}

// A buffer no longer than the carried frames: it is served from the carry
// alone, and what is left of the carry moves to its front.
void ServeFromCarry(AsioRenderer& r, uint8_t* left, uint8_t* right, int frames, int sampleType) {
    ConvertAsioSamples(sampleType, r.leftCarry.data(), frames, left);
    ConvertAsioSamples(sampleType, r.rightCarry.data(), frames, right);
    // With 20 frames carried and a buffer of 8, the other 12 move to the front and stay pending.
    // The ranges may overlap, which a forward copy to a lower position allows.
    const int remaining = r.carriedFrames - frames;
    std::copy_n(r.leftCarry.begin() + frames, remaining, r.leftCarry.begin());
    std::copy_n(r.rightCarry.begin() + frames, remaining, r.rightCarry.begin());
    r.pendingFrames = remaining;
}

// Renders whole blocks: the carried frames first, then the staging buffers,
// keeping the frames beyond the buffer for the next one.
void RenderAligned(AsioRenderer& r, Synth& synth, uint8_t* left, uint8_t* right, int frames,
                   int sampleType) {
    // With no carry, 100 frames need 100 fresh ones: 100 % 32 leaves 4, so 28 more are rendered
    // and 128 come out in all. The next 100 then take those 28, need 72 fresh, render 96 and keep
    // 24.
    const int fresh = frames - r.carriedFrames;
    const int rest = fresh % blockFrames;
    r.pendingFrames = rest > 0 ? blockFrames - rest : 0;
    // The longest accepted buffer fits exactly: 32737 frames without a carry leave a rest of 1,
    // add 31 and fill all 32768 staging frames.
    const int renderCount = fresh + r.pendingFrames;
    RenderFloat(synth, r.leftStaging.data(), r.rightStaging.data(), renderCount);

    const int bytes = AsioSampleBytes(sampleType);
    // The old carry is converted here, before the copies at the end overwrite it with the new
    // surplus.
    ConvertAsioSamples(sampleType, r.leftCarry.data(), r.carriedFrames, left);
    ConvertAsioSamples(sampleType, r.rightCarry.data(), r.carriedFrames, right);
    ConvertAsioSamples(sampleType, r.leftStaging.data(), fresh, left + r.carriedFrames * bytes);
    ConvertAsioSamples(sampleType, r.rightStaging.data(), fresh, right + r.carriedFrames * bytes);
    std::copy_n(r.leftStaging.begin() + fresh, r.pendingFrames, r.leftCarry.begin());
    std::copy_n(r.rightStaging.begin() + fresh, r.pendingFrames, r.rightCarry.begin());
}

void MeasureLoad(CallbackPath& path, Clock::time_point start, int framesRendered) {
    AsioLoad& l = path.load;
    const Clock::time_point end = Clock::now();
    // The first call has no earlier end to measure from, so it only records its own.
    if (l.hasPreviousEnd) {
        // The load is the time inside this call divided by the time since the previous call ended.
        // A call of 2 ms in a cycle of 5 ms gives 0.4 and lifts a smoothed load of 0 to 0.02.
        const double inside = static_cast<double>((end - start).count());
        const double cycle = static_cast<double>((end - l.previousEnd).count());
        const float load = cycle > 0.0 ? static_cast<float>(inside / cycle) : 0.0f;
        l.smoothedLoad = l.smoothedLoad * loadKeep + load * loadTake;
        // Every hundredth measured call publishes the figure: a smoothed load of 0.4 with a period
        // of 11 is stored as 440.
        if (++l.callCounter == loadReportCalls) {
            const float period = static_cast<float>(path.periodMs.load(std::memory_order_relaxed));
            path.reportedLoad->store(static_cast<int32_t>(100.0f * l.smoothedLoad * period),
                                     std::memory_order_relaxed);
            l.callCounter = 0;
        }
        if (path.trace && path.trace->enabled.load(std::memory_order_relaxed)) {
            char line[64];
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
    if (frames <= 0) return;
    if (synth.engine.silent.load(std::memory_order_acquire) != 0 || frames > asioLargestBuffer) {
        WriteSilence(left, right, frames, sampleType);
        return;
    }
    if (synth.engine.running.load(std::memory_order_acquire) == 0) return;
    // The exchange tests and claims the flag in one step. Its acquire pairs with the release store
    // below, so this call sees the carry the last one left.
    if (path.load.busy.exchange(1, std::memory_order_acquire) != 0) {
        if (path.trace) AddTraceLine(*path.trace, "ASIO Overrun");
        return;
    }
    AsioRenderer& r = path.renderer;
    // The snapshot must come first, because both helpers write a new pendingFrames.
    r.carriedFrames = r.pendingFrames;
    if (r.carriedFrames >= frames)
        ServeFromCarry(r, left, right, frames, sampleType);
    else
        RenderAligned(r, synth, left, right, frames, sampleType);
    path.load.busy.store(0, std::memory_order_release);
    // The traced count leaves out frames that came from the carry: a buffer of 100 with 28 carried
    // counts 72, and one served wholly from the carry counts 0.
    MeasureLoad(path, start, frames - std::min(r.carriedFrames, frames));
}

}  // namespace zendari
