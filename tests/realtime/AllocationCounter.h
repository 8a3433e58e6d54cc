// Counting heap allocations on the audio path: the test program replaces the
// global allocation functions (and, outside the sanitizer builds, malloc,
// calloc and realloc) with ones that count every allocation made on a
// thread while that thread's counting flag is set. Any thread.
#pragma once

#include <cstddef>

namespace zendari::test {

// Whether malloc, calloc and realloc are counted (not in the sanitizer builds).
bool CountsCAllocations();
void SetCountingAllocations(bool on);
std::size_t CountedAllocations();
void ResetCountedAllocations();

// Counts allocations on this thread while it exists.
struct AudioScope {
    AudioScope() { SetCountingAllocations(true); }
    ~AudioScope() { SetCountingAllocations(false); }
    AudioScope(const AudioScope&) = delete;
    AudioScope& operator=(const AudioScope&) = delete;
};

}  // namespace zendari::test
