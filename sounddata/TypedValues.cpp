// Reading value texts and typed values, and the nearest position.
#include "TypedValues.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "ApplyOperations.h"
#include "ValueUnits.h"

namespace zendari {

namespace {

using D = ValueDimension;

// Stands for "endless" and, negated, for "off"; it is also the starting distance of the
// nearest-position search.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double ticksPerWhole = 384.0;  // 96 per quarter note
constexpr double centsPerOctave = 1200.0;
constexpr double centsPerSemitone = 100.0;
constexpr std::string_view tripletMark = "\xC2\xB3";  // "³"

// `name` is compared with lowercased text, so it must be lower case. `scale` converts to the
// dimension's base unit: "2.5 khz" becomes 2500 hertz and "3 st" becomes 300 cents.
struct Unit {
    std::string_view name;
    D dimension;
    double scale;
};
// The size must equal the number of rows: a spare entry would have an empty name and so match an
// empty bare unit.
constexpr std::array<Unit, 17> units = {{
    {"hz", D::hertz, 1.0},
    {"k", D::hertz, 1000.0},
    {"khz", D::hertz, 1000.0},
    {"db", D::decibels, 1.0},
    {"s", D::seconds, 1.0},
    {"sec", D::seconds, 1.0},
    {"ms", D::seconds, 0.001},
    {"m", D::metres, 1.0},
    {"x", D::factor, 1.0},
    {"%", D::percent, 1.0},
    {"cents", D::cents, 1.0},
    {"cent", D::cents, 1.0},
    {"ct", D::cents, 1.0},
    {"semitones", D::cents, centsPerSemitone},
    {"semitone", D::cents, centsPerSemitone},
    {"st", D::cents, centsPerSemitone},
    {"bpm", D::beats, 1.0},
}};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// UTF-8 bytes can be. In the C locale the bytes of tripletMark pass through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The result is a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A number at the start of `text` ("+12", "-0.5", "20480.000000"); the rest
// is left in `text`.
std::optional<double> TakeNumber(std::string_view& text) {
    // The sign is taken by hand because std::from_chars does not accept a leading '+'.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double number = 0.0;
    // The fixed format reads no exponent, so "1e3" stops after 1 and leaves "e3" for the caller to
    // judge.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return negative ? -number : number;
}

std::optional<Unit> UnitNamed(std::string_view name) {
    for (const Unit& u : units)
        if (u.name == name) return u;
    return std::nullopt;
}

// "1/16", "1/8 .", "1/4 ³", "1/2 t": a note length in clock ticks.
std::optional<ReadValue> NoteLength(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view numerator = text.substr(0, slash);
    std::string_view rest = text.substr(slash + 1);
    // Each call strips its number from the view, so what remains can be checked: nothing may stand
    // between the numerator and the slash, and after the denominator only a triplet or dotted
    // mark.
    const std::optional<double> a = TakeNumber(numerator);
    const std::optional<double> b = TakeNumber(rest);
    if (!a || !b || !Trimmed(numerator).empty() || *b <= 0.0) return std::nullopt;
    const std::string mark = Lower(Trimmed(rest));
    double factor = 1.0;
    if (mark == tripletMark || mark == "t" || mark == "triplet")
        factor = 2.0 / 3.0;
    else if (mark == "." || mark == "dotted")
        factor = 1.5;
    else if (!mark.empty())
        return std::nullopt;
    // "1/8 ." gives 384 / 8 * 1.5 = 72 ticks, and "1/4 t" gives 96 * 2 / 3 = 64.
    return ReadValue{ticksPerWhole * *a / *b * factor, D::ticks, 1.0};
}

// "+1:02:30" (octaves, semitones, cents; "005" is half a cent) or "1:3".
std::optional<ReadValue> ColonForm(std::string_view text) {
    // The sign is removed first so that it covers the whole sum: "-1:02:30" is -(1200 + 200 + 30)
    // = -1430 cents, not -1200 + 230.
    double sign = 1.0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? -1.0 : 1.0;
        text.remove_prefix(1);
    }
    std::array<std::string_view, 3> fields{};
    std::size_t count = 0;
    while (count < fields.size()) {
        const std::size_t colon = text.find(':');
        fields[count++] = text.substr(0, colon);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    std::array<double, 3> numbers{};
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view field = Trimmed(fields[i]);
        const std::optional<double> n = TakeNumber(field);
        // An empty field, trailing characters or a second sign that makes the number negative
        // reject the whole text.
        if (!n || !field.empty() || *n < 0.0) return std::nullopt;
        numbers[i] = *n;
    }
    // A pair is a ratio whose value is the second number, so "1:3" reads as 3. A pair with a minus
    // sign is refused by the next line.
    if (count == 2 && sign > 0.0) return ReadValue{numbers[1], D::ratio, 1.0};
    if (count != 3) return std::nullopt;
    // The digit count decides the unit: three characters are tenths of a cent, so "005" is 0.5
    // while "05" is 5.
    const double cents = Trimmed(fields[2]).size() == 3 ? numbers[2] / 10.0 : numbers[2];
    // A bare number typed into such a field counts semitones.
    return ReadValue{sign * (numbers[0] * centsPerOctave + numbers[1] * centsPerSemitone + cents),
                     D::cents, centsPerSemitone};
}

// Equal values are tested first because infinity minus infinity is NaN, which would keep "endless"
// from matching "endless".
double Distance(double a, double b) {
    return a == b ? 0.0 : std::abs(a - b);
}

}  // namespace

