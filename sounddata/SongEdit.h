// The song page's operations below the window: the list lines (line 0 and
// line length + 1 frame the entries; line i + 1 shows entry i), selecting a
// line, inserting the edit entry, deleting, overwriting the current entry's
// pattern and repeats, toggling a part in its play mask, and the edit entry
// the page's selectors fill. Texts for the window are returned. User-interface
// thread; entries are single 32-bit stores for the playing sequencer.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zendari {

struct SoundData;
struct Song;

constexpr std::string_view songMemoryFull = "Song memory full";
// Tab stops of the song list: pattern, repeats, then the twelve part columns.
constexpr std::array<int, 14> songListTabStops = {48,  94,  133, 149, 165, 181, 197,
                                                  213, 229, 245, 261, 277, 293, 309};

struct SongChange {
    bool changed = false;
    int selectedLine = 0;      // the list line to select afterwards
    std::string_view message;  // for a message box, or empty
};

// Lines 0 .. length + 1.
int SongLineCount(const Song& song);
std::string SongLine(const Song& song, int line);

// Lines 1..length make their entry the current and the edit entry, and every
// part edits its pattern (group, bank, number and measure from the code).
bool SongSelect(SoundData& data, int line);
// Inserts the edit entry after line 0..length; "Song memory full" at 255.
SongChange SongInsert(SoundData& data, int line);
// Removes the entry of line 1..length.
SongChange SongDelete(SoundData& data, int line);
// The current entry takes the edit entry's pattern and repeats; its mask stays.
bool SongEdit(SoundData& data);
// Buttons "01".."12": flips the part's bit in the current entry's play mask.
bool SongTogglePart(SoundData& data, int partButton);
// The page's pattern selectors and "Repeats" field.
void SetSongEditEntry(SoundData& data, int patternCode, int repeats);

}  // namespace zendari
