// Assignment entries: reading and writing them in the part's slots, the five
// menu operations, and the queries of the menu, the range markers and the
// parameter list.
#include "MorphAssign.h"

#include <algorithm>

#include "ParameterCatalogue.h"

namespace zendari {

namespace {

constexpr int maxEntryValue = 255;  // an entry keeps its values in 8 bits

bool ValidAxis(int axis) {
    return axis >= 0 && axis < morphAxisCount;
}

int Slot(int axis, int n) {
    return slotMorphAssignments + morphEntriesPerAxis * axis + n;
}

bool Names(uint32_t word, int space, int index) {
    if (word == 0) return false;
    const MorphEntry e = UnpackMorphEntry(word);
    return e.space == space && e.index == index;
}

// The entry of the axis that names the parameter, else the first empty one,
// else -1.
int EntryFor(const SoundData& data, int part, int axis, int space, int index) {
    int empty = -1;
    for (int n = 0; n < morphEntriesPerAxis; ++n) {
        const uint32_t word = MorphEntryWord(data, part, axis, n);
        if (Names(word, space, index)) return n;
        if (word == 0 && empty < 0) empty = n;
    }
    return empty;
}

void ClearFromOtherAxes(SoundData& data, int part, int axis, int space, int index) {
    for (int k = 0; k < morphAxisCount; ++k) {
        if (k == axis) continue;
        for (int n = 0; n < morphEntriesPerAxis; ++n)
            if (Names(MorphEntryWord(data, part, k, n), space, index))
                SetMorphEntryWord(data, part, k, n, 0);
    }
}

// The widest range centred on v within 0..M.
void Center(MorphEntry& e, int v, int m) {
    if (m - v < v) {
        e.upper = m;
        e.lower = 2 * v - m;
    } else {
        e.upper = 2 * v;
        e.lower = 0;
    }
}

// Keeps the centre c of the old range and moves its upper end to v, as far
// as the range fits into 0..M.
void Distance(MorphEntry& e, int v, int m) {
    const int c = (e.upper + e.lower) / 2;
    if (v >= c && v - c >= c) {
        e.upper = 2 * c;
        e.lower = 0;
    } else if (v < c && c - v >= m - c) {
        e.upper = 2 * c - m;
        e.lower = m;
    } else {
        e.upper = v;
        e.lower = 2 * c - v;
    }
}

}  // namespace

uint32_t MorphEntryWord(const SoundData& data, int part, int axis, int n) {
    return data.synth->engine.partSlots[part].U(Slot(axis, n));
}

void SetMorphEntryWord(SoundData& data, int part, int axis, int n, uint32_t word) {
    data.synth->engine.partSlots[part].SetU(Slot(axis, n), word);
}

void Assign(SoundData& data, MorphOperation operation, int axis, const MorphParameter& p) {
    if (!ValidAxis(axis)) return;
    const int part = data.editedPart;
    const int n = EntryFor(data, part, axis, p.space, p.index);
    if (n < 0) return;
    ClearFromOtherAxes(data, part, axis, p.space, p.index);
    // An empty entry unpacks to upper and lower 0.
    MorphEntry e = UnpackMorphEntry(MorphEntryWord(data, part, axis, n));
    e.space = p.space;
    e.index = p.index;
    switch (operation) {
        case MorphOperation::upper:
            e.upper = p.value;
            break;
        case MorphOperation::lower:
            e.lower = p.value;
            break;
        case MorphOperation::center:
            Center(e, p.value, p.max);
            break;
        case MorphOperation::distance:
            Distance(e, p.value, p.max);
            break;
        case MorphOperation::clear:
            SetMorphEntryWord(data, part, axis, n, 0);
            return;
    }
    e.upper = std::clamp(e.upper, 0, maxEntryValue);
    e.lower = std::clamp(e.lower, 0, maxEntryValue);
    SetMorphEntryWord(data, part, axis, n, PackMorphEntry(e));
}

bool AxisCarries(const SoundData& data, int axis, int space, int index) {
    if (!ValidAxis(axis)) return false;
    for (int n = 0; n < morphEntriesPerAxis; ++n)
        if (Names(MorphEntryWord(data, data.editedPart, axis, n), space, index)) return true;
    return false;
}

std::optional<MorphMark> MorphMarkOf(const SoundData& data, int space, int index) {
    for (int k = 0; k < morphAxisCount; ++k) {
        for (int n = 0; n < morphEntriesPerAxis; ++n) {
            const uint32_t word = MorphEntryWord(data, data.editedPart, k, n);
            if (!Names(word, space, index)) continue;
            const MorphEntry e = UnpackMorphEntry(word);
            return MorphMark{k, e.lower, e.upper};
        }
    }
    return std::nullopt;
}

std::vector<std::string> ParameterList(const SoundData& data, int axis) {
    std::vector<std::string> names;
    if (!ValidAxis(axis)) return names;
    for (int n = 0; n < morphEntriesPerAxis; ++n) {
        const MorphEntry e = UnpackMorphEntry(MorphEntryWord(data, data.editedPart, axis, n));
        if (e.index != 0) names.push_back(NameOf(e.space, e.index, data.editedPart));
    }
    return names;
}

}  // namespace zendari
