// The effects behind the voices: each part's insert chain (overdrive, delay,
// modulation effect) and the global reverb and chorus. The per-frame routines
// run inside the block render; the per-tick coefficient work runs in the
// control tick. Audio thread unless noted.
#pragma once

#include "Engine.h"

namespace zendari {

// Part insert chain on one frame of the part's bus (overdrive, delay,
// modulation effect, in that order); an effect that is off costs one test.
void ProcessPartEffects(Engine& engine, int part, float& left, float& right);

// Whether every effect of the part's chain that is on rests (EffectState.h):
// with silent input the chain then gives silence.
bool PartEffectsRest(const Engine& engine, int part);
// `frames` frames of the resting chains of `count` parts with silent input,
// at once: what ProcessPartEffects would do to their ramps and line
// positions.
void RestPartsEffects(Engine& engine, const int* parts, int count, int frames);
// Counts every effect's quiet frames from 0 again, so that none rests within
// the next block (which is shorter than every rest length).
void ForgetEffectRests(Engine& engine);

// Global reverb and chorus on one frame: each reads its send and adds its
// output to the dry sums.
// Whether the reverb (the chorus) is off or rests, so that with silent sends
// it adds nothing; RestReverb (RestChorus) moves it on by `frames` frames of
// silent sends at once, as ProcessReverb (ProcessChorus) would.
bool ReverbRests(const Engine& engine);
bool ChorusRests(const Engine& engine);
void RestReverb(Engine& engine, int frames);
void RestChorus(Engine& engine, int frames);
void ProcessReverb(Engine& engine, float sendLeft, float sendRight, float& dryLeft,
                   float& dryRight);
void ProcessChorus(Engine& engine, float sendLeft, float sendRight, float& dryLeft,
                   float& dryRight);

// Control-tick work: the chorus LFOs and delay ramps (step 8), then each
// active part's overdrive, delay and modulation-effect coefficients (step 9).
void ChorusTick(Engine& engine);
void PartEffectsTick(Engine& engine);

// Reverb line lengths, gains and diffuser setup from the global slots and the
// rate; run on every change of a reverb parameter and of the rate.
// User-interface thread.
void SetupReverb(Engine& engine);

// Zeroes every per-part and global effect memory and state (after a project
// load), and one part's lines, state and bus (when all its voices are taken
// away). The coefficients derived from parameters (delay lowpass, overdrive
// crossover, reverb setup) are kept. User-interface thread while the part or
// the engine is silent.
void ClearEffectMemories(Engine& engine);
void ClearPartEffects(Engine& engine, int part);

}  // namespace zendari
