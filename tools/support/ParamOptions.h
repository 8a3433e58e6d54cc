// Command-line values shared by the tools: integers and numbers in a range,
// seconds, texts, colon-separated fields, sample rates, part numbers and "--set
// PART:SPACE:INDEX:POSITION" parameter settings, and applying those settings to an instrument in
// order.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "SoundData.h"

namespace zendari {

constexpr int largestPosition = 255;  // positions are stored as bytes
constexpr int lastPart = 11;

// --set PART:SPACE:INDEX:POSITION
struct ParamSetting {
    int part = 0;
    int space = 0;
    int index = 0;
    int position = 0;
};

// A whole decimal integer within [low, high].
bool ParseInt(std::string_view text, int low, int high, int& out);
// A finite decimal number within [low, high].
bool ParseReal(std::string_view text, double low, double high, double& out);
// A number of seconds from 0 to a day.
bool ParseSeconds(std::string_view text, double& out);
// Any text but an empty one (a file name, a device name).
bool ParseText(std::string& out, std::string_view text);

// Splits "a:b:c" into exactly `count` fields.
bool SplitFields(std::string_view text, std::string_view* fields, int count);

// SPACE, INDEX and POSITION of a parameter, checked against the catalogue.
bool ParseAddress(std::string_view spaceText, std::string_view indexText,
                  std::string_view positionText, int& space, int& index, int& position);

bool ParseParamSetting(std::string_view text, ParamSetting& out);
bool ParsePartNumber(std::string_view text, int& part);
// 22050, 32000, 44100 or 48000.
bool ParseSampleRate(std::string_view text, int& rate);

// Applies the settings in order, as the editor would.
void ApplyParamSettings(SoundData& data, std::span<const ParamSetting> settings);

}  // namespace zendari
