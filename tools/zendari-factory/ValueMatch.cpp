// Value matching: exact texts, then the nearest number of the same unit.
#include "ValueMatch.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "FactorySource.h"

namespace zendari::factory {

namespace {

constexpr double centsPerOctave = 1200.0;
constexpr double centsPerSemitone = 100.0;

// Takes the number off the front of `text` and leaves the rest, which ParseShownNumber reads as
// the unit. On failure `text` is unchanged.
bool ReadNumber(std::string_view& text, double& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    bool negative = false;
    // std::from_chars does not accept a leading plus, so the sign is taken off by hand and applied
    // afterwards.
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // Asking for a digit or a point here keeps out words such as "inf" and "nan", which
    // std::from_chars would read as numbers, and a second sign as in "+-5".
    if (begin == end || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.'))
        return false;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc()) return false;
    if (negative) value = -value;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    return true;
}

// At most six digits: no shown number has more, and no sum can overflow.
bool ReadDigits(std::string_view& text, int& value, int& digits) {
    constexpr int mostDigits = 6;
    digits = 0;
    value = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        if (digits == mostDigits) return false;
        value = 10 * value + (text.front() - '0');
        ++digits;
        text.remove_prefix(1);
    }
    return digits > 0;
}

// "+O:SS:CC" (octaves, semitones, cents), optionally "/Oct"; a three-digit
// cent field counts tenths ("005" is half a cent).
bool ReadInterval(std::string_view text, ShownNumber& n) {
    // The sign is required. `text` is a copy and `n` is written only once the whole form has been
    // read, so after a refusal ParseShownNumber can go on to try the same text as a plain number.
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const double sign = text.front() == '-' ? -1.0 : 1.0;
    text.remove_prefix(1);
    int octaves = 0, semitones = 0, cents = 0, digits = 0, centDigits = 0;
    if (!ReadDigits(text, octaves, digits) || text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    if (!ReadDigits(text, semitones, digits) || text.empty() || text.front() != ':') return false;
    text.remove_prefix(1);
    if (!ReadDigits(text, cents, centDigits)) return false;
    text = Trim(text);
    if (!text.empty() && text != "/Oct") return false;
    // "+1:02:50" gives 1200 + 200 + 50 = 1450 cents, while "+0:07:005" gives 700.5, its last field
    // having three digits.
    const double c = centDigits >= 3 ? cents / 10.0 : cents;
    n.ok = true;
    n.value = sign * (octaves * centsPerOctave + semitones * centsPerSemitone + c);
    // A separate unit for the "/Oct" form keeps the two kinds of interval from being matched with
    // each other.
    n.unit = text.empty() ? "cents" : "cents/Oct";
    return true;
}

// The comparison is exact, including case. The empty entry admits plain numbers; a text with any
// other tail is not a number at all and can only be matched as a whole.
bool KnownUnit(std::string_view unit) {
    constexpr std::string_view units[] = {"",   "Hz", "k", "kHz",    "ms",    "s",
                                          "dB", "m",  "x", "dB/Oct", "x/Oct", "/Oct"};
    return std::find(std::begin(units), std::end(units), unit) != std::end(units);
}

// Holds the cleaned text along with the number, because CentreOf looks the winner up again by its
// cleaned text.
struct Candidate {
    int position;
    std::string text;
    double value;
};

// The centre of the positions that show `text`.
int CentreOf(std::span<const ShownValue> shown, const std::string& text) {
    std::vector<int> positions;
    for (const ShownValue& s : shown)
        if (CleanShownText(s.text) == text) positions.push_back(s.position);
    std::sort(positions.begin(), positions.end());
    // Picks the lower middle of an even count: positions 4, 5, 6, 7 give 5. The callers pass a
    // text taken from `shown`, so there is at least one position; with none, the index would be
    // invalid.
    return positions[(positions.size() - 1) / 2];
}

// Builds the list of samples for error messages. Only repeats that follow each other are skipped,
// which is enough for a run of positions with the same text, and the dots appear only when a ninth
// text exists.
std::string ExampleTexts(std::span<const ShownValue> shown) {
    std::string list;
    std::string last;
    int count = 0;
    for (const ShownValue& s : shown) {
        const std::string t = CleanShownText(s.text);
        if (t.empty() || t == last) continue;
        last = t;
        if (count == 8) return list + ", ...";
        list += (count++ ? ", \"" : "\"") + t + "\"";
    }
    return list;
}

}  // namespace

std::string CleanShownText(std::string_view text) {
    const std::size_t lineBreak = text.find_first_of("\r\n");
    return std::string(Trim(text.substr(0, lineBreak)));
}

ShownNumber ParseShownNumber(std::string_view text) {
    ShownNumber n;
    text = Trim(text);
    if (ReadInterval(text, n)) return n;
    double value = 0.0;
    if (!ReadNumber(text, value)) return n;
    std::string unit(Trim(text));
    if (!KnownUnit(unit)) return n;
    // Both spellings of kilohertz become Hz, so "2.5 kHz" can match a control that shows "2500
    // Hz".
    if (unit == "k" || unit == "kHz") {
        value *= 1000.0;
        unit = "Hz";
    }
    n.ok = true;
    n.value = value;
    n.unit = unit;
    return n;
}

// Exact texts are tried over all positions before any number is compared, so names and numbers can
// be mixed on one control. When both attempts fail, the position is -1 and the error quotes what
// the control shows.
MatchResult MatchShownValue(std::string_view wantedText, std::span<const ShownValue> shown) {
    const std::string wanted = CleanShownText(wantedText);
    for (const ShownValue& s : shown)
        if (CleanShownText(s.text) == wanted) return {CentreOf(shown, wanted), {}};

    const ShownNumber w = ParseShownNumber(wanted);
    if (!w.ok)
        return {-1, "\"" + wanted + "\" is not a value it shows (" + ExampleTexts(shown) + ")"};
    std::vector<Candidate> candidates;
    for (const ShownValue& s : shown) {
        const ShownNumber n = ParseShownNumber(s.text);
        // Beyond the kHz case nothing is converted: "1 s" finds no candidate on a control that
        // shows only "1000 ms".
        if (n.ok && n.unit == w.unit)
            candidates.push_back({s.position, CleanShownText(s.text), n.value});
    }
    if (candidates.empty())
        return {-1, "\"" + wanted + "\" is not in the unit it shows (" + ExampleTexts(shown) + ")"};

    const auto [lowest, highest] = std::minmax_element(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.value < b.value; });
    // Half the step from an end to its nearest different value.
    auto halfStep = [&](double end) {
        // Equal values are skipped because several positions often show the same rounded number,
        // which would make the step zero. If all candidates are equal, the step stays infinite and
        // becomes 0 below, so only that very value is in range.
        double step = INFINITY;
        for (const Candidate& c : candidates)
            if (c.value != end) step = std::min(step, std::abs(c.value - end));
        return std::isfinite(step) ? step / 2.0 : 0.0;
    };
    const double low = lowest->value, high = highest->value;
    // Each end has its own tolerance, as the steps may be uneven. With values 0, 1, 2 .. 10, a
    // wanted 10.5 is still accepted and taken as 10, while 10.6 is refused.
    if (w.value < low - halfStep(low) || w.value > high + halfStep(high))
        return {-1, "\"" + wanted + "\" is out of range (" + lowest->text + " .. " + highest->text +
                        ")"};

    const Candidate* best = &candidates.front();
    // The strict comparison keeps the earlier candidate on a tie: 1.5 between 1 and 2 goes to
    // whichever is listed first.
    for (const Candidate& c : candidates)
        if (std::abs(c.value - w.value) < std::abs(best->value - w.value)) best = &c;
    return {CentreOf(shown, best->text), {}};
}

}  // namespace zendari::factory
