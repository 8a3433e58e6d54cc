// Song positions while playing.
#include "SongPlayback.h"

#include <algorithm>

#include "Synth.h"

namespace zendari {

namespace {

// Keeps the song position as two values, the current entry and songPlays, the plays it has had
// including the one under way. Starting and moving on both search for a playable entry and pass it
// to Enter, which sets the two together; a repeat only raises the count.
SongEntry EntryAt(const Song& song, int index) {
    const SongEntry& e = song.entries[index];
    return {SharedLoad(e.patternCode), SharedLoad(e.playMask), SharedLoad(e.repeats)};
}

int SongLength(const Song& song) {
    // Keeps the searches inside the entries array whatever length is stored.
    return std::clamp(SharedLoad(song.length), 0, songCapacity);
}

// The first entry at or after `from` that can play, or none.
std::optional<int> PlayableFrom(const Song& song, int from) {
    const int length = SongLength(song);
    for (int i = std::max(from, 0); i < length; ++i)
        if (IsPatternCode(EntryAt(song, i).patternCode)) return i;
    return std::nullopt;
}

std::optional<SongEntry> Enter(Synth& s, std::optional<int> index) {
    Song& song = s.sequencerData.song;
    if (!index) {
        SharedStore(song.current, SongLength(song));
        return std::nullopt;
    }
    SharedStore(song.current, *index);
    s.sequencer.songPlays = 1;
    return EntryAt(song, *index);
}

}  // namespace

std::optional<SongEntry> BeginSongEntry(Synth& s) {
    const Song& song = s.sequencerData.song;
    int position = SharedLoad(song.current);
    if (position < 0 || position >= SongLength(song)) position = 0;
    const std::optional<int> index = PlayableFrom(song, position);
    // Returns before Enter, which would move the current position to the song's end.
    if (!index) return std::nullopt;
    return Enter(s, index);
}

std::optional<SongEntry> NextSongEntry(Synth& s) {
    const Song& song = s.sequencerData.song;
    const int position = SharedLoad(song.current);
    if (position >= 0 && position < SongLength(song)) {
        const SongEntry entry = EntryAt(song, position);
        // With repeats 3, songPlays is 1 on entry and two calls raise it to 3; the next call moves
        // on. Repeats of 0 or less count as 1.
        if (IsPatternCode(entry.patternCode) &&
            s.sequencer.songPlays < std::max(1, entry.repeats)) {
            ++s.sequencer.songPlays;
            return entry;
        }
    }
    return Enter(s, PlayableFrom(song, position + 1));
}

}  // namespace zendari
