// A value typed into a value field, in the units the field shows: the
// position of the parameter whose value text lies nearest to it. Value texts
// and typed values are read the same way: a number with its unit ("2000",
// "2 k", "1.5 kHz", "-6 dB", "120 ms", "0.5 s"), a bare number in the
// field's unit (a bare number typed into a field that shows "1.2 k" means
// kHz), the interval form octaves:semitones:cents ("+1:02:30"), a ratio
// "1:N", a note length ("1/16", "1/8 .", "1/4 ³"), "endless" and "off".
// Positions whose texts are of another kind than the typed value (a note
// length where Hz were typed) are not candidates. User-interface thread.
#pragma once

#include <optional>
#include <string_view>

#include "SoundData.h"

namespace zendari {

// What a text stands for: a number in a base unit of its dimension (Hz,
// seconds, dB, cents, ...), with the scale of the unit written (1000 for
// "k", 0.001 for "ms").
enum class ValueDimension {
    plain,
    hertz,
    seconds,
    decibels,
    cents,
    ratio,
    ticks,
    percent,
    metres,
    factor,
    beats
};

struct ReadValue {
    double value = 0.0;
    ValueDimension dimension = ValueDimension::plain;
    double scale = 1.0;
};

// Reads a text; `bareUnit` is the unit a bare number stands in (the
// parameter's, BareValueUnit). Nothing for a text that holds no value.
std::optional<ReadValue> ReadValueText(std::string_view text, std::string_view bareUnit = {});

// The position 0..maxPosition of the parameter (the part's, for the
// per-part spaces) whose text is nearest to `typed`, of the positions of the
// same kind; between equally near ones the nearest to `currentPosition`.
// `shownText` is what the field shows now: its unit is the unit of a bare
// typed number. Nothing when the typed text holds no value, or no position
// has a text of its kind. Writes nothing into the engine.
std::optional<int> PositionForTypedValue(SoundData& data, int part, int space, int index,
                                         int maxPosition, int currentPosition,
                                         std::string_view shownText, std::string_view typed);

}  // namespace zendari
