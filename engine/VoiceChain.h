// The modules of the voice chain in their fixed order, and which of them the
// part's module-skip mask leaves running (white noise and the null signal,
// and the amplifier as a whole, always run).
#pragma once

#include <cstdint>

#include "VoiceSignals.h"

namespace zendari {

enum ChainModule : int {
    modOsc1,
    modOsc2,
    modOsc3,
    modSubHarmonic,
    modMultiOsc,
    modRingmod,
    modNoise,  // white noise and the null signal
    modPink,
    modMixer,  // inputs 4 and 5 under their own bit
    modWaveguide,
    modShaper,
    modFilter1,
    modFilter2,
    modFormant,
    modAmplifier,
    chainModuleCount
};

constexpr uint32_t moduleSkipBit[chainModuleCount] = {
    skipOsc1,  skipOsc2,      skipOsc3,   skipOsc1Sub, skipMultiOsc, skipRingmod, 0, skipPink,
    skipMixer, skipWaveguide, skipShaper, skipFilter1, skipFilter2,  skipFormant, 0};

inline bool ModuleRuns(int module, uint32_t skip) {
    return !(skip & moduleSkipBit[module]);
}

}  // namespace zendari
