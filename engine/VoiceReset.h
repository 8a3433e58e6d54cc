// Voice reset operations used by note handling: clearing a voice's waveguide
// line, its filter/formant/DC-blocker/waveguide states, restarting its noise
// generator, and clearing its whole audio record. Audio thread (or any thread
// while the voice is not allotted).
#pragma once

#include "Engine.h"

namespace zendari {

constexpr uint32_t noiseRestartSeed = 486723u;

void ClearWaveguideLine(Engine& engine, int voice);
void ClearVoiceStates(Engine& engine, int voice);
void RestartNoise(Engine& engine, int voice);
// Clears the whole VoiceAudio record except the voice-reset request flag.
void ClearVoiceAudio(Engine& engine, int voice);

}  // namespace zendari
