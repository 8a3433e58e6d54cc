// The parameter catalogue: for every parameter address (space, index) its
// name, control kind, maximum position, default position and, for selectors,
// its value list. Constant tables, one per space; positions are the bytes that
// programs, banks and projects store (0..max, sliders with 0 at the top).
// Any thread (read-only data).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zendari {

// Space codes, as stored in files.
constexpr int spaceSound = 0;
constexpr int spaceMixer = 1;
constexpr int spaceGlobal = 2;
constexpr int spaceStepNote = 3;
constexpr int spaceStepCtrlA = 4;
constexpr int spaceStepCtrlB = 5;
constexpr int spaceSeqTempo = 6;
constexpr int spaceArpKey = 7;
constexpr int spaceKeyMode = 8;
constexpr int spaceKeyFunction = 9;
constexpr int spaceMorphAxis = 10;
constexpr int spaceNoteTime = 11;
constexpr int spaceCount = 12;  // codes 12 and above take part in no space

// Index ranges of the spaces (first and one past the last index).
struct IndexRange {
    int first = 0;
    int end = 0;
};
IndexRange IndexRangeOf(int space);

// True for the per-step and per-part sequencer spaces 3..9 and 11.
constexpr bool IsSequencerSpace(int space) {
    return (space >= spaceStepNote && space <= spaceKeyFunction) || space == spaceNoteTime;
}

enum class ControlKind : uint8_t {
    none,  // no control: the byte is stored and ignored
    slider,
    onOff,  // a switch
    selector,
    source,       // modulation source selector, 21 codes
    destination,  // modulation destination selector, 82 codes
    input,        // module input selector, 17 codes
    axis,         // 8D axis label field
    arpKey,       // arpeggio key field
    noteTime,     // note time field
};

// The kind's word in parameter listings ("slider", "switch", ...).
std::string_view KindName(ControlKind kind);

enum class ValueListId : uint8_t {
    none,
    oscWaves,
    shaperCurves,
    filterTypes,
    bitReducer,
    lfoWaves,  // entry 5 names the LFO it belongs to
    lfoSync,
    egTrigger,
    modSources,
    modDestinations,
    moduleInputs,
    portamentoMode,
    portamentoType,
    keyPriority,
    subsampling,
    modFxType,
    echoType,
    overdriveType,
    effectPresets,  // "Project"; the presets come from the effect bank
    arpKeys,
    keyMode,
    keyFunction,
    noteTimes,
};

// Catalogue lookups. `part` (0..11) only matters for the part mixer space,
// whose names carry the part number and whose channel and voice defaults
// depend on the part. Unknown addresses give kind none, max 0, default 0 and
// an empty name.
ControlKind KindOf(int space, int index);
int MaxPosition(int space, int index);
int DefaultPosition(int space, int index, int part = 0);
std::string NameOf(int space, int index, int part = 0);
std::span<const char* const> ValueList(int space, int index);
bool HasControl(int space, int index);

// Largest selector code that a value from outside can reach (0..127 scaled):
// 20 for sources, 54 for destinations, 15 for inputs.
int OutsideCodeMax(ControlKind kind);

// Named value lists (also used by the apply operations for their texts).
std::span<const char* const> ValueListEntries(ValueListId list, int member = 0);
// Entry name, or an empty text for a code outside the list.
std::string_view EntryName(std::span<const char* const> list, int code);

// --- Rows of the per-space tables (used by the catalogue's own modules). ---

// One row describes a group of `count` parameters at first, first + stride,
// ...; their name is `name` with "%d" replaced by firstNumber + member (for
// the part mixer space: by the part number).
struct CatalogueRow {
    int first;
    int count;
    int stride;
    const char* name;
    int firstNumber;
    ControlKind kind;
    int max;
    int defaultPosition;
    ValueListId list;
};

// Row builders for the tables.
constexpr CatalogueRow Group(int first, int count, int stride, const char* name, int firstNumber,
                             ControlKind kind, int max, int defaultPosition,
                             ValueListId list = ValueListId::none) {
    return {first, count, stride, name, firstNumber, kind, max, defaultPosition, list};
}
constexpr CatalogueRow Single(int index, const char* name, ControlKind kind, int max,
                              int defaultPosition, ValueListId list = ValueListId::none) {
    return {index, 1, 1, name, 1, kind, max, defaultPosition, list};
}
constexpr CatalogueRow Slider(int index, const char* name, int max, int defaultPosition) {
    return Single(index, name, ControlKind::slider, max, defaultPosition);
}
constexpr CatalogueRow Switch(int index, const char* name, int defaultPosition) {
    return Single(index, name, ControlKind::onOff, 1, defaultPosition);
}
constexpr CatalogueRow Selector(int index, const char* name, ValueListId list, int max,
                                int defaultPosition = 0) {
    return Single(index, name, ControlKind::selector, max, defaultPosition, list);
}

std::span<const CatalogueRow> SoundRows();
std::span<const CatalogueRow> MixerRows();
std::span<const CatalogueRow> GlobalRows();
std::span<const CatalogueRow> SequencerRows(int space);
std::span<const CatalogueRow> MorphAxisRows();

}  // namespace zendari
