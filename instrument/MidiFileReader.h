// Standard MIDI File reader: formats 0 and 1, any number of tracks, tempo maps
// (a tempo change in any track applies to all tracks), running status, and
// both kinds of time division (ticks per quarter note or SMPTE frames). The
// result is the channel messages of all tracks merged in time order, each with
// its time in milliseconds. Untrusted input: every length is checked against
// the bytes actually present, memory grows only with what was read, and every
// fault is one line of error text. A track chunk that runs past the end of
// the file (a truncated file) is rejected as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zendari {

// One channel message (status 0x80..0xEF) packed as the MIDI input delivers
// it: status in bits 0-7, data 1 in bits 8-15, data 2 in bits 16-23.
struct MidiEvent {
    double timeMs = 0.0;
    uint32_t message = 0;
};

struct MidiFile {
    int format = 0;      // 0 or 1
    int trackCount = 0;  // tracks read (as announced in the header)
    // Channel messages in time order; equal times keep track order, then the
    // order within the track.
    std::vector<MidiEvent> events;
    double endMs = 0.0;  // time of the last event of any kind, End of Track included
};

struct MidiReadResult {
    MidiFile file;
    std::string error;  // empty on success, otherwise one line
    bool Ok() const { return error.empty(); }
};

struct MidiReadLimits {
    std::size_t maxFileBytes = 64u << 20;
    // Channel messages and tempo changes kept in memory.
    std::size_t maxEvents = 4'000'000;
};

// Reads and parses the file at `path`; errors start with the path. Any thread.
MidiReadResult ReadMidiFile(const std::string& path, const MidiReadLimits& limits = {});

// Parses a file image already in memory. Any thread.
MidiReadResult ParseMidiFile(std::span<const uint8_t> bytes, const MidiReadLimits& limits = {});

}  // namespace zendari
