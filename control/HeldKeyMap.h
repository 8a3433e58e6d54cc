// Which keys are down on which part, written only on the audio thread: key
// states (0 up, 1 held, 2 released since the part's last note-on), the last
// note-on of each part for the sequencer's key functions, and the key-learn
// requests per MIDI channel. Keys are MIDI key numbers 0..127.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "EngineDimensions.h"

namespace zendari {

enum KeyState : uint8_t { keyUp = 0, keyHeld = 1, keyReleased = 2 };

constexpr int midiKeys = 128;
constexpr int midiChannels = 16;

struct PartKeys {
    std::array<uint8_t, midiKeys> state{};
    std::array<uint8_t, midiKeys> velocity{};
    uint8_t newKey = 0;
    int32_t lastKey = 0;
    int32_t lastVelocity = 0;
    int32_t arpeggioCursor = 0;
};

// The dialog waiting for a learned key. Called on the audio thread: it must
// only hand the key over (post it), never block or allocate.
struct KeyLearnWaiter {
    void (*deliver)(void* context, int channel, int key) = nullptr;
    void* context = nullptr;
};

struct HeldKeyMap {
    std::array<PartKeys, numParts> parts{};
    // Key learn, per MIDI channel: the user-interface thread sets the waiter,
    // then raises the request (release); the audio thread takes the request
    // (acquire), stores the learned key and calls the waiter.
    std::array<std::atomic<uint8_t>, midiChannels> learnRequest{};
    std::array<std::atomic<int32_t>, midiChannels> learnedKey{};
    std::array<KeyLearnWaiter, midiChannels> learnWaiter{};
};

}  // namespace zendari
