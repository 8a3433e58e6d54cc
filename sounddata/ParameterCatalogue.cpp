// Catalogue lookups over the per-space row tables: find the row that holds an
// address, then read its kind, maximum, default, name and value list.
#include "ParameterCatalogue.h"

#include <cstdio>

#include "EngineDimensions.h"

namespace zendari {

namespace {

// The two mixer columns whose default depends on the part, which a row's single default can't
// express.
constexpr int mixerColumnChannel = 4;
constexpr int mixerColumnVoices = 10;
constexpr int firstPartVoices = 4;

std::span<const CatalogueRow> RowsOf(int space) {
    switch (space) {
        case spaceSound:
            return SoundRows();
        case spaceMixer:
            return MixerRows();
        case spaceGlobal:
            return GlobalRows();
        case spaceMorphAxis:
            return MorphAxisRows();
        default:
            return SequencerRows(space);
    }
}

// A null row means the address was not found; member is the zero-based position within the row's
// group.
struct RowMatch {
    const CatalogueRow* row = nullptr;
    int member = 0;
};

// The first matching row wins. With first 10, count 3 and stride 5, index 20 gives offset 10 and
// member 2, a match, while index 25 gives member 3 and the search goes on. Every row needs a
// stride of at least 1, since it is used as a divisor.
RowMatch FindRow(int space, int index) {
    for (const CatalogueRow& row : RowsOf(space)) {
        const int offset = index - row.first;
        // The sign test is needed as well as the remainder: an offset of -5 with stride 5 leaves
        // no remainder and would give member -1, which passes the count test.
        if (offset < 0 || offset % row.stride != 0) continue;
        const int member = offset / row.stride;
        if (member < row.count) return {&row, member};
    }
    return {};
}

}  // namespace

// An unknown space gives the empty range 0..0, so a first/end check rejects every index in it.
IndexRange IndexRangeOf(int space) {
    switch (space) {
        case spaceSound:
            return {0, partSlotCount};
        case spaceMixer:
            return {0, partMixWords};
        case spaceGlobal:
            return {0, globalSlotCount};
        case spaceStepNote:
        case spaceStepCtrlA:
        case spaceStepCtrlB:
        case spaceArpKey:
        case spaceNoteTime:
            return {0, 16};
        case spaceSeqTempo:
        case spaceKeyMode:
        case spaceKeyFunction:
            return {0, 1};
        case spaceMorphAxis:
            return {299, 307};
        default:
            return {};
    }
}

std::string_view KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::none:
            return "none";
        case ControlKind::slider:
            return "slider";
        case ControlKind::onOff:
            return "switch";
        case ControlKind::selector:
            return "selector";
        case ControlKind::source:
            return "source";
        case ControlKind::destination:
            return "destination";
        case ControlKind::input:
            return "input";
        case ControlKind::axis:
            return "axis";
        case ControlKind::arpKey:
            return "arpkey";
        case ControlKind::noteTime:
            return "notetime";
    }
    return "none";
}

ControlKind KindOf(int space, int index) {
    const RowMatch m = FindRow(space, index);
    return m.row ? m.row->kind : ControlKind::none;
}

bool HasControl(int space, int index) {
    return KindOf(space, index) != ControlKind::none;
}

int MaxPosition(int space, int index) {
    const RowMatch m = FindRow(space, index);
    return m.row ? m.row->max : 0;
}

// The row lookup comes first, so an unknown address gives 0 before the part is considered. Part 0
// starts with four voices and the others with none.
int DefaultPosition(int space, int index, int part) {
    const RowMatch m = FindRow(space, index);
    if (!m.row) return 0;
    if (space == spaceMixer && index == mixerColumnChannel) return part;
    if (space == spaceMixer && index == mixerColumnVoices) return part == 0 ? firstPartVoices : 0;
    return m.row->defaultPosition;
}

std::string NameOf(int space, int index, int part) {
    const RowMatch m = FindRow(space, index);
    if (!m.row) return {};
    const int number = space == spaceMixer ? part + 1 : m.row->firstNumber + m.member;
    char text[96];
    // The row's name is the format string, so it may hold at most one %d, and a literal percent
    // sign must be doubled. Text beyond 95 characters is cut off.
    std::snprintf(text, sizeof text, m.row->name, number);
    return text;
}

std::span<const char* const> ValueList(int space, int index) {
    const RowMatch m = FindRow(space, index);
    return m.row ? ValueListEntries(m.row->list, m.member) : std::span<const char* const>{};
}

// For destinations this is below the last code: a value of 127 reaches 54 and 64 reaches 27, so
// codes 55 to 81 can't be set from outside.
int OutsideCodeMax(ControlKind kind) {
    switch (kind) {
        case ControlKind::source:
            return 20;
        case ControlKind::destination:
            return 54;
        case ControlKind::input:
            return 15;
        default:
            return 0;
    }
}

}  // namespace zendari
