// Song list lines and edits. Entries at and beyond the length are kept as
// they are: the project file stores all 256.
#include "SongEdit.h"

#include <algorithm>
#include <cstdio>

#include "SequencerData.h"
#include "SoundData.h"

namespace zendari {

namespace {

// Both frame lines end in this dash run, which is text only; the frames stand in for no song
// entry.
constexpr const char* frameDashes =
    "---------------------------------------------------------------------------------------------"
    "------------------";

Song& SongOf(SoundData& d) {
    return d.synth->sequencerData.song;
}

// A stored length outside 0..songMaxLength is pulled into that range, so -3 counts as 0. The range
// checks and shifting loops below index entries on the strength of this result.
int Length(const Song& song) {
    return std::clamp(SharedLoad(song.length), 0, songMaxLength);
}

// Returns a private copy, so the caller goes on working with the same three values while it writes
// to the song.
SongEntry Load(const SongEntry& e) {
    return {SharedLoad(e.patternCode), SharedLoad(e.playMask), SharedLoad(e.repeats)};
}

void Store(SongEntry& to, const SongEntry& from) {
    SharedStore(to.patternCode, from.patternCode);
    SharedStore(to.playMask, from.playMask);
    SharedStore(to.repeats, from.repeats);
}

std::string FrameLine(const char* label) {
    return std::string("-------------------\t") + label + "  \t" + frameDashes;
}

std::string EntryLine(const SongEntry& e, int index) {
    const int code = e.patternCode;
    char marks[12];
    // The shift binds tighter than the mask: bit p belongs to column p + 1, a set bit leaves the
    // column blank and a clear bit shows X. A mask of 0xFFE marks the first column alone.
    for (int p = 0; p < 12; ++p) marks[p] = (e.playMask >> p & 1) != 0 ? ' ' : 'X';
    char text[96];
    // A pattern code counts 256 per group, 32 per bank and 4 per number. Code 300 gives 300 / 256
    // + 1 = 2, 44 / 32 = 1 for 'B' and 12 / 4 + 1 = 4, so "2 B 4"; the remainder below 4 is not
    // shown.
    std::snprintf(text, sizeof text,
                  " %03d\t%1d  %c  %1d\t%3d\t%c\t%c\t%c\t%c\t%c\t%c\t%c\t%c\t%c\t%c\t%c\t%c",
                  index + 1, code / 256 + 1, 'A' + code % 256 / 32, code % 32 / 4 + 1, e.repeats,
                  marks[0], marks[1], marks[2], marks[3], marks[4], marks[5], marks[6], marks[7],
                  marks[8], marks[9], marks[10], marks[11]);
    return text;
}

}  // namespace

int SongLineCount(const Song& song) {
    return Length(song) + 2;
}

std::string SongLine(const Song& song, int line) {
    const int length = Length(song);
    if (line == 0) return FrameLine("Start of song");
    if (line == length + 1) return FrameLine("End of song");
    if (line < 0 || line > length + 1) return {};
    return EntryLine(Load(song.entries[line - 1]), line - 1);
}

bool SongSelect(SoundData& d, int line) {
    Song& song = SongOf(d);
    if (line < 1 || line > Length(song)) return false;
    const SongEntry entry = Load(song.entries[line - 1]);
    SharedStore(song.current, line - 1);
    Store(song.edit, entry);
    // An entry without a valid pattern code is still selected and copied to the edit entry; just
    // the parts keep the pattern they had.
    if (!IsPatternCode(entry.patternCode)) return true;
    const int code = entry.patternCode;
    // The values stay zero-based here: code 300 stores group 1, bank 1 and number 3, where
    // EntryLine shows 2, B and 4.
    for (PartSequence& ps : d.synth->sequencerData.parts) {
        SharedStore(ps.group, code / 256);
        SharedStore(ps.bank, code % 256 / 32);
        SharedStore(ps.number, code % 32 / 4);
        SharedStore(ps.measure, code % measuresPerPattern);
    }
    return true;
}

SongChange SongInsert(SoundData& d, int line) {
    Song& song = SongOf(d);
    const int length = Length(song);
    if (line < 0 || line > length) return {false, line, {}};
    if (length >= songMaxLength) return {false, line, songMemoryFull};
    for (int i = length; i > line; --i) Store(song.entries[i], Load(song.entries[i - 1]));
    Store(song.entries[line], Load(song.edit));
    SharedStore(song.length, length + 1);
    // Must follow the longer length, or SongSelect would refuse the new line after an append.
    SongSelect(d, line + 1);
    return {true, line + 1, {}};
}

SongChange SongDelete(SoundData& d, int line) {
    Song& song = SongOf(d);
    const int length = Length(song);
    if (line < 1 || line > length) return {false, line, {}};
    for (int i = line - 1; i + 1 < length; ++i) Store(song.entries[i], Load(song.entries[i + 1]));
    SharedStore(song.length, length - 1);
    // After the last entry is deleted, this line is the end frame: SongSelect refuses it, and
    // current and the edit entry stay as they were. SongEdit and SongTogglePart therefore check
    // current against the length themselves.
    SongSelect(d, line);
    return {true, line, {}};
}

bool SongEdit(SoundData& d) {
    Song& song = SongOf(d);
    const int current = SharedLoad(song.current);
    if (current < 0 || current >= Length(song)) return false;
    SharedStore(song.entries[current].patternCode, SharedLoad(song.edit.patternCode));
    SharedStore(song.entries[current].repeats, SharedLoad(song.edit.repeats));
    return true;
}

bool SongTogglePart(SoundData& d, int partButton) {
    Song& song = SongOf(d);
    const int current = SharedLoad(song.current);
    if (partButton < 1 || partButton > 12 || current < 0 || current >= Length(song)) return false;
    // Button 3 flips bit 2, so a mask of 7 becomes 3. The edit entry's mask is not touched, and a
    // following SongInsert still uses that one.
    int32_t& mask = song.entries[current].playMask;
    SharedStore(mask, SharedLoad(mask) ^ (1 << (partButton - 1)));
    return true;
}

// Changes the edit entry alone; the song takes it over through SongEdit or SongInsert. An invalid
// pattern code leaves the previous one in place, while repeats are still stored, with 300 limited
// to 255.
void SetSongEditEntry(SoundData& d, int patternCode, int repeats) {
    Song& song = SongOf(d);
    if (IsPatternCode(patternCode)) SharedStore(song.edit.patternCode, patternCode);
    SharedStore(song.edit.repeats, std::clamp(repeats, 0, 255));
}

}  // namespace zendari
