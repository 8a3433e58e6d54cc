// The callback output path (JACK, ALSA hardware devices): at every buffer the
// device asks for, the engine renders whole 32-frame blocks of float frames,
// which are converted to the device's sample type and written to its first
// two channels. Frames rendered beyond the buffer (fewer than 32) are carried
// into the next one, so any buffer size is served without changing the block
// timing; a device at a rate the engine cannot run at gets the engine's
// frames converted to its rate. Also measures the path's load. Buffers of up
// to 32,737 frames.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "DebugTrace.h"
#include "RateAdapter.h"
#include "Synth.h"

namespace zendari {

constexpr int asioStagingFrames = 32768;
constexpr int asioLargestBuffer = asioStagingFrames - (blockFrames - 1);

// The float frames of a buffer before they are converted to the device's
// sample type.
struct AsioRenderer {
    std::array<float, asioStagingFrames> leftStaging{};
    std::array<float, asioStagingFrames> rightStaging{};
};

// Load measurement of the path (audio thread, apart from the busy flag).
struct AsioLoad {
    std::atomic<uint8_t> busy{0};
    bool hasPreviousEnd = false;
    std::chrono::steady_clock::time_point previousEnd{};
    float smoothedLoad = 0.0f;
    int callCounter = 0;
};

struct CallbackPath {
    AsioRenderer renderer;
    // Block alignment, and the conversion to the device's rate when the
    // engine cannot run at it; set up by the device's start.
    RateAdapter adapter;
    AsioLoad load;
    Synth* synth = nullptr;
    DebugTrace* trace = nullptr;
    // Milliseconds inside the last 100 timer callbacks (stream path), or
    // 100 x smoothed load x period here; shared by both paths, read by the
    // monitor thread.
    std::atomic<int32_t>* reportedLoad = nullptr;
    // The streaming period of the engine rate, set with the rate.
    std::atomic<int32_t> periodMs{11};
};

// Audio thread (the device's callback). Writes `frames` samples of
// `sampleType` to each of the two channel buffers: silence while the engine is
// silent; nothing while the engine running flag is clear or a previous call
// is still running (traced as "ASIO Overrun"); otherwise the rendered frames.
// A buffer larger than asioLargestBuffer is answered with silence.
void ProcessAsioBuffers(CallbackPath& path, uint8_t* left, uint8_t* right, int frames,
                        int sampleType);

}  // namespace zendari
