// Arrays of 32-bit engine words that more than one thread touches: the
// user-interface thread writes single words (parameter slots, mixer words,
// the voice allotment) while the audio thread reads them every tick. Every
// access is a relaxed atomic on the word, which costs a plain load or store
// and keeps the sharing free of data races. Floats and integers share the
// words bit for bit, as the slot tables require.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zendari {

template <std::size_t N>
struct SharedWords {
    std::array<uint32_t, N> word{};

    static constexpr std::size_t size() { return N; }

    uint32_t U(std::size_t i) const {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(word[i]))
            .load(std::memory_order_relaxed);
    }
    void SetU(std::size_t i, uint32_t v) {
        std::atomic_ref<uint32_t>(word[i]).store(v, std::memory_order_relaxed);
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
