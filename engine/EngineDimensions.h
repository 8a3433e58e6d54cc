// Fixed dimensions of the engine: parts, voices, block length, rates and the
// sizes of the per-voice and per-part records. Every buffer of the engine is
// sized from these numbers; nothing is allocated while audio runs.
#pragma once

#include <cstdint>

namespace zendari {

constexpr int numParts = 12;
constexpr int numVoices = 64;
constexpr int blockFrames = 32;          // frames per control tick
constexpr int partSlotCount = 512;       // PartSlots / PartTargets words per part
constexpr int partMixWords = 32;         // PartMix words per part
constexpr int globalSlotCount = 128;     // global working and target slots
constexpr int voiceAudioWords = 228;     // VoiceAudio record size in 32-bit words
constexpr int voiceControlWords = 232;   // VoiceControl record size in 32-bit words
constexpr int waveguideLength = 2048;    // samples per voice waveguide line
constexpr int busFrames = blockFrames + 1;  // frame 32 carries the previous block's last frame
constexpr int defaultSampleRate = 44100;

// A voice stops being rendered once its output stayed below the silence
// threshold for this many voice samples.
constexpr int silenceLimit = 5001;

// Phases and increments use the low 24 bits of a 32-bit word: 2^24 = one cycle.
constexpr uint32_t phaseMask = 0xFFFFFF;
constexpr uint32_t phaseCycle = 0x1000000;

}  // namespace zendari
