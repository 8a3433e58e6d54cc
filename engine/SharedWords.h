// Arrays of 32-bit engine words that more than one thread touches: the
// user-interface thread writes single words (parameter slots, mixer words,
// the voice allotment) while the audio thread reads them every tick. Every
// access is a relaxed atomic on the word, which costs a plain load or store
// and keeps the sharing free of data races. Floats and integers share the
// words bit for bit, as the slot tables require. A write that changes a word
// raises every bit of `changed`; each reader of a whole array that skips its
// work while nothing changed owns one bit and takes it (TakeChanged).
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zendari {

// The readers that take `changed` bits, one bit each.
enum ChangedReader : uint32_t {
    changedBySmoothing = 1u << 0,  // the control tick's parameter smoothing
    changedByRouting = 1u << 1,    // the modulation pass's reading of a part's routes
    changedByLfoRates = 1u << 2,   // the LFO steps' increments at a part's rates
};

template <std::size_t N>
struct SharedWords {
    std::array<uint32_t, N> word{};
    // All bits set at first: every reader starts by doing its work.
    uint32_t changed = ~0u;

    static constexpr std::size_t size() { return N; }

    uint32_t U(std::size_t i) const {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(word[i]))
            .load(std::memory_order_relaxed);
    }
    // A write of the value a word already holds changes nothing and raises
    // no bit. The release store makes the new word visible to a reader whose
    // TakeChanged sees the bits.
    void SetU(std::size_t i, uint32_t v) {
        std::atomic_ref<uint32_t> w(word[i]);
        if (w.load(std::memory_order_relaxed) == v) return;
        w.store(v, std::memory_order_relaxed);
        std::atomic_ref<uint32_t>(changed).store(~0u, std::memory_order_release);
    }
    // Whether a word changed since the reader owning `bit` last took it; takes
    // it. A write racing with the take either is seen by the reader's work
    // that follows or raises the bit again. Called by the bit's one reader.
    bool TakeChanged(uint32_t bit) {
        std::atomic_ref<uint32_t> c(changed);
        if ((c.load(std::memory_order_acquire) & bit) == 0) return false;
        c.fetch_and(~bit, std::memory_order_acq_rel);
        return true;
    }
    float F(std::size_t i) const { return std::bit_cast<float>(U(i)); }
    void SetF(std::size_t i, float v) { SetU(i, std::bit_cast<uint32_t>(v)); }
    int32_t I(std::size_t i) const { return std::bit_cast<int32_t>(U(i)); }
    void SetI(std::size_t i, int32_t v) { SetU(i, std::bit_cast<uint32_t>(v)); }
    void Clear() {
        for (std::size_t i = 0; i < N; ++i) SetU(i, 0);
    }
};

}  // namespace zendari
