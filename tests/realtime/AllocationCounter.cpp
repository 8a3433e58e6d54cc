// The replaced global allocation functions of the real-time test program.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
std::atomic<std::size_t> counted{0};

void* CountedAllocate(std::size_t size) {
    if (counting) counted.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// All of them are kept out of line: inlined, GCC pairs the malloc or free
// inside with the caller's operator new or delete and warns of a mismatch that
// the replacement pairs do not have.
[[gnu::noinline]] void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zendari::test {

void SetCountingAllocations(bool on) {
    counting = on;
}
std::size_t CountedAllocations() {
    return counted.load(std::memory_order_relaxed);
}
void ResetCountedAllocations() {
    counted.store(0, std::memory_order_relaxed);
}

}  // namespace zendari::test