// Tries the special words first, then the colon form, the note length and finally a number with a
// unit. `bareUnit` applies only to a number without a unit; if it is empty or unknown, the result
// is plain.
std::optional<ReadValue> ReadValueText(std::string_view text, std::string_view bareUnit) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    std::string lower = Lower(text);
    if (lower == "endless" || lower == "inf" || lower == "infinite")
        return ReadValue{infinity, D::seconds, 1.0};
    if (lower == "off") return ReadValue{-infinity, D::decibels, 1.0};
    // The suffix must go before the slash test, or "12 db/oct" would be taken for a note length.
    // `text` is cut along with `lower` because NoteLength reads `text`.
    if (EndsWith(lower, "/oct")) {
        lower.resize(lower.size() - 4);
        text = text.substr(0, text.size() - 4);
    }
    std::string_view body = Trimmed(lower);
    if (body.find(':') != std::string_view::npos) return ColonForm(body);
    if (body.find('/') != std::string_view::npos) return NoteLength(Trimmed(text));
    const std::optional<double> number = TakeNumber(body);
    if (!number) return std::nullopt;
    body = Trimmed(body);
    if (body.empty()) {
        // With "ms" as the bare unit, "5" becomes 0.005 seconds with scale 0.001; the scale is
        // returned so that a caller can convert another bare number the same way.
        const std::optional<Unit> u = UnitNamed(Lower(bareUnit));
        if (!u) return ReadValue{*number, D::plain, 1.0};
        return ReadValue{*number * u->scale, u->dimension, u->scale};
    }
    const std::optional<Unit> u = UnitNamed(std::string(body));
    if (!u) return std::nullopt;
    return ReadValue{*number * u->scale, u->dimension, u->scale};
}

// Formats every position from 0 through maxPosition, reads each text back and keeps the nearest
// one of the same dimension, so no inverse formulas are needed. Returns nothing if the typed text
// is unreadable or no position has a matching dimension.
std::optional<int> PositionForTypedValue(SoundData& data, int part, int space, int index,
                                         int maxPosition, int currentPosition,
                                         std::string_view shownText, std::string_view typed) {
    const std::string bareUnit(BareValueUnit(data, part, space, index));
    // Read without the bare unit on purpose, so that a number typed alone stays plain and can take
    // its unit from the shown text below.
    std::optional<ReadValue> wanted = ReadValueText(typed);
    if (!wanted) return std::nullopt;
    // A bare number is in the unit the field shows.
    if (wanted->dimension == D::plain) {
        if (const std::optional<ReadValue> shown = ReadValueText(shownText, bareUnit);
            shown && shown->dimension != D::plain) {
            // With "50 ms" shown, a typed "20" becomes 20 * 0.001 = 0.02 seconds. If the shown
            // text has no unit either, the number stays plain and matches plain candidates.
            wanted->value *= shown->scale;
            wanted->dimension = shown->dimension;
        }
    }
    std::optional<int> best;
    double bestDistance = infinity;
    for (int p = 0; p <= maxPosition; ++p) {
        const std::optional<ReadValue> candidate =
            ReadValueText(ParameterTextAt(data, part, space, index, p), bareUnit);
        if (!candidate || candidate->dimension != wanted->dimension) continue;
        const double d = Distance(candidate->value, wanted->value);
        // The first candidate is taken even at infinite distance, as with "off" against a finite
        // level. On a tie the position closer to the current one wins: with equal texts at 60 and
        // 61 and the control at 64, 61 is chosen. If that ties too, the lower position stays.
        const bool nearer = !best || d < bestDistance ||
                            (d == bestDistance &&
                             std::abs(p - currentPosition) < std::abs(*best - currentPosition));
        if (nearer) {
            best = p;
            bestDistance = d;
        }
    }
    // The text buffer is shared, so it is emptied rather than left with the text of a position
    // that was only tried.
    data.text.Clear();
    return best;
}

}  // namespace zendari
