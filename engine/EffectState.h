// State and memories of the insert effects of each part (overdrive, delay,
// modulation effect) and of the global reverb and chorus. Plain fixed-size
// records; all of it is cleared after a project load.
#pragma once

#include <array>
#include <cstdint>

#include "VoiceRecords.h"

namespace zendari {

constexpr int echoLineLength = 32768;
constexpr int modLineLength = 4096;
constexpr int reverbLineLength = 16384;
constexpr int allpassLineLength = 4096;
constexpr int chorusLineLength = 4096;

struct PartEffectState {
    // Modulation effect: four LFOs, four fractional delays, feedback.
    float modRate[4] = {};
    uint32_t modPhase[4] = {};
    float modLfo[4] = {};
    FloatRamp modDelay[4];
    FloatRamp modFeedback;
    int32_t modWritePos = 0;
    float phaserOut = 0.0f;
    float phaserState[8] = {};
    // Delay.
    int32_t delayTime[2] = {};
    float delayA = 1.0f, delayB = 0.0f;  // HiCut lowpass
    int32_t delayWritePos = 0;
    float delayLowpass[2] = {};
    // Overdrive: crossover coefficients A, B, C, D and their ramps.
    float odCoef[4] = {};
    FloatRamp odRamp[4];
    float odLow = 0.0f, odHigh = 0.0f, odPrevIn = 0.0f;
    FloatRamp odInput, odCompensation;
    float odDc = 0.0f;
};

struct PartEffectLines {
    std::array<std::array<float, echoLineLength>, 2> echo;
    std::array<std::array<float, modLineLength>, 4> mod;
};

struct ReverbState {
    std::array<float, reverbLineLength> predelay;
    std::array<std::array<float, reverbLineLength>, 6> lines;
    std::array<std::array<float, allpassLineLength>, 12> allpass;  // 0..5 left, 6..11 right
    int32_t predelayLength = 1;
    int32_t lineLength[6] = {};
    float lineGain[6] = {};
    int32_t allpassLength[12] = {};
    float allpassCoef[6] = {};
    float dampA = 1.0f, dampB = 0.0f;
    float dampPrev[6][4] = {};
    int32_t readPos = 0;
    int32_t allpassPos = 0;
};

struct ChorusState {
    std::array<std::array<float, chorusLineLength>, 4> lines;
    int32_t writePos = 0;
    FloatRamp delay[4];
    uint32_t phase[4] = {};
};

}  // namespace zendari
