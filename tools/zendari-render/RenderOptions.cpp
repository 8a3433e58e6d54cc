// Option table and value parsers. Options take their value as the next
// argument or after "=" ("--rate 48000", "--rate=48000").
#include "RenderOptions.h"

#include <array>

#include "OptionTable.h"
#include "ParameterCatalogue.h"

namespace zendari::render {

namespace {

using OptionSpec = zendari::OptionSpec<RenderOptions>;

// Adds exactly one entry per --set. The sequencer parsers record the size of o.settings to
// remember where they stood among the --set options, so any other change to this list would shift
// the order in which ApplyCommandLineEdits replays them.
bool ParseSet(RenderOptions& o, std::string_view value) {
    ParamSetting s;
    if (!ParseParamSetting(value, s)) return false;
    o.settings.push_back(s);
    return true;
}

// Describes go into a list of their own and are not interleaved with --set: RunParamSession works
// through them after the whole instrument is set up, wherever they stood on the command line.
bool ParseDescribe(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    ParamQuery q;
    if (!SplitFields(value, f, 3) || !ParseAddress(f[0], f[1], f[2], q.space, q.index, q.position))
        return false;
    o.describes.push_back(q);
    return true;
}

// A single value, so a repeated --part overwrites the earlier one. It is read when the instrument
// is created, after all parsing, so its place among the other options does not matter. The --set
// options name their own part and do not depend on it.
bool ParsePart(RenderOptions& o, std::string_view value) {
    return ParsePartNumber(value, o.part);
}

// rateGiven separates an explicit --rate 44100 from the default of the same value. It is handed on
// to OpenStartingProject, where a project's own rate competes with the one given here.
bool ParseRate(RenderOptions& o, std::string_view value) {
    o.rateGiven = ParseSampleRate(value, o.rate);
    return o.rateGiven;
}

// Only the text is kept, for this and the other path options. Nothing is opened while parsing, so
// a wrong path shows up later, when PrepareInstrument or RunRender uses it.
bool ParseData(RenderOptions& o, std::string_view value) {
    return ParseText(o.dataFolder, value);
}
bool ParseProject(RenderOptions& o, std::string_view value) {
    return ParseText(o.projectPath, value);
}
// An empty path stands for not saving; PrepareInstrument tests for that before it writes anything.
bool ParseSaveProject(RenderOptions& o, std::string_view value) {
    return ParseText(o.saveProjectPath, value);
}

// The output path also steers other code: while it is empty, RunParamSession saves the project
// itself and SequencerUsageError refuses options that play the sequencer.
bool ParseOutput(RenderOptions& o, std::string_view value) {
    return ParseText(o.output, value);
}
bool ParseMidi(RenderOptions& o, std::string_view value) {
    return ParseText(o.midiPath, value);
}

// All five fields are required, so the defaults in NoteSpec never fill in for a missing one.
// Velocity starts at 1 because a MIDI note-on with velocity 0 means note-off. "0.5:1:60:100:1"
// plays key 60 on channel 1 from 0.5 s to 1.5 s.
bool ParseNote(RenderOptions& o, std::string_view value) {
    std::string_view f[5];
    NoteSpec n;
    if (!SplitFields(value, f, 5) || !ParseSeconds(f[0], n.startSeconds) ||
        !ParseInt(f[1], 1, 16, n.channel) || !ParseInt(f[2], 0, 127, n.key) ||
        !ParseInt(f[3], 1, 127, n.velocity) || !ParseSeconds(f[4], n.durationSeconds))
        return false;
    o.notes.push_back(n);
    return true;
}

// The tail counts only when the length is not fixed by --seconds. AddClockEvents adds it to the
// latest event when clock options are used; otherwise it goes to the renderer as it is.
bool ParseTail(RenderOptions& o, std::string_view value) {
    return ParseSeconds(value, o.tailSeconds);
}

// A length of zero is refused here. The value is parsed into a local first because o.seconds is an
// optional: it must stay unset unless a valid length was given, since RunRender and AddClockEvents
// take its presence as the choice of a fixed length.
bool ParseLength(RenderOptions& o, std::string_view value) {
    double seconds = 0.0;
    if (!ParseSeconds(value, seconds) || seconds <= 0.0) return false;
    o.seconds = seconds;
    return true;
}

// Each row gives the long name, short name, value placeholder and help text, then either a parser
// or a pointer to a bool member, with nullptr for the other. Options without a value use the
// member. The same table feeds ParseRenderOptions and RenderUsage, so a new row is both parsed and
// documented. Ranges in the help are plain text and have to be changed together with their parser:
// --tempo says 40..295 here, and ParseTempo checks the same limits.
constexpr OptionSpec optionTable[] = {
    {"--help", "", "", "show this help and exit", nullptr, &RenderOptions::help},
    {"--version", "", "", "show the version and exit", nullptr, &RenderOptions::version},
    {"--list-params", "", "",
     "list every parameter: SPACE INDEX NAME KIND MAX DEFAULT, tab-separated", nullptr,
     &RenderOptions::listParams},
    {"--rate", "", "HZ",
     "sample rate of the render and of rate-dependent texts: 22050, 32000, 44100 (default, or "
     "the rate a --project was saved at), 48000",
     ParseRate, nullptr},
    {"--data", "", "DIR",
     "data folder holding Bank/ZDBank001.zdb.. (default: the current folder when it has a Bank "
     "or Project folder, else $XDG_DATA_HOME/zendari)",
     ParseData, nullptr},
    {"--project", "", "FILE.zdp",
     "start from this project instead of the template (Project/new.zdp of the --data folder, "
     "else of the factory data)",
     ParseProject, nullptr},
    {"--init", "", "",
     "start from the built-in initial state (every part on the default program) instead of the "
     "template",
     nullptr, &RenderOptions::init},
    {"--program", "", "PART:BANK:PROGRAM",
     "load program 0..127 of bank 0..128 (0: the project bank) into part 0..11, in order with "
     "--set (repeatable)",
     ParseProgram, nullptr},
    {"--save-project", "", "FILE.zdp",
     "write the project after the --set and --program options, before playing; without -o, only "
     "save",
     ParseSaveProject, nullptr},
    {"--part", "", "N", "part 0..11 being edited; --describe acts on it (default 0)", ParsePart,
     nullptr},
    {"--set", "", "PART:SPACE:INDEX:POSITION",
     "apply a parameter position (repeatable, in order; PART is ignored for space 2)", ParseSet,
     nullptr},
    {"--describe", "", "SPACE:INDEX:POSITION",
     "after the --set options, apply a position and print the text it shows (repeatable)",
     ParseDescribe, nullptr},
    {"--output", "-o", "FILE", "render to this WAV file (16-bit stereo PCM)", ParseOutput, nullptr},
    {"--float", "", "", "write 32-bit float samples instead", nullptr, &RenderOptions::floatOutput},
    {"--midi", "", "FILE", "play a Standard MIDI File (format 0 or 1)", ParseMidi, nullptr},
    {"--note", "", "SECONDS:CHANNEL:KEY:VELOCITY:DURATION",
     "play a note (repeatable; channel 1..16, velocity 1..127)", ParseNote, nullptr},
    {"--tail", "", "SECONDS", "render this long after the last event (default 2)", ParseTail,
     nullptr},
    {"--seconds", "", "S", "render exactly this long instead", ParseLength, nullptr},
    {"--pattern", "", "", "start the pattern sequencer at time 0", nullptr,
     &RenderOptions::startPattern},
    {"--song", "", "", "start the song at time 0 (wins over --pattern)", nullptr,
     &RenderOptions::startSong},
    {"--sync", "", "MODE",
     "internal (default), external (tempo only), pattern or song (MIDI clock and transport)",
     ParseSync, nullptr},
    {"--clock", "", "BPM[:START]",
     "feed MIDI clock (24 per beat) from time 0 and a MIDI start at START seconds (default 0); "
     "needs --sync other than internal",
     ParseClock, nullptr},
    {"--clock-stop", "", "SECONDS", "send a MIDI stop at that time", ParseClockStop, nullptr},
    {"--tempo", "", "BPM", "common sequencer tempo 40..295 (default 101)", ParseTempo, nullptr},
    {"--select", "", "PATTERN[:MEASURE]",
     "pattern (and measure 1..4) that every part plays and edits, named as 3C5: group 1-4, bank "
     "A-H, pattern 1-8",
     ParseSelect, nullptr},
    {"--seq-switch", "", "PART:on|restart|link:0|1",
     "a part's sequencer-on, restart-with-part-1 or tempo-link switch (sequencers start off)",
     ParseSeqSwitch, nullptr},
    {"--length", "", "PART:NOTES[:CONTROLS]",
     "note and control length (1..64 steps) of the part's pattern being edited", ParseLengths,
     nullptr},
    {"--step", "", "PART:STEP:FIELD=VALUE[,...]",
     "set fields of pattern step 0..63 of the part's pattern being edited: note 0-127, chord 0-65, "
     "a 0-128, b 0-128, time 0-17, gate 1-100, skip 0-1, mute 0-1, arp 0-9",
     ParseStep, nullptr},
    {"--song-entry", "", "PATTERN:REPEATS[:MUTED]",
     "append a song entry; MUTED lists the parts that do not play (e.g. 1,4)", ParseSongEntry,
     nullptr},
    {"--morph-assign", "", "AXIS:SPACE:INDEX:UPPER:LOWER",
     "assign a parameter to 8D axis 0..7 (1X 1Y 2X 2Y 3X 3Y 4X 4Y) of the part being edited, "
     "with its values (0..255, value = max - position) at axis positions 1 and 0 (repeatable)",
     ParseMorphAssign, nullptr},
    {"--morph", "", "AXIS:POSITION",
     "8D axis position 0..1 at time 0, target and current alike; the assigned parameters take "
     "their values from it after the --set options (repeatable)",
     ParseMorphStart, nullptr},
    {"--morph-move", "", "SECONDS:AXIS:POSITION",
     "move an axis's target during the render; the position glides there at the morph speed "
     "(sound parameter 298) and the assigned parameters follow every 20 ms (repeatable)",
     ParseMorphMove, nullptr},
};

}  // namespace

// Check error before using options. Each parser sees only its own value, so rules that span
// several options, such as --clock needing --sync, are not covered here but in
// SequencerUsageError.
ParseOutcome ParseRenderOptions(int argc, const char* const* argv) {
    ParseOutcome out;
    out.error = ParseOptionTable<RenderOptions>(optionTable, argc, argv, out.options);
    return out;
}

std::string RenderUsage() {
    std::string text = "Usage: zendari-render [options]\n\nOptions:\n";
    AppendOptionTableHelp<RenderOptions>(text, optionTable);
    // These closing notes are wrapped by hand and are not derived from the table. The list of
    // spaces and the names of the sequencer edits must be updated here when either changes.
    text +=
        "\nSpaces: 0 sound, 1 part mixer, 2 global, 3..9 and 11 sequencer, 10 8D axes.\n"
        "Positions are control positions 0..255 (sliders: 0 is the top).\n"
        "Sequencer edits (--select, --seq-switch, --length, --step, --song-entry, --tempo) run\n"
        "in order with --set; spaces 3..9 and 11 act on the pattern and measure selected.\n"
        "Everything set before playing (--project, --set, --program) sounds from the first\n"
        "sample. Relative file names are taken from the current folder; bank files from the\n"
        "data folder.\n";
    return text;
}

}  // namespace zendari::render
