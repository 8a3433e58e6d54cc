// Command-line options of zendari-live: a table of option descriptions, each
// with its own value parser, as zendari-render has. Parsing reports the first
// problem as a one-line message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ParamOptions.h"

namespace zendari::live {

enum class AudioPath { pulse, jack, alsa };

struct LiveOptions {
    bool help = false;
    bool version = false;
    bool listDevices = false;
    bool trace = false;
    bool connect = false;
    AudioPath audio = AudioPath::pulse;
    std::string device;   // stream device, ALSA device or JACK server
    std::string midiIn;   // empty: the first device; "none": only "Zendari MIDI In"
    std::string midiOut;  // empty: the first device; "none": no output
    std::string clientName = "zendari";
    std::string recordPath;
    int rate = 44100;
    std::optional<int> bufferFrames;
    int writeAheadFrames = 8;
    int controllers[4] = {10, 11, 12, 13};
    int pitchBendRange = 12;
    int part = 0;
    // Where the sound starts: a project, else the data folder's template,
    // else (init) the built-in initial state.
    std::string dataFolder;
    std::string projectPath;
    bool init = false;
    bool rateGiven = false;
    std::optional<double> seconds;  // play this long, then end as on SIGTERM
    std::vector<ParamSetting> settings;
};

struct ParseOutcome {
    LiveOptions options;
    std::string error;  // empty when the command line was accepted
};

ParseOutcome ParseLiveOptions(int argc, const char* const* argv);

// The --help text.
std::string LiveUsage();

}  // namespace zendari::live
