// The 8D assignments of a program as its record keeps them: 64 entries of
// 32 bits, eight per axis (axis k owns entries 8k .. 8k + 7), each the space
// code XOR 15 in bits 31..28, the parameter index in 27..16, the value at
// axis position 1 in 15..8 and at position 0 in 7..0; stored most
// significant byte first from record byte 416. A parameter belongs to one
// axis at most. Single thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "SoundData.h"

namespace zendari::factory {

constexpr int morphAxes = 8;
constexpr int entriesPerAxis = 8;
constexpr int morphEntryCount = morphAxes * entriesPerAxis;
constexpr int morphEntriesByte = 416;

struct MorphAssignments {
    std::array<uint32_t, morphEntryCount> entries{};
};

// The axis of "1-X" .. "4-Y" (0..7), or -1.
int MorphAxisOf(std::string_view name);

// Assigns sound parameter `index` to `axis` with the values at axis
// positions 1 (upper) and 0 (lower), replacing its entry on that axis and
// removing it from the others. False when the axis has no free entry.
bool AssignMorph(MorphAssignments& morph, int axis, int space, int index, int upper, int lower);

// Writes the entries into bytes 416..671 of the record.
void StoreMorphEntries(const MorphAssignments& morph, ProgramRecord& record);

}  // namespace zendari::factory
