// 8D entries: packing, the one-axis rule and the record bytes.
#include "MorphEntries.h"

namespace zendari::factory {

namespace {

// Keeps each parameter on one 8D axis at most while assignments are made, and writes them to a
// program record. AssignMorph finds a slot in the axis's own block and fills it through Pack;
// StoreMorphEntries copies the finished words out. A word of 0 marks a free slot throughout.
constexpr uint32_t spaceFlip = 15;

// The flip gives space 0 the top digit F, so its entries differ from a free slot: space 0, index
// 5, upper 127, lower 0 packs to 0xF0057F00.
uint32_t Pack(int space, int index, int upper, int lower) {
    return (static_cast<uint32_t>(space) ^ spaceFlip) << 28 |
           static_cast<uint32_t>(index & 0xFFF) << 16 | static_cast<uint32_t>(upper & 0xFF) << 8 |
           static_cast<uint32_t>(lower & 0xFF);
}

bool Names(uint32_t entry, int space, int index) {
    return entry != 0 && (entry >> 28) == (static_cast<uint32_t>(space) ^ spaceFlip) &&
           static_cast<int>((entry >> 16) & 0xFFF) == index;
}

}  // namespace

int MorphAxisOf(std::string_view name) {
    if (name.size() != 3 || name[1] != '-' || name[0] < '1' || name[0] > '4') return -1;
    if (name[2] != 'X' && name[2] != 'Y') return -1;
    return 2 * (name[0] - '1') + (name[2] == 'Y' ? 1 : 0);
}

bool AssignMorph(MorphAssignments& m, int axis, int space, int index, int upper, int lower) {
    const int first = axis * entriesPerAxis;
    int slot = -1;
    for (int i = first; i < first + entriesPerAxis && slot < 0; ++i)
        if (Names(m.entries[i], space, index)) slot = i;
    for (int i = first; i < first + entriesPerAxis && slot < 0; ++i)
        if (m.entries[i] == 0) slot = i;
    if (slot < 0) return false;
    // The other axes are cleared only once a slot is certain, so a refused assignment changes
    // nothing.
    for (int i = 0; i < morphEntryCount; ++i)
        if ((i < first || i >= first + entriesPerAxis) && Names(m.entries[i], space, index))
            m.entries[i] = 0;
    m.entries[slot] = Pack(space, index, upper, lower);
    return true;
}

void StoreMorphEntries(const MorphAssignments& m, ProgramRecord& record) {
    for (int i = 0; i < morphEntryCount; ++i)
        for (int b = 0; b < 4; ++b)
            record[morphEntriesByte + 4 * i + b] =
                static_cast<uint8_t>(m.entries[i] >> (24 - 8 * b));
}

}  // namespace zendari::factory
