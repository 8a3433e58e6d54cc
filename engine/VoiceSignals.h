// The routable voice signals and the module-skip bits. A routing slot holds a
// signal storage index: the position of the signal in the voice record's
// signal array, so one per-part reference serves every voice of the part and
// the per-sample loop reads it without branching. Indices 0..16 are the
// VoiceSignal codes themselves; the words after them are internal signals
// that only the filters' fixed routes reference.
#pragma once

#include <cstdint>

namespace zendari {

enum VoiceSignal : int32_t {
    sigNull = 0,      // "NONE": white noise scaled by 2^-31
    sigOsc1 = 1,
    sigOsc2 = 2,
    sigOsc3 = 3,
    sigWhite = 4,
    sigPink = 5,
    sigRingmod = 6,
    sigMixer = 7,
    sigShaper = 8,
    sigFilter1 = 9,
    sigWDelay = 10,
    sigOsc1Sub = 11,
    sigFormant = 12,
    sigFilter2 = 13,
    sigSub13 = 14,
    sigSub45 = 15,
    sigMultiOsc = 16,
    voiceSignalCodes = 17,
    // Internal signals, reachable only through the filters' own routes.
    sigFilterScratch = 17,    // saturated input of whichever filter ran last
    sigFilter1First = 18,     // Filter 1 first-section output
    sigFilter2First = 19,     // Filter 2 first-section output
    signalWords = 20
};

// Resolves a selector code to its signal storage index; any code outside the
// list reads the null signal.
constexpr int32_t SignalIndexForCode(int code) {
    return (code >= 0 && code < voiceSignalCodes) ? code : sigNull;
}

// Module-skip mask (part slot 270): a set bit skips the module for every voice
// of the part.
enum SkipBit : uint32_t {
    skipOsc1 = 1u << 0,
    skipOsc2 = 1u << 1,
    skipOsc3 = 1u << 2,
    skipRingmod = 1u << 3,
    skipPink = 1u << 4,
    skipMixer = 1u << 5,
    skipMixer45 = 1u << 6,
    skipShaper = 1u << 7,
    skipWaveguide = 1u << 8,
    skipFilter1 = 1u << 9,
    skipOverdrive = 1u << 10,
    skipOsc1Sub = 1u << 11,
    skipFilter2 = 1u << 12,
    skipFormant = 1u << 13,
    skipMultiOsc = 1u << 14,
    skipAll = (1u << 15) - 1
};

}  // namespace zendari
