// zendari-render's sequencer options: writing patterns and the song on the
// command line (pattern selection, switches, lengths, steps, song entries,
// tempo), the sync mode, starting the pattern or the song at time 0 and an
// external MIDI clock fed in as MIDI events. Edits run in command-line order
// together with the --set options.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ClockSync.h"
#include "MidiFileReader.h"
#include "SequencerData.h"

namespace zendari {
struct ProgramStore;
}

namespace zendari::render {

struct RenderOptions;

// The edits that run in command-line order with --set: the sequencer
// options and (program) --program, which loads a program into a part.
enum class SequencerEditKind { select, seqSwitch, lengths, step, songEntry, tempo, program };

struct SequencerEdit {
    SequencerEditKind kind = SequencerEditKind::select;
    std::size_t afterSettings = 0;  // --set options given before it
    int part = 0;
    int values[4] = {};                             // kind-specific, see the parsers
    std::vector<std::pair<StepField, int>> fields;  // --step
};

// --clock BPM[:START]
struct ClockFeed {
    double bpm = 120.0;
    double startSeconds = 0.0;
};

struct SequencerOptions {
    std::optional<SyncMode> sync;
    std::optional<ClockFeed> clock;
    std::optional<double> clockStopSeconds;
    std::vector<SequencerEdit> edits;
};

// A combination of sequencer options that cannot work, as a one-line
// message, or an empty text.
std::string SequencerUsageError(const RenderOptions& options);

// Option parsers (table rows of RenderOptions.cpp).
bool ParseSync(RenderOptions& options, std::string_view value);
bool ParseClock(RenderOptions& options, std::string_view value);
bool ParseClockStop(RenderOptions& options, std::string_view value);
bool ParseSelect(RenderOptions& options, std::string_view value);
bool ParseSeqSwitch(RenderOptions& options, std::string_view value);
bool ParseLengths(RenderOptions& options, std::string_view value);
bool ParseStep(RenderOptions& options, std::string_view value);
bool ParseSongEntry(RenderOptions& options, std::string_view value);
bool ParseTempo(RenderOptions& options, std::string_view value);
bool ParseProgram(RenderOptions& options, std::string_view value);

// The --set options, the sequencer edits and the --program choices, in
// command-line order. Returns an error message ("Song memory full", a bank
// file that cannot be read) or an empty text.
std::string ApplyCommandLineEdits(ProgramStore& store, const RenderOptions& options);

// Sync mode and --pattern / --song (from the song's first entry): the start
// happens in the first tick.
void PrepareSequencer(Synth& synth, const RenderOptions& options);

// Adds the clock, start and stop messages of --clock and --clock-stop up to
// the end of the render, and returns that length in seconds when the clock
// decides it (the clock runs on to the end and must not lengthen it).
std::optional<double> AddClockEvents(const RenderOptions& options, std::vector<MidiEvent>& events);

}  // namespace zendari::render
