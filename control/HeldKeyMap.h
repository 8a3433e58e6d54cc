// Which keys are down on which part, written only on the audio thread: key
// states (0 up, 1 held, 2 released since the part's last note-on), the last
// note-on of each part for the sequencer's key functions, and the key-learn
// requests per MIDI channel.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "EngineDimensions.h"

namespace zendari {

enum KeyState : uint8_t { keyUp = 0, keyHeld = 1, keyReleased = 2 };

struct PartKeys {
    std::array<uint8_t, 128> state{};
    std::array<uint8_t, 128> velocity{};
    uint8_t newKey = 0;
    int32_t lastKey = 0;
    int32_t lastVelocity = 0;
    int32_t arpeggioCursor = 0;
};

struct HeldKeyMap {
    std::array<PartKeys, numParts> parts{};
    // Key learn, per MIDI channel: the user-interface thread raises the
    // request, the audio thread answers with the learned key.
    std::array<std::atomic<uint8_t>, 16> learnRequest{};
    std::array<std::atomic<int32_t>, 16> learnedKey{};
};

}  // namespace zendari
