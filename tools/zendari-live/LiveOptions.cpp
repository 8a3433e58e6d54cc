// Option table and value parsers of zendari-live. Options take their value as
// the next argument or after "=" ("--rate 48000", "--rate=48000").
#include "LiveOptions.h"

#include <cctype>
#include <string_view>

#include "OptionTable.h"

namespace zendari::live {

namespace {

using OptionSpec = zendari::OptionSpec<LiveOptions>;

// Reads the command line into a LiveOptions and builds the help text, both from one table, so that
// a new option needs a row and, if it takes a value, a parser. A parser gets the value as text,
// stores it in the options and returns false to reject it. Options without a value name a bool
// member in their row instead. What the parsers accept and what LiveOptions holds by default is
// repeated in words in the rows, so these have to be changed together.
constexpr int largestBufferFrames = 8192;
// Both limits also stand as plain numbers, 8192 and 4096, in the help texts of --buffer and
// --write-ahead.
constexpr int largestWriteAhead = 4096;

// Only the exact lower-case names match; any other value leaves the path as it was.
bool ParseAudio(LiveOptions& o, std::string_view value) {
    if (value == "pulse")
        o.audio = AudioPath::pulse;
    else if (value == "jack")
        o.audio = AudioPath::jack;
    else if (value == "alsa")
        o.audio = AudioPath::alsa;
    else
        return false;
    return true;
}

bool ParseDevice(LiveOptions& o, std::string_view value) {
    return ParseText(o.device, value);
}
bool ParseMidiIn(LiveOptions& o, std::string_view value) {
    return ParseText(o.midiIn, value);
}
bool ParseMidiOut(LiveOptions& o, std::string_view value) {
    return ParseText(o.midiOut, value);
}
bool ParseRecord(LiveOptions& o, std::string_view value) {
    return ParseText(o.recordPath, value);
}

// A JACK client name: letters, digits, '-' and '_' (no ':' which separates ports).
bool ParseName(LiveOptions& o, std::string_view value) {
    if (value.empty() || value.size() > 32) return false;
    // The cast matters: std::isalnum is undefined for negative values other than EOF, and a byte
    // of a non-ASCII letter can be negative as a plain char.
    for (char c : value)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    o.clientName = std::string(value);
    return true;
}

bool ParseRate(LiveOptions& o, std::string_view value) {
    // Kept apart from the rate itself, so that "--rate 44100" can be told from the default of the
    // same value; the session hands this flag on when it opens the starting project. Setting it
    // before the check does no harm, as a rejected value ends the program.
    o.rateGiven = true;
    return ParseSampleRate(value, o.rate);
}
bool ParseData(LiveOptions& o, std::string_view value) {
    return ParseText(o.dataFolder, value);
}
bool ParseProject(LiveOptions& o, std::string_view value) {
    return ParseText(o.projectPath, value);
}

bool ParseBuffer(LiveOptions& o, std::string_view value) {
    // Parsed into a local because the option is an optional: left unset, it lets ConfigureAudio
    // use the default device size.
    int frames = 0;
    if (!ParseInt(value, 16, largestBufferFrames, frames)) return false;
    o.bufferFrames = frames;
    return true;
}

bool ParseWriteAhead(LiveOptions& o, std::string_view value) {
    return ParseInt(value, 0, largestWriteAhead, o.writeAheadFrames);
}

bool ParseControllers(LiveOptions& o, std::string_view value) {
    std::string_view f[4];
    int numbers[4] = {};
    if (!SplitFields(value, f, 4)) return false;
    // All four numbers are checked before one is stored, so a bad value never leaves a mix of old
    // and new. With "10:11:12:200" the last field exceeds 127 and the controllers stay as they
    // were. Equal numbers are accepted.
    for (int i = 0; i < 4; ++i)
        if (!ParseInt(f[i], 0, 127, numbers[i])) return false;
    for (int i = 0; i < 4; ++i) o.controllers[i] = numbers[i];
    return true;
}

bool ParseBendRange(LiveOptions& o, std::string_view value) {
    return ParseInt(value, 0, 96, o.pitchBendRange);
}

bool ParsePart(LiveOptions& o, std::string_view value) {
    return ParsePartNumber(value, o.part);
}

bool ParseSet(LiveOptions& o, std::string_view value) {
    ParamSetting s;
    if (!ParseParamSetting(value, s)) return false;
    // Appends, so repeated options keep their order and two settings of the same parameter both
    // stay in the list.
    o.settings.push_back(s);
    return true;
}

bool ParseSeconds(LiveOptions& o, std::string_view value) {
    double seconds = 0.0;
    // The qualifier is needed: this function hides the one of the same name in the outer
    // namespace. Zero is rejected, since playing without a limit is expressed by leaving the
    // optional unset.
    if (!zendari::ParseSeconds(value, seconds) || seconds <= 0.0) return false;
    o.seconds = seconds;
    return true;
}

// The last two columns exclude each other: a row has either a parser, for an option with a value,
// or the bool member that a plain flag sets. The third column names the value in the help and is
// empty for flags.
constexpr OptionSpec optionTable[] = {
    {"--help", "", "", "show this help and exit", nullptr, &LiveOptions::help},
    {"--version", "", "", "show the version and exit", nullptr, &LiveOptions::version},
    {"--list-devices", "", "", "list the MIDI and audio devices and exit", nullptr,
     &LiveOptions::listDevices},
    {"--audio", "", "jack|pulse|alsa",
     "output path: JACK or an ALSA device (callback path), PulseAudio/ALSA stream (default pulse)",
     ParseAudio, nullptr},
    {"--device", "", "NAME",
     "pulse: the stream device; alsa: the ALSA device (\"hw:...\"); jack: the server name",
     ParseDevice, nullptr},
    {"--name", "", "NAME", "JACK client name (default zendari)", ParseName, nullptr},
    {"--connect", "", "", "connect the JACK outputs to the system playback ports", nullptr,
     &LiveOptions::connect},
    {"--midi-in", "", "NAME", "MIDI input device as listed, or none (default: the first)",
     ParseMidiIn, nullptr},
    {"--midi-out", "", "NAME", "MIDI output device as listed, or none (default: the first)",
     ParseMidiOut, nullptr},
    {"--rate", "", "HZ", "sample rate: 22050, 32000, 44100 (default), 48000; JACK sets its own",
     ParseRate, nullptr},
    {"--buffer", "", "FRAMES", "device buffer of the ALSA and stream paths, 16..8192 (default 256)",
     ParseBuffer, nullptr},
    {"--write-ahead", "", "FRAMES", "stream path write-ahead, 0..4096 (default 8)", ParseWriteAhead,
     nullptr},
    {"--controllers", "", "A:B:C:D",
     "MIDI controller numbers of controls A..D (default 10:11:12:13)", ParseControllers, nullptr},
    {"--pitch-bend-range", "", "SEMITONES", "pitch bend range up and down, 0..96 (default 12)",
     ParseBendRange, nullptr},
    {"--record", "", "FILE", "record the output to this WAV file (16-bit stereo PCM)", ParseRecord,
     nullptr},
    {"--data", "", "DIR",
     "data folder holding Bank/ and Project/ (default: the current folder when it has one, "
     "else $XDG_DATA_HOME/zendari)",
     ParseData, nullptr},
    {"--project", "", "FILE.zdp", "start from this project instead of the template Project/new.zdp",
     ParseProject, nullptr},
    {"--init", "", "", "start from the built-in initial state (silent) instead of the template",
     nullptr, &LiveOptions::init},
    {"--part", "", "N", "part 0..11 being edited (default 0)", ParsePart, nullptr},
    {"--set", "", "PART:SPACE:INDEX:POSITION",
     "apply a parameter position (repeatable, in order; PART is ignored for space 2)", ParseSet,
     nullptr},
    {"--seconds", "", "S", "play this long, then end (default: until SIGINT or SIGTERM)",
     ParseSeconds, nullptr},
    {"-d", "", "", "developer trace: Debug1.txt and Debug2.txt in the current folder", nullptr,
     &LiveOptions::trace},
};

}  // namespace

ParseOutcome ParseLiveOptions(int argc, const char* const* argv) {
    ParseOutcome out;
    // An empty text means success. On an error the options may be filled in part, so a caller has
    // to look at `error` first, as main does.
    out.error = ParseOptionTable<LiveOptions>(optionTable, argc, argv, out.options);
    return out;
}

std::string LiveUsage() {
    std::string text =
        "Usage: zendari-live [options]\n\n"
        "Plays Zendari live without a window: MIDI in, sound out, optionally recorded.\n"
        "Ends on SIGINT (Ctrl+C) or SIGTERM, closing the recording.\n\nOptions:\n";
    // The option list comes from the table, so only the text around it is written by hand here.
    AppendOptionTableHelp<LiveOptions>(text, optionTable);
    text += "\nUnder JACK the ports are NAME:out_1, NAME:out_2 and NAME:midi_in.\n";
    return text;
}

}  // namespace zendari::live
