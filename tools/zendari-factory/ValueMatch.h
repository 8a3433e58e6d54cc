// Matching a value written in a source against the texts a control shows at
// each of its positions: an exact text wins; otherwise the number (with its
// unit) is compared with the numbers shown and the nearest one is taken. When
// several positions show the chosen text, the centre of that run is taken, the
// best guess for a rounded or truncated display. Numbers beyond the shown
// range (by more than half a step at the ends) are refused. Single thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zendari::factory {

struct ShownValue {
    int position = 0;
    std::string text;  // as the control shows it
};

struct MatchResult {
    int position = -1;
    std::string error;  // empty when a position was found
    bool Ok() const { return error.empty(); }
};

MatchResult MatchShownValue(std::string_view wanted, std::span<const ShownValue> shown);

// A shown or written number with its unit: "Hz" for Hz and kHz ("k"), "cents"
// for the octave:semitone:cent forms, else the unit as written ("dB", "ms",
// "s", "m", "x", "/Oct", ...; empty for none).
struct ShownNumber {
    bool ok = false;
    double value = 0.0;
    std::string unit;
};
ShownNumber ParseShownNumber(std::string_view text);

// The text with blanks around it and anything after a line break removed.
std::string CleanShownText(std::string_view text);

}  // namespace zendari::factory
