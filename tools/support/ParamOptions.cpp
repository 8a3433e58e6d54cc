// Shared command-line values.
#include "ParamOptions.h"

#include <array>
#include <charconv>
#include <cmath>

#include "ParameterCatalogue.h"
#include "ParameterEdit.h"

namespace zendari {

namespace {

constexpr double longestSeconds = 86400.0;  // a day

constexpr std::array<int, 4> supportedRates = {22050, 32000, 44100, 48000};

}  // namespace

// Both bounds are inclusive, and out is written only on success, so a caller's default survives a
// bad value.
bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr check makes the number fill the whole text: "12x" parses as 12 but stops at the x
    // and is refused.
    if (ec != std::errc() || ptr != end || text.empty() || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool ParseReal(std::string_view text, double low, double high, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan". A NaN compares false with both bounds, so only the
    // isfinite test keeps it out.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < low ||
        value > high)
        return false;
    out = value;
    return true;
}

bool ParseSeconds(std::string_view text, double& out) {
    return ParseReal(text, 0.0, longestSeconds, out);
}

bool ParseText(std::string& out, std::string_view text) {
    if (text.empty()) return false;
    out = std::string(text);
    return true;
}

// The fields are views into the caller's text, which must outlive them. Empty fields pass here; on
// failure the earlier entries may already be filled.
bool SplitFields(std::string_view text, std::string_view* fields, int count) {
    for (int i = 0; i < count; ++i) {
        const std::size_t colon = text.find(':');
        const bool last = i == count - 1;
        // Each field but the last must end at a colon, and the last must have none. With count 4,
        // "1:2:3" fails at its third field and "1:2:3:4:5" at its fourth.
        if (last != (colon == std::string_view::npos)) return false;
        fields[i] = text.substr(0, colon);
        if (!last) text.remove_prefix(colon + 1);
    }
    return true;
}

bool ParseAddress(std::string_view spaceText, std::string_view indexText,
                  std::string_view positionText, int& space, int& index, int& position) {
    // The space comes first because the index range depends on it. A later failure leaves space,
    // and perhaps index, already overwritten.
    if (!ParseInt(spaceText, 0, spaceCount - 1, space)) return false;
    const IndexRange range = IndexRangeOf(space);
    return ParseInt(indexText, range.first, range.end - 1, index) &&
           ParseInt(positionText, 0, largestPosition, position);
}

bool ParseParamSetting(std::string_view text, ParamSetting& out) {
    std::string_view f[4];
    // Parsed into a local, since ParseAddress can fail halfway; out changes only when all four
    // numbers are good.
    ParamSetting s;
    if (!SplitFields(text, f, 4) || !ParseInt(f[0], 0, lastPart, s.part) ||
        !ParseAddress(f[1], f[2], f[3], s.space, s.index, s.position))
        return false;
    out = s;
    return true;
}

bool ParsePartNumber(std::string_view text, int& part) {
    return ParseInt(text, 0, lastPart, part);
}

bool ParseSampleRate(std::string_view text, int& rate) {
    int value = 0;
    if (!ParseInt(text, 1, 1000000, value)) return false;
    // Only an exact match counts: 96000 passes the range above but is refused here, with rate left
    // as it was.
    for (int supported : supportedRates) {
        if (value == supported) {
            rate = value;
            return true;
        }
    }
    return false;
}

// Applied in the order given, so a later setting of the same address is made after the earlier
// one.
void ApplyParamSettings(SoundData& data, std::span<const ParamSetting> settings) {
    for (const ParamSetting& s : settings)
        EditParameter(data, s.part, s.space, s.index, s.position);
}

}  // namespace zendari
