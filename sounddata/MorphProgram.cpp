// Loading and storing a part's morph, applying the edited part's.
#include "MorphProgram.h"

#include <algorithm>
#include <cmath>

#include "MorphAssign.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// Moves a part's morph between program records and the engine's slots, and turns axis positions
// into parameter values. Loading and storing convert positions and assignment words; the refresh
// functions compare each axis's current position with data.morph.lastApplied and, where it has
// moved, send every assigned parameter a value between its entry's lower and upper. The setters
// write positions but send nothing themselves, so a refresh has to follow. Axis labels exist once,
// for the edited part, while positions and assignments are kept per part.
constexpr double recordScale = 128.0;
constexpr float appliedThreshold = 0.001f;
constexpr float roundingLift = 0.003f;  // lifts the upper end above a whole value
constexpr float notApplied = -1.0f;
constexpr int largestValue = 255;
constexpr int entryBytes = 4;
constexpr int entriesPerPart = morphAxisCount * morphEntriesPerAxis;

// Bytes above 128 count as 1, so 64 gives 0.5 and 200 gives 1.0.
float FromRecord(uint8_t byte) {
    return static_cast<float>(std::min(static_cast<double>(byte) / recordScale, 1.0));
}

// Truncation returns a loaded byte of 0..128 unchanged, since n / 128 is exact in a float.
uint8_t ToRecord(float position) {
    return static_cast<uint8_t>(std::trunc(recordScale * std::clamp(position, 0.0f, 1.0f)));
}

// The value an entry sends at position x, kept to what its control takes.
int EntryValue(const MorphEntry& e, float x) {
    // The lift adds at most 0.003 * 255 = 0.765, too little to reach the next whole value: upper
    // 100 at x = 1 gives 100.3, sent as 100.
    const int value = static_cast<int>(
        std::trunc((x + roundingLift) * static_cast<float>(e.upper) + (1.0f - x) * e.lower));
    const int high = KindOf(e.space, e.index) == ControlKind::slider ? MaxPosition(e.space, e.index)
                                                                     : largestValue;
    return std::clamp(value, 0, high);
}

void ApplyAxis(SoundData& data, int part, int axis, float x) {
    for (int n = 0; n < morphEntriesPerAxis; ++n) {
        const uint32_t word = MorphEntryWord(data, part, axis, n);
        // An empty word would unpack to space 15, index 0 and be sent as if it were a parameter.
        if (word == 0) continue;
        const MorphEntry e = UnpackMorphEntry(word);
        SetFromOutside(data, part, e.space, e.index, EntryValue(e, x));
    }
}

}  // namespace

void LoadMorph(SoundData& data, int part, const ProgramRecord& record, const AxisLabels& labels) {
    if (part < 0 || part >= numParts) return;
    PartSlotArray& slots = data.synth->engine.partSlots[part];
    for (int axis = 0; axis < morphAxisCount; ++axis) {
        const float current = FromRecord(record[slotMorphCurrent + axis]);
        slots.SetF(slotMorphTarget + axis, FromRecord(record[slotMorphTarget + axis]));
        slots.SetF(slotMorphCurrent + axis, current);
        // Marks the loaded position as already applied, so the next refresh does not overwrite the
        // program's own parameter values with morph values.
        data.morph.lastApplied[part][axis] = current;
    }
    for (int i = 0; i < entriesPerPart; ++i) {
        uint32_t word = 0;
        // The record holds each word high byte first, four bytes per entry: entry 1 is slot offset
        // 1 but byte offsets 4 to 7.
        for (int b = 0; b < entryBytes; ++b)
            word = word << 8 | record[slotMorphAssignments + entryBytes * i + b];
        slots.SetU(slotMorphAssignments + i, word);
    }
    if (part == data.editedPart) data.morph.labels = labels;
}

void StoreMorph(const SoundData& data, int part, ProgramRecord& record, AxisLabels& labels) {
    if (part < 0 || part >= numParts) return;
    const PartSlotArray& slots = data.synth->engine.partSlots[part];
    for (int axis = 0; axis < morphAxisCount; ++axis) {
        record[slotMorphTarget + axis] = ToRecord(slots.F(slotMorphTarget + axis));
        record[slotMorphCurrent + axis] = ToRecord(slots.F(slotMorphCurrent + axis));
    }
    for (int i = 0; i < entriesPerPart; ++i) {
        const uint32_t word = slots.U(slotMorphAssignments + i);
        for (int b = 0; b < entryBytes; ++b)
            record[slotMorphAssignments + entryBytes * i + b] =
                static_cast<uint8_t>(word >> (8 * (entryBytes - 1 - b)));
    }
    // For another part the caller's labels stay untouched, because the labels in memory belong to
    // the edited part.
    if (part != data.editedPart) return;
    for (int axis = 0; axis < morphAxisCount; ++axis) {
        const std::string text = AxisLabelText(data, axis);
        std::fill_n(labels.begin() + axisLabelSize * axis, axisLabelSize, uint8_t{0});
        std::copy(text.begin(), text.end(), labels.begin() + axisLabelSize * axis);
    }
}

std::string AxisLabelText(const SoundData& data, int axis) {
    if (axis < 0 || axis >= morphAxisCount) return {};
    const auto first = data.morph.labels.begin() + axisLabelSize * axis;
    // A label that fills all its characters needs no closing zero.
    const auto end = std::find(first, first + axisLabelChars, uint8_t{0});
    return std::string(first, end);
}

void SetAxisLabelText(SoundData& data, int axis, std::string_view text) {
    if (axis < 0 || axis >= morphAxisCount) return;
    const auto first = data.morph.labels.begin() + axisLabelSize * axis;
    // Clearing first keeps the tail of a longer old label from showing behind a shorter new one.
    std::fill_n(first, axisLabelSize, uint8_t{0});
    const std::size_t chars = std::min<std::size_t>(text.size(), axisLabelChars);
    std::copy_n(text.begin(), chars, first);
}

void MorphRefresh(SoundData& data) {
    MorphRefreshPart(data, data.editedPart);
}

void MorphRefreshPart(SoundData& data, int part) {
    if (part < 0 || part >= numParts) return;
    const PartSlotArray& slots = data.synth->engine.partSlots[part];
    for (int axis = 0; axis < morphAxisCount; ++axis) {
        const float x = slots.F(slotMorphCurrent + axis);
        float& last = data.morph.lastApplied[part][axis];
        // The comparison is with the last applied position, not the last one seen, so slow
        // movement adds up: steps of 0.0004 are skipped twice and applied at 0.0012.
        if (std::abs(x - last) < appliedThreshold) continue;
        last = x;
        ApplyAxis(data, part, axis, x);
    }
}

void SetMorphPosition(SoundData& data, int axis, double position) {
    if (axis < 0 || axis >= morphAxisCount) return;
    SetMorphTarget(data, axis, position);
    const float x = static_cast<float>(std::clamp(position, 0.0, 1.0));
    data.synth->engine.partSlots[data.editedPart].SetF(slotMorphCurrent + axis, x);
    // No position in 0..1 is within the threshold of -1, so the next refresh sends the axis's
    // entries even if the position is unchanged.
    data.morph.lastApplied[data.editedPart][axis] = notApplied;
}

// Parameters follow the current position, so changing the target alone gives a refresh nothing to
// send.
void SetMorphTarget(SoundData& data, int axis, double position) {
    if (axis < 0 || axis >= morphAxisCount) return;
    const float x = static_cast<float>(std::clamp(position, 0.0, 1.0));
    data.synth->engine.partSlots[data.editedPart].SetF(slotMorphTarget + axis, x);
}

}  // namespace zendari
