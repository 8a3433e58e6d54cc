// Dormant voices: a resting voice whose short pass (glide, smoothed sources,
// envelopes; ModulationMatrix.cpp, EnvelopesLfos.cpp) has reached a state
// that the pass leaves exactly as it is skips that pass and only steps its
// LFOs. It wakes when anything the pass reads changes: the words of its
// record that note handling and the sequencer write, its part, the part
// slots the pass reads, or its record being cleared (Engine::voiceDormant).
// Audio thread.
#pragma once

#include <array>
#include <cstdint>

#include "Engine.h"

namespace zendari {

// The words of a voice record that others than the pass write and the pass
// reads, and the part, when the voice fell dormant.
struct DormantWords {
    static constexpr int count = 20;
    int32_t part = -1;
    std::array<uint32_t, count> w{};
};

// The part slots and settings the short pass reads.
struct RestInputs {
    static constexpr int count = 16;
    std::array<uint32_t, count> w{};
};

DormantWords DormantWordsOf(const Engine& e, int voice);

// Whether two runs of words are the same bit for bit (a loop the compiler
// keeps inline, where std::equal would call memcmp).
template <std::size_t n>
inline bool SameWords(const std::array<uint32_t, n>& a, const std::array<uint32_t, n>& b) {
    uint32_t differ = 0;
    for (std::size_t k = 0; k < n; ++k) differ |= a[k] ^ b[k];
    return differ == 0;
}

// Whether the voice's words and part are still those it fell dormant with.
bool StillAsDormant(const Engine& e, int voice, const DormantWords& d);

// The part's inputs to the short pass; `restingPass` and `lfosHeard` are the
// routing's answers for the part (ModulationMatrix.cpp).
RestInputs RestInputsOf(const Engine& e, int part, bool restingPass, uint32_t lfosHeard);

}  // namespace zendari
