// The replaced global allocation functions of the real-time test program.
// Outside the sanitizer builds (whose run-time libraries own malloc) the C
// allocation functions are replaced too, forwarding to the C library's own,
// so that the C libraries on the audio path (the sample rate converter,
// JACK) are counted as well as C++ code.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool countsMalloc = false;
#else
constexpr bool countsMalloc = true;
#endif

namespace {

thread_local bool counting = false;
std::atomic<std::size_t> counted{0};

void Count() {
    if (counting) counted.fetch_add(1, std::memory_order_relaxed);
}

void* CountedAllocate(std::size_t size) {
    if (!countsMalloc) Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
}
#endif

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

bool CountsCAllocations() {
    return countsMalloc;
}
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
