// Render entry points.
#include "RenderCycle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "BlockRender.h"
#include "ControlTick.h"

namespace zendari {

namespace {

// While silent, no tick runs, but the tick counter keeps real time.
bool SkipWhileSilent(Engine& e, int blocks) {
    // Looked at once per render call; the block loops below do not check it again, so a change
    // shows at the next call.
    if (e.silent.load(std::memory_order_acquire) == 0) return false;
    e.tickCounter.fetch_add(static_cast<uint32_t>(blocks), std::memory_order_relaxed);
    return true;
}

void PassToRecorder(Engine& e, const int16_t* frames, int frameCount) {
    // The count is 0 after RenderFloat's loop when the blocks filled the scratch buffer exactly,
    // or when there were none.
    if (e.recorder.append && frameCount > 0) e.recorder.append(e.recorder.context, frames, frameCount);
}

// Developer trace: frame count, time spent in this call and time since the
// end of the previous call, in steady-clock ticks.
struct CallTimer {
    Engine& e;
    std::chrono::steady_clock::time_point start;
    int frames;
    explicit CallTimer(Engine& engine, int frameCount)
        : e(engine), start(std::chrono::steady_clock::now()), frames(frameCount) {}
    ~CallTimer() {
        static_assert(std::chrono::steady_clock::is_steady);
        const auto end = std::chrono::steady_clock::now();
        char line[96];
        std::snprintf(line, sizeof line, "%8ld : %f %f", static_cast<long>(frames),
                      static_cast<double>((end - start).count()),
                      static_cast<double>((start - e.lastRenderEnd).count()));
        // Stored only after the line is formatted, since the gap needs the previous end. The end
        // time was taken before formatting, so the cost of logging counts in the next call's gap.
        e.lastRenderEnd = end;
        e.debugLog.write(e.debugLog.context, line);
    }
};

void RenderBlocks16(Synth& s, int16_t* destination, int blocks) {
    for (int b = 0; b < blocks; ++b) {
        ControlTick(s);
        // The offset counts samples, two per frame: block 3 starts at 2 * 32 * 3 = 192.
        BlockRender(s.engine, destination + 2 * blockFrames * b, nullptr, nullptr);
    }
}

}  // namespace

void RenderInterleaved16(Synth& s, int16_t* destination, int frameCount) {
    Engine& e = s.engine;
    // A negative count becomes 0 blocks; 100 frames give 3 blocks and leave the last 4 frames as
    // they were.
    const int blocks = std::max(0, frameCount) / blockFrames;
    if (SkipWhileSilent(e, blocks)) {
        std::fill(destination, destination + 2 * blockFrames * blocks, int16_t{0});
        return;
    }
    if (e.debugLog.write) {
        // The timer reports from its destructor, so this scope must close right after the blocks;
        // the recorder's time stays out of the measurement.
        CallTimer timer(e, frameCount);
        RenderBlocks16(s, destination, blocks);
    } else {
        RenderBlocks16(s, destination, blocks);
    }
    PassToRecorder(e, destination, blocks * blockFrames);
}

void RenderFloat(Synth& s, float* left, float* right, int frameCount) {
    Engine& e = s.engine;
    const int blocks = std::max(0, frameCount) / blockFrames;
    if (SkipWhileSilent(e, blocks)) {
        std::fill(left, left + blockFrames * blocks, 0.0f);
        std::fill(right, right + blockFrames * blocks, 0.0f);
        return;
    }
    constexpr int scratchBlocks = floatScratchFrames / blockFrames;
    int pending = 0;
    for (int b = 0; b < blocks; ++b) {
        ControlTick(s);
        // Float output goes straight to the caller's buffers, while the 16-bit copy the recorder
        // needs collects in the scratch buffer.
        BlockRender(e, e.floatScratch.data() + 2 * blockFrames * pending, left + blockFrames * b,
                    right + blockFrames * b);
        // The buffer must be handed over and restarted once full, or the next block would be
        // written past its end.
        if (++pending == scratchBlocks) {
            PassToRecorder(e, e.floatScratch.data(), pending * blockFrames);
            pending = 0;
        }
    }
    PassToRecorder(e, e.floatScratch.data(), pending * blockFrames);
}

}  // namespace zendari
