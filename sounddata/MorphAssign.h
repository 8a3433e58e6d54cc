// The 8D morph's assignments: each of the eight axes of a part carries up to
// eight entries, a parameter with the values it takes at axis position 1
// (upper) and 0 (lower). An entry is one 32-bit word in the part's slots
// 416..479: bits 31..28 the space code XOR 15, 27..16 the index, 15..8 the
// upper and 7..0 the lower value (values are v = max - position, 0..255); 0
// is empty. A parameter belongs to at most one axis. User-interface thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SoundData.h"

namespace zendari {

// The five assignment commands of a slider's context menu, in menu order.
enum class MorphOperation { upper = 0, lower = 1, center = 2, distance = 3, clear = 4 };

struct MorphEntry {
    int space = 0;
    int index = 0;
    int upper = 0;
    int lower = 0;
};

constexpr uint32_t PackMorphEntry(const MorphEntry& e) {
    return (static_cast<uint32_t>(e.space ^ 15) & 15u) << 28 |
           (static_cast<uint32_t>(e.index) & 0xFFFu) << 16 |
           (static_cast<uint32_t>(e.upper) & 255u) << 8 | (static_cast<uint32_t>(e.lower) & 255u);
}

constexpr MorphEntry UnpackMorphEntry(uint32_t word) {
    return {static_cast<int>((word >> 28) ^ 15u), static_cast<int>((word >> 16) & 0xFFFu),
            static_cast<int>((word >> 8) & 255u), static_cast<int>(word & 255u)};
}

// Entry n (0..7) of axis k (0..7) of a part, as stored in its slots.
uint32_t MorphEntryWord(const SoundData& data, int part, int axis, int n);
void SetMorphEntryWord(SoundData& data, int part, int axis, int n, uint32_t word);

// The parameter a slider's context menu works on: its address, its current
// value v and its maximum M, taken when the menu opens.
struct MorphParameter {
    int space = 0;
    int index = 0;
    int value = 0;
    int max = 0;
};

// An assignment command on axis k of the part being edited. The entry that
// names the parameter on that axis is used, else the first empty one; with
// neither nothing happens. The parameter is cleared from the other axes,
// then the entry takes the operation's values:
//   upper: (v, L); lower: (U, v);
//   center: the widest range centred on v: (M, 2v - M) when M - v < v, else (2v, 0);
//   distance: with c = trunc((U + L) / 2), (v, 2c - v), except (2c, 0) when
//     v >= c and v - c >= c, and (2c - M, M) when v < c and c - v >= M - c;
//   clear: empty.
void Assign(SoundData& data, MorphOperation operation, int axis, const MorphParameter& parameter);

// Whether axis k of the part being edited carries the parameter.
bool AxisCarries(const SoundData& data, int axis, int space, int index);

// The range marker of a control: the axis that carries its parameter in the
// part being edited, with the entry's values.
struct MorphMark {
    int axis = 0;
    int lower = 0;
    int upper = 0;
};
std::optional<MorphMark> MorphMarkOf(const SoundData& data, int space, int index);

// The names of axis k's entries whose index field is not zero, in entry
// order (the "8D Parameter" list).
std::vector<std::string> ParameterList(const SoundData& data, int axis);

}  // namespace zendari
