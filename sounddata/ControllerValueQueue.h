// A fixed-size single-producer single-consumer queue that carries the values
// of mapped MIDI controllers from the audio thread to the user-interface
// thread. No allocation, no lock: the entries are plain data published by the
// release store of the write index and handed back by the release store of
// the read index. A full queue drops the newest value and counts it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace zendari {

// One controller move for one part: the parameter address the controller is
// mapped to and the controller value 0..127.
struct ControllerValue {
    int16_t part = 0;
    int16_t space = 0;
    int16_t index = 0;
    int16_t value = 0;
};

struct ControllerValueQueue {
    static constexpr uint32_t capacity = 1024;  // a power of two
    std::array<ControllerValue, capacity> entries{};
    std::atomic<uint32_t> writeIndex{0};  // free-running, the producer's
    std::atomic<uint32_t> readIndex{0};   // free-running, the consumer's
    std::atomic<uint32_t> dropped{0};
};

// Audio thread (the only producer). False when the queue was full.
inline bool PushControllerValue(ControllerValueQueue& q, const ControllerValue& value) {
    const uint32_t write = q.writeIndex.load(std::memory_order_relaxed);
    if (write - q.readIndex.load(std::memory_order_acquire) >= ControllerValueQueue::capacity) {
        q.dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    q.entries[write % ControllerValueQueue::capacity] = value;
    q.writeIndex.store(write + 1, std::memory_order_release);
    return true;
}

// User-interface thread (the only consumer). False when the queue is empty.
inline bool PopControllerValue(ControllerValueQueue& q, ControllerValue& value) {
    const uint32_t read = q.readIndex.load(std::memory_order_relaxed);
    if (read == q.writeIndex.load(std::memory_order_acquire)) return false;
    value = q.entries[read % ControllerValueQueue::capacity];
    q.readIndex.store(read + 1, std::memory_order_release);
    return true;
}

}  // namespace zendari
