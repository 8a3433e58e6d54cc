// The sequencer data inside a project file: per part 149,510 bytes (pattern
// selection, key function and mode, then 1024 rows of two lengths and 16
// nine-byte steps), 48 bytes of per-part switches and tempo, and the song
// (256 nine-byte entries and its length). Every value is one byte, its low 8
// bits, except the song's pattern codes and play masks (4 bytes each, most
// significant first). User-interface thread.
#pragma once

#include <cstddef>

#include "ByteStream.h"
#include "SequencerData.h"

namespace zendari {

constexpr std::size_t sequencerPartBytes = 6 + patternRows * (2 + stepsPerRow * stepFieldCount);
constexpr std::size_t sequencerSwitchBytes = numParts * 4;
constexpr std::size_t songBytes = songCapacity * 9 + 1;
constexpr std::size_t sequencerStorageBytes =
    numParts * sequencerPartBytes + sequencerSwitchBytes + songBytes;
static_assert(sequencerPartBytes == 149510);
static_assert(songBytes == 2305);

void SaveSequencerData(const SequencerData& data, ByteWriter& out);

// Reads as far as the image goes; what it does not reach keeps its value.
// Switch bytes become 0/1, the pattern selection and key settings are kept
// inside their ranges (a value outside them cannot come from a saved file),
// and the song's current entry becomes 0.
void LoadSequencerData(SequencerData& data, ByteReader& in);

}  // namespace zendari
