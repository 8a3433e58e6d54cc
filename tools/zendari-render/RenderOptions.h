// Command-line options of zendari-render: a table of option descriptions,
// each with its own value parser, so new options are one table row and one
// parser. Parsing reports the first problem as a one-line message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zendari::render {

constexpr int defaultRate = 44100;

// --set PART:SPACE:INDEX:POSITION
struct ParamSetting {
    int part = 0;
    int space = 0;
    int index = 0;
    int position = 0;
};

// --describe SPACE:INDEX:POSITION
struct ParamQuery {
    int space = 0;
    int index = 0;
    int position = 0;
};

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool listParams = false;
    int rate = defaultRate;
    int part = 0;  // the part being edited: describes act on it
    std::vector<ParamSetting> settings;
    std::vector<ParamQuery> describes;
};

struct ParseOutcome {
    RenderOptions options;
    std::string error;  // empty when the command line was accepted
};

ParseOutcome ParseRenderOptions(int argc, const char* const* argv);

// The --help text.
std::string RenderUsage();

}  // namespace zendari::render
