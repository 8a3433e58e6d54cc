// Command-line options of zendari-render: a table of option descriptions,
// each with its own value parser, so new options are one table row and one
// parser. Parsing reports the first problem as a one-line message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorphOptions.h"
#include "ParamOptions.h"
#include "SequencerOptions.h"

namespace zendari::render {

constexpr int defaultRate = 44100;

using zendari::ParamSetting;

// --describe SPACE:INDEX:POSITION
struct ParamQuery {
    int space = 0;
    int index = 0;
    int position = 0;
};

// --note SECONDS:CHANNEL:KEY:VELOCITY:DURATION
struct NoteSpec {
    double startSeconds = 0.0;
    int channel = 1;  // 1..16
    int key = 60;
    int velocity = 100;
    double durationSeconds = 0.5;
};

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool listParams = false;
    int rate = defaultRate;
    bool rateGiven = false;  // --rate wins over a project's rate
    int part = 0;            // the part being edited: describes act on it
    // Files: the data folder (bank files), a project to start from and one to
    // write before playing. Without a project the run starts from the
    // template Project/new.zdp (of the --data folder, else of the factory
    // data), or with --init from the built-in initial state.
    std::string dataFolder;
    std::string projectPath;
    bool init = false;
    std::string saveProjectPath;
    std::vector<ParamSetting> settings;
    std::vector<ParamQuery> describes;
    // Audio rendering.
    std::string output;  // WAV file to write; empty: no rendering
    bool floatOutput = false;
    std::string midiPath;  // Standard MIDI File to play
    std::vector<NoteSpec> notes;
    double tailSeconds = 2.0;
    std::optional<double> seconds;
    // Sequencer: --pattern / --song start at time 0 (--song wins), the rest
    // in SequencerOptions.h.
    bool startPattern = false;
    bool startSong = false;
    SequencerOptions sequencer;
    MorphOptions morph;  // MorphOptions.h
};

struct ParseOutcome {
    RenderOptions options;
    std::string error;  // empty when the command line was accepted
};

ParseOutcome ParseRenderOptions(int argc, const char* const* argv);

// The --help text.
std::string RenderUsage();

}  // namespace zendari::render
