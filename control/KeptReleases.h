// Releases kept aside when a MIDI ring (the timed event queue, a MIDI
// input's inlet) is full: per MIDI channel, the keys whose note-off waits
// (with its release velocity), and the latest value of a sustain release and
// of each channel-mode controller (120..127). It cannot fill up: a second
// note-off of a key that already waits merges with the first. While releases
// wait, the ring takes nothing new, so they are delivered after everything it
// holds and before anything that came after them. One producer thread and
// one consumer thread (they may be the same); no lock, no allocation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "HeldKeyMap.h"

namespace zendari {

// The sustain pedal (64) and the channel-mode controllers 120..127.
constexpr int keptControllers = 9;
constexpr int keyWords = midiKeys / 32;
constexpr int maxKeptMessages = midiChannels * (midiKeys + keptControllers);

struct KeptReleases {
    std::array<std::array<std::atomic<uint32_t>, keyWords>, midiChannels> keys{};
    std::array<std::array<std::atomic<uint8_t>, midiKeys>, midiChannels> velocity{};
    std::array<std::atomic<uint16_t>, midiChannels> controllers{};  // bit per kept controller
    std::array<std::array<std::atomic<uint8_t>, keptControllers>, midiChannels> value{};
    std::atomic<uint32_t> timeStamp{0};  // of the latest release kept
    std::atomic<uint32_t> posted{0};     // producer: one more for every release kept
    std::atomic<uint32_t> taken{0};      // consumer: the posts delivered so far
};

// What the consumer took in one go, as messages in delivery order: per
// channel the note-offs by key, then the sustain release, then the
// channel-mode controllers by number.
struct KeptBatch {
    std::array<uint32_t, maxKeptMessages> messages{};
    int count = 0;
    uint32_t posted = 0;
    uint32_t timeStamp = 0;
};

// Any thread. A note-off (or a note-on of velocity 0), a sustain release
// (controller 64 below 64) or a channel-mode message (controllers 120..127).
bool IsReleaseMessage(uint32_t message);

// Where a ring's producer puts a message: into the ring, aside (a release
// when the ring is full, or while releases wait), or nowhere (any other
// message then). `pending` is what the ring holds; the last `releaseRoom` of
// its `capacity` entries are for releases only.
enum class Admission { ring, keepAside, drop };
Admission AdmitMessage(const KeptReleases& kept, uint32_t message, uint32_t pending,
                       uint32_t capacity, uint32_t releaseRoom);

// Producer: places a message as AdmitMessage says: keeps a release aside or
// counts a drop in `dropped`; `ring` tells the caller to store it in the ring.
enum class Placement { ring, keptAside, dropped };
Placement PlaceMessage(KeptReleases& kept, std::atomic<uint32_t>& dropped, uint32_t message,
                       uint32_t timeStamp, uint32_t pending, uint32_t capacity,
                       uint32_t releaseRoom);

// Either thread: releases wait that the consumer has not delivered.
bool KeptReleasesWaiting(const KeptReleases& kept);

// Producer: keeps a release (IsReleaseMessage) aside.
void KeepRelease(KeptReleases& kept, uint32_t message, uint32_t timeStamp);

// Consumer: takes every waiting release into `batch`; after delivering them
// all, FinishKeptReleases lets the producer use the ring again.
void TakeKeptReleases(KeptReleases& kept, KeptBatch& batch);
void FinishKeptReleases(KeptReleases& kept, const KeptBatch& batch);

}  // namespace zendari
