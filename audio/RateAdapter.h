// Playing the engine into a device or host that runs at another sample rate.
// The engine renders at 22,050, 32,000, 44,100 or 48,000 Hz only; at any
// other outside rate (8,000 to 768,000 Hz) it renders at the supported rate
// that suits and libsamplerate converts its blocks, at a fixed ratio, to the
// outside rate. Any number of outside frames per call (1 up to the maximum
// set up), changing every call; the engine still runs whole 32-frame
// blocks. The conversion delays the sound by a fixed number of outside
// frames, reported; at a supported rate there is no conversion and no delay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BlockAlignment.h"
#include "Synth.h"

namespace zendari {

constexpr int lowestOutsideRate = 8000;
constexpr int highestOutsideRate = 768000;

struct RateConverter;

struct RateAdapter {
    RateAdapter();
    ~RateAdapter();
    RateAdapter(const RateAdapter&) = delete;
    RateAdapter& operator=(const RateAdapter&) = delete;

    int outsideRate = 0;  // 0 until set up: frames pass at the engine's rate
    int engineRate = 0;
    int maxFrames = 0;
    int latencyFrames = 0;                     // outside frames the conversion delays the sound
    uint64_t outsideFrames = 0;                // served since set-up
    BlockAligner aligner;                      // used when no conversion runs
    std::unique_ptr<RateConverter> converter;  // null when no conversion runs
};

// The engine rate for an outside rate: the rate itself when the engine
// supports it; above 48 kHz, 44,100 Hz for the multiples of 44,100 (88.2,
// 176.4, 352.8 kHz) and 48,000 Hz for every other rate (96, 192 kHz, ...);
// below 48 kHz, the lowest supported rate above it, so that the engine
// never renders a narrower band than the outside carries. 0 outside the
// range of 8,000 to 768,000 Hz.
int EngineRateFor(int outsideRate);

// User-interface thread, while the audio thread does not use the adapter:
// prepares it for `outsideRate` and calls of up to `maxFrames` outside
// frames (allocates). The caller sets the engine to `engineRate` before the
// first render. False with `error` set when the rate is outside the range or
// the converter cannot be made; the adapter then serves frames unconverted.
bool SetUpRateAdapter(RateAdapter& adapter, int outsideRate, int maxFrames, std::string& error);

bool RateAdapterConverts(const RateAdapter& adapter);

// Audio thread: writes `frames` (1 .. maxFrames) outside frames to each
// channel, rendering the engine as far as they need. No allocation, lock or
// system call. Returns the engine frames rendered for them.
int RenderAdapted(RateAdapter& adapter, Synth& synth, float* left, float* right, int frames);

// Audio thread, before RenderAdapted: the time of the outside frame
// `frameInCall` of the coming call, in milliseconds since set-up, to stamp a
// MIDI message that arrived at that frame for PushEvent (on a time line
// whose origin the caller chooses). The event queue keeps the messages'
// relative timing, so the conversion's fixed delay needs no correction here:
// the sound of every message comes latencyFrames later, as all sound does.
// The queue looks at most 16 engine blocks ahead: a caller whose calls are
// longer renders them in pieces, pushing each message before the piece that
// begins at its frame.
double OutsideFrameMs(const RateAdapter& adapter, int frameInCall);

}  // namespace zendari
