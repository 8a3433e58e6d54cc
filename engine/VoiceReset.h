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
// Takes every voice of `part` away for a whole-program apply: no owner, its
// audio record and waveguide line cleared, its control record at rest with
// every envelope off, counted as silent, so it is not rendered until a note
// starts it again.
void TakePartVoices(Engine& engine, int part);

// After a filter type change: the filter's state words, first-section output,
// feedback value and output, and the shaper's DC-blocker state restart from
// 1e-12; the coefficients snap to their new targets at the next handoff (both
// filters' after a Filter 1 change, Filter 2's after a Filter 2 change).
void ResetFilterForTypeChange(VoiceAudio& va, int filter);

// After a formant mode change: every formant history word restarts from
// 1e-12 and the coefficients snap at the next handoff.
void ResetFormantForModeChange(VoiceAudio& va);

}  // namespace zendari
