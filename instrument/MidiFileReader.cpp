// Standard MIDI File reader: chunk walk, track parsing with running status,
// the shared tempo map and the time-ordered merge. Offsets in error texts are
// byte offsets from the start of the file; tracks are counted from 1.
#include "MidiFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace zendari {

namespace {

// In force from tick 0 until the first tempo change; a change at tick 0 replaces it.
constexpr uint32_t defaultTempoUsPerQuarter = 500000;  // 120 beats per minute
constexpr std::size_t chunkHeaderBytes = 8;
constexpr std::size_t minHeaderLength = 6;
// Four groups of 7 bits give at most 0x0FFFFFFF, so a value always fits a uint32_t.
constexpr int maxVarLenBytes = 4;
constexpr uint8_t metaStatus = 0xFF;
constexpr uint8_t sysexStatus = 0xF0;
constexpr uint8_t escapeStatus = 0xF7;
constexpr uint8_t metaEndOfTrack = 0x2F;
constexpr uint8_t metaTempo = 0x51;
constexpr int tempoBytes = 3;
constexpr std::size_t readPieceBytes = 64 * 1024;

// Times stay in ticks while tracks are parsed, because a later track may still bring a tempo
// change that moves this event.
struct TickEvent {
    uint64_t tick = 0;
    uint32_t message = 0;
};

struct TempoChange {
    uint64_t tick = 0;
    uint32_t usPerQuarter = 0;
};

// A tick length as the fraction msNumerator / msDenominator milliseconds, so
// that whole-millisecond times come out exact (a product, then one division).
struct TickLength {
    // For tick-based files these are the tempo in microseconds and 1000 x ticks per quarter. At
    // 500000 and 480 ticks, 960 ticks give 480000000 / 480000 = 1000 ms exactly.
    double msNumerator = 0.0;
    double msDenominator = 1.0;
    double MsFor(uint64_t ticks) const {
        return static_cast<double>(ticks) * msNumerator / msDenominator;
    }
};

// The time line: from `tick` (at `ms`) on, each tick has the given length.
struct TempoSegment {
    // A segment holds until the tick of the next one; the last has no end.
    uint64_t tick = 0;
    double ms = 0.0;
    TickLength length;
};

// Ticks per quarter note, or a fixed tick length for SMPTE division.
struct Division {
    bool smpte = false;
    uint32_t ticksPerQuarter = 0;
    TickLength smpteTick;
};

// State shared by the reading functions. The first fault ends the parse: Fail stores the text and
// returns false, so a caller can report and leave in one statement.
struct Parser {
    std::span<const uint8_t> bytes;
    MidiReadLimits limits;
    std::vector<TickEvent> events;  // every track, one after the other
    std::vector<TempoChange> tempos;
    // Highest tick reached in any track, counting meta and system exclusive events too; it becomes
    // the file's end time.
    uint64_t lastTick = 0;
    std::string error;

