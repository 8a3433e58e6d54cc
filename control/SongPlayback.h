// The song as the sequencer plays it: the entry to start from, the next
// pattern at each of part 1's pattern ends (an entry plays its pattern for its
// repeat count, at least once, then the song moves on), and the end marker
// past the last entry. Entries whose pattern code addresses no pattern are
// passed over. The song's current entry follows the playing one, so the song
// page can show it. Audio thread.
#pragma once

#include <cstdint>
#include <optional>

#include "SequencerData.h"

namespace zendari {

struct Synth;

// The entry at the song's current position (the first when the position is
// outside the song); none when no entry can play. Counts its first play.
std::optional<SongEntry> BeginSongEntry(Synth& synth);
// The entry that plays next, or none past the last entry (the position then
// lies outside the song, so the next start begins at the first entry).
std::optional<SongEntry> NextSongEntry(Synth& synth);

}  // namespace zendari
