// The C library's classic random generator as the Windows runtime has it:
// a 32-bit linear congruential state (x 214013 + 2531011) whose bits 16..30
// are the values 0..32767. Reproduced here so that "Random pattern" draws
// the same numbers on every platform. One generator per store, seeded once.
#pragma once

#include <cstdint>

namespace zendari {

constexpr int classicRandomMax = 32767;

struct ClassicRandom {
    uint32_t state = 1;  // the state before any seeding

    void Seed(uint32_t seed) { state = seed; }
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & classicRandomMax);
    }
};

}  // namespace zendari