    bool Fail(std::string text) {
        error = std::move(text);
        return false;
    }
};

// Reading position inside one track chunk [pos, end).
struct Cursor {
    // The readers keep pos <= end; past it, Left() would wrap to a huge number and the length
    // checks would pass.
    std::size_t pos = 0;
    std::size_t end = 0;
    std::size_t Left() const { return end - pos; }
};

std::string Hex(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

std::string At(std::size_t offset) {
    return " at byte " + std::to_string(offset);
}

std::string TrackLabel(int track) {
    return "track " + std::to_string(track) + ": ";
}

// Does no bounds check: the caller must know that `count` bytes lie at `pos`. The bytes 07 A1 20
// give 0x07A120 = 500000.
uint32_t ReadBigEndian(std::span<const uint8_t> bytes, std::size_t pos, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[pos + static_cast<std::size_t>(i)];
    return value;
}

bool HasId(std::span<const uint8_t> bytes, std::size_t pos, const char* id) {
    return std::equal(id, id + 4, bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// Bytes outside printable ASCII become '?', so a damaged id cannot break the one-line error text.
std::string ChunkIdText(std::span<const uint8_t> bytes, std::size_t pos) {
    std::string id;
    for (std::size_t i = 0; i < 4; ++i) {
        const uint8_t b = bytes[pos + i];
        id += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '?';
    }
    return id;
}

// Each byte carries 7 bits, highest group first, and its top bit says that another follows. 81 48
// gives (1 << 7) | 0x48 = 200.
bool ReadVarLen(Parser& p, Cursor& c, int track, uint32_t& value) {
    // Errors name the first byte of the number, not the byte where reading stopped.
    const std::size_t start = c.pos;
    value = 0;
    for (int i = 0; i < maxVarLenBytes; ++i) {
        if (c.pos >= c.end)
            return p.Fail(TrackLabel(track) + "chunk ends inside a variable-length number" +
                          At(start));
        const uint8_t b = p.bytes[c.pos++];
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80) == 0) return true;
    }
    return p.Fail(TrackLabel(track) + "variable-length number longer than 4 bytes" + At(start));
}

// Channel messages and tempo changes share one limit. Call this before each push, so the kept
// total cannot pass maxEvents.
bool KeepRoomFor(Parser& p) {
    if (p.events.size() + p.tempos.size() < p.limits.maxEvents) return true;
    return p.Fail("more than " + std::to_string(p.limits.maxEvents) + " events");
}

// Valid for channel statuses 0x80 to 0xEF only. Program change (0xC0) and channel pressure (0xD0)
// have one data byte, the others two.
int DataByteCount(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Packs the message with the status lowest: 90 3C 64 becomes 0x643C90. With a single data byte,
// bits 16-23 stay 0.
bool ReadChannelMessage(Parser& p, Cursor& c, int track, uint8_t status, uint64_t tick) {
    uint32_t message = status;
    const int count = DataByteCount(status);
    for (int i = 0; i < count; ++i) {
        if (c.pos >= c.end)
            return p.Fail(TrackLabel(track) + "chunk ends inside a channel message" + At(c.pos));
        // The position moves on only once the byte has passed the check, so the error offset
        // points at the offending byte.
        const uint8_t b = p.bytes[c.pos];
        if (b & 0x80)
            return p.Fail(TrackLabel(track) + "status byte " + Hex(b) +
                          " where a data byte is needed" + At(c.pos));
        message |= uint32_t{b} << (8 * (i + 1));
        ++c.pos;
    }
    if (!KeepRoomFor(p)) return false;
    p.events.push_back({tick, message});
    return true;
}

// Meta event after its 0xFF. Returns false on error; sets `ended` at End of Track.
bool ReadMetaEvent(Parser& p, Cursor& c, int track, uint64_t tick, bool& ended) {
    if (c.pos >= c.end)
        return p.Fail(TrackLabel(track) + "chunk ends inside a meta event" + At(c.pos));
    const uint8_t type = p.bytes[c.pos++];
    uint32_t length = 0;
    if (!ReadVarLen(p, c, track, length)) return false;
    // Comparing with the bytes left avoids forming pos + length before the length is known to fit.
    if (length > c.Left())
        return p.Fail(TrackLabel(track) + "meta event length " + std::to_string(length) +
                      " runs past the end of the chunk" + At(c.pos));
    // A tempo event shorter than three bytes is skipped without effect; of a longer one the first
    // three bytes count.
    if (type == metaTempo && length >= static_cast<uint32_t>(tempoBytes)) {
        if (!KeepRoomFor(p)) return false;
        p.tempos.push_back({tick, ReadBigEndian(p.bytes, c.pos, tempoBytes)});
    }
    // Moves by the declared length whatever the type, so meta events not handled here are passed
    // over.
    c.pos += length;
    ended = type == metaEndOfTrack;
    return true;
}

// Serves both 0xF0 and 0xF7, which carry a length and then that many bytes. The content is not
// kept, but the event's tick still counts towards the file's end.
bool SkipSysex(Parser& p, Cursor& c, int track) {
    uint32_t length = 0;
    if (!ReadVarLen(p, c, track, length)) return false;
    if (length > c.Left())
        return p.Fail(TrackLabel(track) + "system exclusive length " + std::to_string(length) +
                      " runs past the end of the chunk" + At(c.pos));
    c.pos += length;
    return true;
}

// One MTrk chunk body. Meta and system exclusive events cancel running status.
// Bytes after End of Track are ignored; a track without one ends with its chunk.
bool ParseTrack(Parser& p, int track, Cursor c) {
    // 64 bits, since a sum of deltas of up to 28 bits each can outgrow 32.
    uint64_t tick = 0;
    uint8_t running = 0;
    while (c.pos < c.end) {
        uint32_t delta = 0;
        if (!ReadVarLen(p, c, track, delta)) return false;
        tick += delta;
        if (c.pos >= c.end)
            return p.Fail(TrackLabel(track) + "chunk ends after a delta time" + At(c.pos));
        const std::size_t eventAt = c.pos;
        // Only looked at here, not yet consumed: under running status this byte is already the
        // first data byte. In 00 90 3C 64 10 3C 00 the second event, 16 ticks later, finds 3C,
        // reuses 0x90 and reads 3C 00 as its data.
        uint8_t status = p.bytes[c.pos];
        if (status & 0x80) {
            ++c.pos;
        } else if (running != 0) {
            status = running;
        } else {
            return p.Fail(TrackLabel(track) + "data byte " + Hex(status) +
                          " where a status byte is needed (no running status)" + At(eventAt));
        }
        bool ended = false;
        // Status is at least 0x80 by now, read or reused, so this branch gets exactly the channel
        // messages 0x80 to 0xEF.
        if (status < sysexStatus) {
            running = status;
            if (!ReadChannelMessage(p, c, track, status, tick)) return false;
        } else if (status == metaStatus) {
            running = 0;
            if (!ReadMetaEvent(p, c, track, tick, ended)) return false;
        } else if (status == sysexStatus || status == escapeStatus) {
            running = 0;
            if (!SkipSysex(p, c, track)) return false;
        } else {
            return p.Fail(TrackLabel(track) + "status byte " + Hex(status) +
                          " is not allowed in a track" + At(eventAt));
        }
        // Comes before the `ended` test so that the tick of End of Track is counted.
        p.lastTick = std::max(p.lastTick, tick);
        if (ended) break;
    }
    return true;
}

// Takes the 16-bit division word. With the top bit clear it is the ticks per quarter, 1 to 32767.
bool ReadDivision(Parser& p, uint32_t word, Division& d) {
    if ((word & 0x8000) == 0) {
        if (word == 0) return p.Fail("time division of 0 ticks per quarter note");
        d.ticksPerQuarter = word;
        return true;
    }
    // SMPTE: the high byte is minus the frame rate, the low byte ticks per frame.
    const int framesCode = -static_cast<int>(static_cast<int8_t>(word >> 8));
    const uint32_t ticksPerFrame = word & 0xFF;
    // A tick lasts 1000 / (frames per second x ticks per frame) ms; code 29 is
    // 30 drop-frame, 30000/1001 frames per second.
    double msPerFrameNumerator = 1000.0;
    // Word 0xE728 has high byte 0xE7 = -25, so 25 frames per second, and low byte 40: a tick lasts
    // 1000 / (25 x 40) = 1 ms. Code 29 gives 1001000 / 30000, about 33.37 ms per frame.
    double framesPerSecond = framesCode;
    switch (framesCode) {
        case 24:
        case 25:
        case 30:
            break;
        case 29:
            msPerFrameNumerator = 1001.0 * 1000.0;
            framesPerSecond = 30000.0;
            break;
        default:
            return p.Fail("SMPTE time division with unknown frame rate " +
                          Hex(static_cast<uint8_t>(word >> 8)));
    }
    if (ticksPerFrame == 0) return p.Fail("SMPTE time division with 0 ticks per frame");
    d.smpte = true;
    d.smpteTick = {msPerFrameNumerator, framesPerSecond * ticksPerFrame};
    return true;
}

// The time line of the whole file. For tick-based division every tempo change
// of every track counts; of several at one tick the last (by track, then file
// order) holds.
std::vector<TempoSegment> BuildTempoMap(std::vector<TempoChange> tempos, const Division& d) {
    // SMPTE ticks have a fixed length, so one segment covers the file and tempo changes have no
    // effect.
    if (d.smpte) return {{0, 0.0, d.smpteTick}};
    const double msPerQuarterDenominator = 1000.0 * d.ticksPerQuarter;
    auto lengthFor = [&](uint32_t usPerQuarter) {
        return TickLength{static_cast<double>(usPerQuarter), msPerQuarterDenominator};
    };
    // The map starts with a segment at tick 0 and so is never empty, which TickToMs relies on.
    std::vector<TempoSegment> map{{0, 0.0, lengthFor(defaultTempoUsPerQuarter)}};
    // Must be stable: changes at one tick keep their reading order, and the loop below lets the
    // last one win.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    for (const TempoChange& t : tempos) {
        const TempoSegment& last = map.back();
        // Overwriting instead of adding keeps the segment ticks strictly increasing.
        if (t.tick == last.tick) {
            map.back().length = lengthFor(t.usPerQuarter);
        } else {
            // At 480 ticks per quarter and the default tempo, a change at tick 960 starts a
            // segment at 1000 ms. If it sets 250000, tick 1440 falls at 1000 + 250 = 1250 ms. The
            // value is taken before push_back, which may invalidate `last`.
            const double ms = last.ms + last.length.MsFor(t.tick - last.tick);
            map.push_back({t.tick, ms, lengthFor(t.usPerQuarter)});
        }
    }
    return map;
}

double TickToMs(const std::vector<TempoSegment>& map, uint64_t tick) {
    // Finds the first segment that starts after the tick; the one before it is in force. With a
    // segment at tick 0 there is always one before. A tick on a boundary belongs to the segment
    // starting there.
    const auto after = std::upper_bound(
        map.begin(), map.end(), tick, [](uint64_t t, const TempoSegment& s) { return t < s.tick; });
    const TempoSegment& s = *(after - 1);
    return s.ms + s.length.MsFor(tick - s.tick);
}

bool ReadHeader(Parser& p, std::size_t& pos, MidiFile& file, int& tracks, Division& division) {
    const auto bytes = p.bytes;
    if (bytes.size() < chunkHeaderBytes || !HasId(bytes, 0, "MThd"))
        return p.Fail("not a Standard MIDI File (no MThd header)");
    // The two length checks below must precede the reads at bytes 8 to 13: together they prove
    // that those six bytes exist.
    const uint32_t length = ReadBigEndian(bytes, 4, 4);
    const std::size_t left = bytes.size() - chunkHeaderBytes;
    if (length < minHeaderLength)
        return p.Fail("header chunk is " + std::to_string(length) + " bytes long, 6 needed");
    if (length > left)
        return p.Fail("header chunk length " + std::to_string(length) +
                      " runs past the end of the file (" + std::to_string(left) + " bytes left)");
    file.format = static_cast<int>(ReadBigEndian(bytes, 8, 2));
    tracks = static_cast<int>(ReadBigEndian(bytes, 10, 2));
    if (file.format == 2) return p.Fail("format 2 (independent sequences) is not supported");
    if (file.format > 2) return p.Fail("unknown format " + std::to_string(file.format));
    if (tracks == 0) return p.Fail("the header announces no tracks");
    if (!ReadDivision(p, ReadBigEndian(bytes, 12, 2), division)) return false;
    // Uses the declared length, so a header longer than six bytes is skipped whole.
    pos = chunkHeaderBytes + length;
    return true;
}

// Walks the chunks after the header, parsing MTrk chunks and skipping others.
bool ReadTracks(Parser& p, std::size_t pos, int tracks) {
    const auto bytes = p.bytes;
    // Counts MTrk chunks only. Other chunks do not use up the announced number, and bytes after
    // the last announced track are not looked at.
    int track = 0;
    while (track < tracks) {
        // pos never exceeds the file size, so the subtraction cannot wrap. Each round moves at
        // least the 8 header bytes, so empty chunks cannot stall the loop.
        if (bytes.size() - pos < chunkHeaderBytes)
            return p.Fail("the file ends after " + std::to_string(track) + " of the " +
                          std::to_string(tracks) + " tracks the header announces" + At(pos));
        const uint32_t length = ReadBigEndian(bytes, pos + 4, 4);
        const std::size_t left = bytes.size() - pos - chunkHeaderBytes;
        const bool isTrack = HasId(bytes, pos, "MTrk");
        if (length > left) {
            // The count is raised only when the track is parsed, hence track + 1 here.
            const std::string what = isTrack ? TrackLabel(track + 1) + "chunk length "
                                             : "chunk '" + ChunkIdText(bytes, pos) + "' length ";
            return p.Fail(what + std::to_string(length) + " runs past the end of the file (" +
                          std::to_string(left) + " bytes left)" + At(pos + 4));
        }
        const std::size_t body = pos + chunkHeaderBytes;
        if (isTrack && !ParseTrack(p, ++track, Cursor{body, body + length})) return false;
        // Goes by the chunk length, not by where ParseTrack stopped, since a track may end before
        // its chunk does.
        pos = body + length;
    }
    return true;
}

}  // namespace

// Works in two passes: the first collects events in ticks and tempo changes from the tracks, the
// second turns ticks into milliseconds. Events are filled in only after the whole file has parsed,
// so a failed read returns none.
MidiReadResult ParseMidiFile(std::span<const uint8_t> bytes, const MidiReadLimits& limits) {
    MidiReadResult result;
    if (bytes.size() > limits.maxFileBytes) {
        result.error = "file larger than " + std::to_string(limits.maxFileBytes) + " bytes";
        return result;
    }
    Parser p{bytes, limits, {}, {}, 0, {}};
    std::size_t pos = 0;
    int tracks = 0;
    Division division;
    if (!ReadHeader(p, pos, result.file, tracks, division) || !ReadTracks(p, pos, tracks)) {
        result.error = std::move(p.error);
        return result;
    }
    // Built after the last track, because a tempo change in any of them shifts the times of the
    // others.
    const std::vector<TempoSegment> map = BuildTempoMap(std::move(p.tempos), division);
    MidiFile& file = result.file;
    file.trackCount = tracks;
    file.events.reserve(p.events.size());
    for (const TickEvent& e : p.events) file.events.push_back({TickToMs(map, e.tick), e.message});
    // The events lie track after track, each track in file order, so a stable
    // sort by time gives track order, then file order, for equal times.
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.timeMs < b.timeMs; });
    // Can be later than the last channel message, for example when End of Track follows a pause.
    file.endMs = TickToMs(map, p.lastTick);
    return result;
}

