// State and memories of the insert effects of each part (overdrive, delay,
// modulation effect) and of the global reverb and chorus. Plain fixed-size
// records. The words the user-interface thread writes (the delay lowpass and
// overdrive crossover coefficients, the reverb setup) are atomics; the rest
// belongs to the audio thread. Delays are in samples, phases 24 bits of 32.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "VoiceRecords.h"

namespace zendari {

constexpr int echoLineLength = 32768;
constexpr int modLineLength = 4096;
constexpr int reverbLineLength = 16384;
constexpr int allpassLineLength = 4096;
constexpr int chorusLineLength = 4096;
constexpr int reverbLineCount = 6;
constexpr int reverbAllpassStages = 6;  // per diffuser; left 0..5, right 6..11
constexpr int modDelayCount = 4;        // LFOs and lines of the modulation effect and chorus
constexpr int phaserStages = 8;

// Effect ramps reach a new target in one tick of 32 frames and are advanced
// once per frame before use.
inline void RampOverTick(FloatRamp& ramp, float target) {
    ramp.inc = (target - ramp.value) * (1.0f / blockFrames);
}

inline float AdvanceRamp(FloatRamp& ramp) {
    return ramp.value += ramp.inc;
}

// An effect rests while its input is silent and nothing it holds could be
// heard: every value it wrote into its lines and states during its longest
// memory's worth of frames stayed below restLevel (-160 dB), so its lines
// hold nothing louder and its output stays far below -120 dB. A resting
// effect skips its work (its output is taken as 0) but keeps its ramps and
// line positions moving as if it ran, so it carries on in step when input
// returns.
constexpr float restLevel = 1e-8f;

struct EffectRest {
    int32_t quietFrames = 0;

    bool Resting(int32_t memoryFrames) const { return quietFrames >= memoryFrames; }
    // One frame: whether its input was silent and every value it wrote below
    // restLevel.
    void Count(bool quiet) {
        constexpr int32_t ceiling = 1 << 30;
        quietFrames = quiet ? (quietFrames < ceiling ? quietFrames + 1 : ceiling) : 0;
    }
};

// Whether every value is below restLevel in magnitude (a NaN is not).
template <typename... Values>
inline bool BelowRest(Values... v) {
    return (((v < restLevel) & (v > -restLevel)) & ... & true);
}

enum OverdriveType { overdriveHard = 0, overdriveSoft = 1, overdriveTape = 2, overdriveTube = 3 };
enum EchoType { echoStereo = 0, echoMono = 1, echoCross = 2 };
enum ModEffectType { modPhaser = 0, modFlanger = 1, modChorus = 2 };

// Crossover coefficient order of the overdrive (odCoef and its ramps).
enum OverdriveCoef { odLowGain = 0, odLowPole = 1, odHighGain = 2, odHighPole = 3 };

// Part overdrive: settings taken once per tick, ramps, filter states.
struct OverdriveState {
    int32_t on = 0;
    int32_t type = overdriveHard;
    float tone = 0.0f;
    FloatRamp coef[4];  // A, B, C, D in OverdriveCoef order
    FloatRamp input, compensation;
    float low = 0.0f, high = 0.0f, prevIn = 0.0f;
    float dc = 0.0f;
    EffectRest rest;
};

// Part delay: settings taken once per tick, lowpass states, write position.
struct EchoState {
    int32_t on = 0;
    int32_t type = echoStereo;
    int32_t time[2] = {1, 1};
    float feedback = 0.0f, level = 0.0f;
    float a = 1.0f, b = 0.0f;  // lowpass y = a x - b y_prev, copied per tick
    float lowpass[2] = {};
    int32_t writePos = 0;
    EffectRest rest;
};

// Part modulation effect: four LFOs, four fractional delays, feedback.
struct ModEffectState {
    int32_t on = 0;
    int32_t type = modPhaser;
    uint32_t rate[modDelayCount] = {};  // phase increment per tick
    uint32_t phase[modDelayCount] = {};
    float lfo[modDelayCount] = {};
    FloatRamp delay[modDelayCount];
    FloatRamp feedback;
    float level = 0.0f;
    int32_t writePos = 0;
    float phaserOut = 0.0f;
    float phaserState[phaserStages] = {};
    EffectRest rest;
};

struct PartEffectState {
    // Written by the user-interface thread when "Echo/Delay HiCut" (lowpass
    // y = delayA x - delayB y_prev) and "Overdrive cutoff" are applied.
    std::atomic<float> delayA{1.0f}, delayB{0.0f};
    std::atomic<float> odCoef[4]{};  // c + 1, c, 2 - e, e
    // Running state of the audio thread.
    OverdriveState od;
    EchoState echo;
    ModEffectState mod;
};

struct PartEffectLines {
    std::array<std::array<float, echoLineLength>, 2> echo;
    std::array<std::array<float, modLineLength>, modDelayCount> mod;
};

struct ReverbState {
    std::array<float, reverbLineLength> predelay;
    std::array<std::array<float, reverbLineLength>, reverbLineCount> lines;
    std::array<std::array<float, allpassLineLength>, 2 * reverbAllpassStages> allpass;
    // Setup, written by SetupReverb on the user-interface thread.
    std::atomic<int32_t> predelayLength{1};
    std::atomic<int32_t> lineLength[reverbLineCount]{2, 2, 2, 2, 2, 2};
    std::atomic<float> lineGain[reverbLineCount]{};
    std::atomic<int32_t> allpassLength[2 * reverbAllpassStages]{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::atomic<float> allpassCoef[reverbAllpassStages]{};
    std::atomic<float> dampA{1.0f}, dampB{0.0f};
    // Running state.
    float dampPrev[reverbLineCount][4] = {};
    int32_t readPos = 0;
    int32_t allpassPos = 0;
    EffectRest rest;
};

struct ChorusState {
    std::array<std::array<float, chorusLineLength>, modDelayCount> lines;
    int32_t on = 0;
    float feedback = 0.0f, level = 0.0f;  // taken once per tick
    int32_t writePos = 0;
    FloatRamp delay[modDelayCount];
    uint32_t phase[modDelayCount] = {};
    EffectRest rest;
};

}  // namespace zendari
