// Parsers of the sequencer options. Parts are numbered 0..11 as in --set;
// patterns are named as the song list shows them: group 1-4, bank A-H,
// pattern 1-8 ("3C5").
#include "SequencerOptions.h"

#include <cctype>

#include "BankFile.h"
#include "RenderOptions.h"

namespace zendari::render {

namespace {

// Splits at ':' into at least `least` and at most `most` fields.
int Split(std::string_view text, std::string_view* fields, int least, int most) {
    int count = 0;
    // With limits 1 and 2, "3C5:2" gives 2, while "3C5:2:1" still has a colon after the second
    // field and ends in the -1 below. An empty text counts as one empty field, which is left to
    // the caller's parsers to judge. The fields are views into the text, not copies.
    while (count < most) {
        const std::size_t colon = text.find(':');
        fields[count++] = text.substr(0, colon);
        if (colon == std::string_view::npos) return count >= least ? count : -1;
        text.remove_prefix(colon + 1);
    }
    return -1;
}

// "3C5" -> group 2, bank 2, number 4.
bool PatternName(std::string_view text, int& group, int& bank, int& number) {
    if (text.size() != 3) return false;
    const int g = text[0] - '1';
    // Lower-case bank letters are accepted too. The cast is needed because toupper is undefined
    // for negative char values.
    const int b = std::toupper(static_cast<unsigned char>(text[1])) - 'A';
    const int n = text[2] - '1';
    // The outputs are written only after all three characters have passed, so a bad name leaves
    // them untouched.
    if (g < 0 || g > 3 || b < 0 || b > 7 || n < 0 || n > 7) return false;
    group = g;
    bank = b;
    number = n;
    return true;
}

SequencerEdit EditOf(SequencerEditKind kind) {
    SequencerEdit edit;
    edit.kind = kind;
    return edit;
}

// Notes how many --set options came before this edit, which is how ApplyCommandLineEdits restores
// the order between the two lists. The parsers call it as their last step, so a rejected value
// adds no edit.
void Add(RenderOptions& o, SequencerEdit edit) {
    edit.afterSettings = o.settings.size();
    o.sequencer.edits.push_back(std::move(edit));
}

// One field name of --step, with the limits of its value, both inclusive.
struct FieldName {
    std::string_view name;
    StepField field;
    int low, high;
};

constexpr FieldName stepFields[] = {
    {"note", stepNote, 0, 127},  {"chord", stepChord, 0, 65},   {"a", stepControlA, 0, 128},
    {"b", stepControlB, 0, 128}, {"time", stepNoteTime, 0, 17}, {"gate", stepGate, 1, 100},
    {"skip", stepSkip, 0, 1},    {"mute", stepMute, 0, 1},      {"arp", stepArpKey, 0, 9},
};

// Parses one NAME=VALUE pair and appends it to the edit: "gate=50" adds stepGate with 50. Names
// must match exactly, and an unknown name, a missing "=" or a value outside the field's limits is
// refused.
bool StepAssignment(std::string_view text, SequencerEdit& edit) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    for (const FieldName& f : stepFields) {
        int value = 0;
        if (f.name != text.substr(0, eq)) continue;
        if (!ParseInt(text.substr(eq + 1), f.low, f.high, value)) return false;
        edit.fields.emplace_back(f.field, value);
        return true;
    }
    return false;
}

// "3,4" -> the play mask with parts 3 and 4 muted.
bool MutedParts(std::string_view text, int& playMask) {
    // One bit per part, 0..11, all set: every part plays. For "3,4", bits 3 and 4 are cleared,
    // which leaves 0x0FE7. An empty list mutes no part.
    playMask = 0x0FFF;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        int part = 0;
        if (!ParseInt(text.substr(0, comma), 0, lastPart, part)) return false;
        playMask &= ~(1 << part);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace

// The option stays unset unless a name matches. PrepareSequencer depends on that to tell "no
// --sync given" from an explicit "internal".
bool ParseSync(RenderOptions& o, std::string_view value) {
    constexpr std::pair<std::string_view, SyncMode> modes[] = {
        {"internal", SyncMode::internal},
        {"external", SyncMode::external},
        {"pattern", SyncMode::externalPattern},
        {"song", SyncMode::externalSong}};
    for (const auto& [name, mode] : modes) {
        if (name != value) continue;
        o.sequencer.sync = mode;
        return true;
    }
    return false;
}

// The start time is optional: "120" keeps the default of ClockFeed, "120:1.5" starts at 1.5 s. The
// lower tempo limit also keeps the clock interval in AddClockEvents finite.
bool ParseClock(RenderOptions& o, std::string_view value) {
    std::string_view f[2];
    ClockFeed clock;
    const int n = Split(value, f, 1, 2);
    if (n < 0 || !ParseReal(f[0], 20.0, 400.0, clock.bpm)) return false;
    if (n == 2 && !ParseSeconds(f[1], clock.startSeconds)) return false;
    o.sequencer.clock = clock;
    return true;
}

// May be used without --clock; AddClockEvents then adds only the stop message and still fixes the
// render length.
bool ParseClockStop(RenderOptions& o, std::string_view value) {
    double seconds = 0.0;
    if (!ParseSeconds(value, seconds)) return false;
    o.sequencer.clockStopSeconds = seconds;
    return true;
}

// values: group, bank, number, measure (-1: unchanged).
bool ParseSelect(RenderOptions& o, std::string_view value) {
    std::string_view f[2];
    SequencerEdit e = EditOf(SequencerEditKind::select);
    const int n = Split(value, f, 1, 2);
    int measure = 0;
    if (n < 0 || !PatternName(f[0], e.values[0], e.values[1], e.values[2])) return false;
    if (n == 2 && !ParseInt(f[1], 1, measuresPerPattern, measure)) return false;
    // Measures are 1-based on the command line. When none is given, measure is still 0 and becomes
    // -1, which Select reads as no change; ":2" becomes 1.
    e.values[3] = measure - 1;
    Add(o, std::move(e));
    return true;
}

// values: switch (0 sequencer-on, 1 restart with part 1, 2 tempo link), on.
bool ParseSeqSwitch(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    SequencerEdit e = EditOf(SequencerEditKind::seqSwitch);
    if (Split(value, f, 3, 3) < 0 || !ParseInt(f[0], 0, lastPart, e.part) ||
        !ParseInt(f[2], 0, 1, e.values[1]))
        return false;
    // The position in this list is what gets stored, and Run uses it to index its own list of
    // switches, so both must keep the same order.
    constexpr std::string_view names[] = {"on", "restart", "link"};
    for (int i = 0; i < 3; ++i)
        if (f[1] == names[i]) {
            e.values[0] = i;
            Add(o, std::move(e));
            return true;
        }
    return false;
}

// values: note length, control length (0: unchanged).
bool ParseLengths(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    SequencerEdit e = EditOf(SequencerEditKind::lengths);
    const int n = Split(value, f, 2, 3);
    if (n < 0 || !ParseInt(f[0], 0, lastPart, e.part) ||
        !ParseInt(f[1], 1, stepsPerPattern, e.values[0]))
        return false;
    // An omitted control length relies on values[1] starting at 0, which Run takes as unchanged. A
    // 0 written out is refused, since the range starts at 1.
    if (n == 3 && !ParseInt(f[2], 1, stepsPerPattern, e.values[1])) return false;
    Add(o, std::move(e));
    return true;
}

// values: pattern step 0..63.
bool ParseStep(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    SequencerEdit e = EditOf(SequencerEditKind::step);
    if (Split(value, f, 3, 3) < 0 || !ParseInt(f[0], 0, lastPart, e.part) ||
        !ParseInt(f[1], 0, stepsPerPattern - 1, e.values[0]))
        return false;
    std::string_view list = f[2];
    // Takes at least one assignment, separated by commas: "2:0:note=60,gate=50" sets two fields of
    // step 0 of part 2. A trailing comma leaves an empty assignment, which StepAssignment refuses.
    // Fields gathered before a bad one are dropped with the local edit.
    while (true) {
        const std::size_t comma = list.find(',');
        if (!StepAssignment(list.substr(0, comma), e)) return false;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    Add(o, std::move(e));
    return true;
}

// values: pattern code, repeats, play mask.
bool ParseSongEntry(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    SequencerEdit e = EditOf(SequencerEditKind::songEntry);
    int group = 0, bank = 0, number = 0;
    const int n = Split(value, f, 2, 3);
    if (n < 0 || !PatternName(f[0], group, bank, number) || !ParseInt(f[1], 0, 255, e.values[1]))
        return false;
    e.values[0] = PatternCode(group, bank, number);
    // Without a third field every part plays; MutedParts otherwise replaces this with its own
    // mask.
    e.values[2] = 0x0FFF;
    if (n == 3 && !MutedParts(f[2], e.values[2])) return false;
    Add(o, std::move(e));
    return true;
}

// values: part, bank, program.
bool ParseProgram(RenderOptions& o, std::string_view value) {
    std::string_view f[3];
    SequencerEdit e = EditOf(SequencerEditKind::program);
    // The part goes into values[0] here, not into e.part as in the step and length edits, and
    // LoadProgramOption reads it from there.
    if (Split(value, f, 3, 3) < 0 || !ParseInt(f[0], 0, lastPart, e.values[0]) ||
        !ParseInt(f[1], 0, lastBankFile, e.values[1]) ||
        !ParseInt(f[2], 0, programsPerBank - 1, e.values[2]))
        return false;
    // An edit of this kind is also what ReadsPrograms looks for when the starting project is
    // opened.
    Add(o, std::move(e));
    return true;
}

// values: beats per minute.
bool ParseTempo(RenderOptions& o, std::string_view value) {
    SequencerEdit e = EditOf(SequencerEditKind::tempo);
    // These limits keep the position that Run computes, 295 - BPM, within 0..255.
    if (!ParseInt(value, 40, 295, e.values[0])) return false;
    Add(o, std::move(e));
    return true;
}

}  // namespace zendari::render