MidiReadResult ReadMidiFile(const std::string& path, const MidiReadLimits& limits) {
    MidiReadResult result;
    auto fail = [&](const std::string& what) {
        result.error = path + ": " + what;
        return result;
    };
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"),
                                                            &std::fclose);
    if (!f) return fail("cannot open: " + std::generic_category().message(errno));
    // Read in pieces: the size the file system reports is not trusted (pipes,
    // devices), and reading stops one piece past the limit.
    std::vector<uint8_t> bytes;
    // The buffer may pass the limit by up to one piece; ParseMidiFile then rejects it by its size.
    while (bytes.size() <= limits.maxFileBytes) {
        const std::size_t had = bytes.size();
        bytes.resize(had + readPieceBytes);
        const std::size_t got = std::fread(bytes.data() + had, 1, readPieceBytes, f.get());
        bytes.resize(had + got);
        // A short read means end of file or a fault; ferror below tells which.
        if (got < readPieceBytes) break;
    }
    if (std::ferror(f.get())) return fail("cannot read: " + std::generic_category().message(errno));
    result = ParseMidiFile(bytes, limits);
    // ParseMidiFile does not know the path, so it is put in front here, as `fail` does for the
    // other errors.
    if (!result.Ok()) result.error = path + ": " + result.error;
    return result;
}

}  // namespace zendari
