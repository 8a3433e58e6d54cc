// Standard MIDI File reader: the shared real files (formats 0 and 1, running
// status, tempo maps, a zero-length note, two broken files), hand-made files
// for tempo maps across tracks, SMPTE division and every kind of malformed
// input, and a byte-level mutation run over a real file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "MidiFileReader.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using Bytes = std::vector<uint8_t>;

std::string MidiPath(const std::string& name) {
    return test::TestDataDir() + "/midi/" + name;
}

Bytes LoadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Chunk(const char* id, const Bytes& body) {
    Bytes c(id, id + 4);
    const auto n = static_cast<uint32_t>(body.size());
    Append(c, {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    Append(c, body);
    return c;
}

Bytes Header(int format, int tracks, int division) {
    return Chunk("MThd", {0, uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks),
                          uint8_t(division >> 8), uint8_t(division)});
}

Bytes Smf(int format, int division, const std::vector<Bytes>& tracks) {
    Bytes file = Header(format, static_cast<int>(tracks.size()), division);
    for (const Bytes& t : tracks) Append(file, Chunk("MTrk", t));
    return file;
}

const Bytes endOfTrack = {0x00, 0xFF, 0x2F, 0x00};

Bytes WithEnd(Bytes body) {
    Append(body, endOfTrack);
    return body;
}

uint32_t Msg(uint8_t status, uint8_t d1, uint8_t d2 = 0) {
    return status | uint32_t{d1} << 8 | uint32_t{d2} << 16;
}

bool IsNoteOn(uint32_t m) {
    return (m & 0xF0) == 0x90 && (m >> 16) != 0;
}

MidiReadResult Parse(const Bytes& b, const MidiReadLimits& limits = {}) {
    return ParseMidiFile(std::span<const uint8_t>(b), limits);
}

// What every successful parse must satisfy, whatever the input.
void ExpectWellFormed(const MidiFile& f, const std::string& what) {
    double previous = 0.0;
    for (const MidiEvent& e : f.events) {
        ASSERT_TRUE(std::isfinite(e.timeMs) && e.timeMs >= previous) << what;
        ASSERT_GE(e.message & 0xFF, 0x80u) << what;
        ASSERT_LT(e.message & 0xFF, 0xF0u) << what;
        ASSERT_EQ(e.message & 0xFF808000u, 0u) << what;  // data bytes below 0x80, top byte 0
        previous = e.timeMs;
    }
    ASSERT_GE(f.endMs, previous) << what;
}

// Figures from the catalogue of the shared files (measured with another
// reader); -1 where the catalogue gives none.
struct RealFile {
    const char* name;
    int format;
    int tracks;
    int noteOns;
    int programChanges;
    int pitchBends;
    std::vector<std::pair<int, int>> controllerCounts;  // controller number, count
    uint32_t channelMask;                               // bit n: channel n + 1
    double seconds;
};

TEST(MidiFileReader, RealFilesMatchTheirCatalogue) {
    const RealFile files[] = {
        {"nfroidure_MIDIOkFormat0.mid", 0, 1, 4, 3, 0, {}, 0x7, 2.0},
        {"nfroidure_MIDIOkFormat1.mid", 1, 4, 4, 3, 0, {}, 0x7, 2.0},
        {"freedoom_d_dm2ttl.mid", 1, 9, -1, 35, 58, {{1, 5}, {7, 111}, {10, 42}}, 0x23F, 9.7},
        {"pianomidi_debussy_childrens_corner_2.mid", 1, 17, 710, -1, 0, {{64, 127}}, 0x1, 188.8},
        {"jazzsoft_test-rpn-00-05-modulation-depth-range.mid",
         0,
         1,
         -1,
         -1,
         0,
         {{1, 965}, {33, 965}},
         0x1,
         17.0},
        {"music21_test16.mid", 1, 1, -1, -1, 0, {}, 0x1, 0.7},
    };
    for (const RealFile& rf : files) {
        SCOPED_TRACE(rf.name);
        const MidiReadResult r = ReadMidiFile(MidiPath(rf.name));
        ASSERT_TRUE(r.Ok()) << r.error;
        const MidiFile& f = r.file;
        ExpectWellFormed(f, rf.name);
        EXPECT_EQ(f.format, rf.format);
        EXPECT_EQ(f.trackCount, rf.tracks);
        auto count = [&](auto pred) {
            return std::count_if(f.events.begin(), f.events.end(), pred);
        };
        auto kind = [](const MidiEvent& e) { return e.message & 0xF0; };
        if (rf.noteOns >= 0) {
            EXPECT_EQ(count([](const MidiEvent& e) { return IsNoteOn(e.message); }), rf.noteOns);
        }
        if (rf.programChanges >= 0) {
            EXPECT_EQ(count([&](const MidiEvent& e) { return kind(e) == 0xC0; }),
                      rf.programChanges);
        }
        EXPECT_EQ(count([&](const MidiEvent& e) { return kind(e) == 0xE0; }), rf.pitchBends);
        for (const auto& [number, expected] : rf.controllerCounts) {
            const int controller = number;  // a lambda cannot capture a binding in clang 14
            EXPECT_EQ(count([&](const MidiEvent& e) {
                          return kind(e) == 0xB0 && int((e.message >> 8) & 0x7F) == controller;
                      }),
                      expected)
                << "controller " << controller;
        }
        uint32_t channels = 0;
        for (const MidiEvent& e : f.events) channels |= 1u << (e.message & 0x0F);
        EXPECT_EQ(channels, rf.channelMask);
        EXPECT_NEAR(f.endMs / 1000.0, rf.seconds, 0.05);
    }
}

TEST(MidiFileReader, ProgramChangesKeepTheirSingleDataByte) {
    // Catalogue: programs 30, 50, 48, 55, 30, 100 on channels 1-6 and 0 on 10.
    const MidiReadResult r = ReadMidiFile(MidiPath("freedoom_d_dm2ttl.mid"));
    ASSERT_TRUE(r.Ok()) << r.error;
    const int programOf[16] = {30, 50, 48, 55, 30, 100, -1, -1, -1, 0};
    for (const MidiEvent& e : r.file.events) {
        if ((e.message & 0xF0) == 0xC0) {
            EXPECT_EQ(int(e.message >> 8), programOf[e.message & 0x0F]) << std::hex << e.message;
        }
    }
}

// The same music as format 0 (note-offs as 0x8n, running status) and as
// format 1 (one track per channel, note-offs as note-on with velocity 0).
TEST(MidiFileReader, FormatZeroAndOneGiveTheSameMusic) {
    auto normalised = [](const std::string& name) {
        const MidiReadResult r = ReadMidiFile(MidiPath(name));
        EXPECT_TRUE(r.Ok()) << r.error;
        std::vector<std::pair<double, uint32_t>> out;
        for (const MidiEvent& e : r.file.events) {
            uint32_t m = e.message;
            if ((m & 0xF0) == 0x80) m = (m & 0x00FF0F) | 0x90;  // note-off: velocity 0 note-on
            out.push_back({e.timeMs, m});
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto format0 = normalised("nfroidure_MIDIOkFormat0.mid");
    const auto format1 = normalised("nfroidure_MIDIOkFormat1.mid");
    EXPECT_EQ(format0, format1);
    // 96 ticks per quarter at 500000 us: the chord grows at 0, 500 and 1000 ms.
    const std::vector<std::pair<double, uint32_t>> expected = {
        {0.0, Msg(0xC0, 5)},         {0.0, Msg(0xC1, 46)},       {0.0, Msg(0xC2, 70)},
        {0.0, Msg(0x92, 48, 96)},    {0.0, Msg(0x92, 60, 96)},   {500.0, Msg(0x91, 67, 64)},
        {1000.0, Msg(0x90, 76, 32)}, {2000.0, Msg(0x90, 76, 0)}, {2000.0, Msg(0x91, 67, 0)},
        {2000.0, Msg(0x92, 48, 0)},  {2000.0, Msg(0x92, 60, 0)}};
    auto sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(format0, sortedExpected);
}

TEST(MidiFileReader, ZeroLengthNoteKeepsFileOrderAtOneTime) {
    const MidiReadResult r = ReadMidiFile(MidiPath("music21_test16.mid"));
    ASSERT_TRUE(r.Ok()) << r.error;
    // At tick 240 (480 per quarter, 120 bpm: 250 ms) G4 goes on, off, on again.
    std::vector<uint32_t> at250;
    for (const MidiEvent& e : r.file.events)
        if (e.timeMs == 250.0) at250.push_back(e.message);
    EXPECT_EQ(at250,
              (std::vector<uint32_t>{Msg(0x90, 67, 80), Msg(0x90, 67, 0), Msg(0x90, 67, 80)}));
}

TEST(MidiFileReader, TempoChangesOfAnyTrackApplyToAllTracks) {
    // 96 ticks per quarter. Track 1: 500000 us per quarter, 250000 from tick
    // 192. Track 3: 1000000 from tick 384. Track 2 uses running status.
    const Bytes conductor = WithEnd({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,          // tick 0
                                     0x81, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90});  // 192
    const Bytes notes = WithEnd({0x00, 0x90, 60, 100,                                   // tick 0
                                 0x82, 0x20, 60, 0,           // tick 288, running status
                                 0x81, 0x40, 0xB0, 7, 100});  // tick 480
    const Bytes late = WithEnd({0x82, 0x20, 0xC1, 5,          // tick 288
                                0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});  // tick 384
    const MidiReadResult r = Parse(Smf(1, 96, {conductor, notes, late}));
    ASSERT_TRUE(r.Ok()) << r.error;
    // 192 ticks at 500 ms per quarter = 1000 ms; 96 at 250 = 250 ms; tick 384 at
    // 1500 ms; 96 ticks at 1000 ms per quarter = 1000 ms more.
    const std::vector<std::pair<double, uint32_t>> expected = {{0.0, Msg(0x90, 60, 100)},
                                                               {1250.0, Msg(0x90, 60, 0)},
                                                               {1250.0, Msg(0xC1, 5)},
                                                               {2500.0, Msg(0xB0, 7, 100)}};
    ASSERT_EQ(r.file.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(r.file.events[i].timeMs, expected[i].first, 1e-9) << i;
        EXPECT_EQ(r.file.events[i].message, expected[i].second) << i;
    }
    EXPECT_NEAR(r.file.endMs, 2500.0, 1e-9);
}

TEST(MidiFileReader, SmpteDivisionIgnoresTempo) {
    struct Case {
        int division;
        Bytes delta;
        double ms;
    };
    const Case cases[] = {
        {0xE728, {0x83, 0x74}, 500.0},                   // 25 fps x 40: 1 ms per tick, 500 ticks
        {0xE250, {0x92, 0x60}, 1000.0},                  // 30 fps x 80: 2400 ticks
        {0xE350, {0x92, 0x60}, 2400.0 * 1001.0 / 2400},  // 29.97 fps x 80
        {0xE802, {0x30}, 1000.0},                        // 24 fps x 2: 48 ticks
    };
    for (const Case& c : cases) {
        Bytes body = {0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00, 0x00, 0x90, 60, 1};
        Append(body, c.delta);
        Append(body, {0x80, 60, 0});
        const MidiReadResult r = Parse(Smf(0, c.division, {WithEnd(body)}));
        ASSERT_TRUE(r.Ok()) << r.error;
        ASSERT_EQ(r.file.events.size(), 2u);
        EXPECT_NEAR(r.file.events[1].timeMs, c.ms, 1e-9) << std::hex << c.division;
    }
}

TEST(MidiFileReader, SkipsWhatIsNotChannelData) {
    // An unknown chunk before the tracks; system exclusive (0xF0 and 0xF7)
    // and a 128-byte meta event; a track without End of Track; bytes after an
    // End of Track; running status across messages of one and two data bytes.
    Bytes first = {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,  // sysex
                   0x00, 0xF7, 0x02, 0xF8, 0xFA,        // escape with real-time bytes
                   0x00, 0xFF, 0x01, 0x81, 0x00};       // text of 128 bytes
    Append(first, Bytes(128, 'x'));
    Append(first, {0x00, 0xC3, 10, 0x10, 11, 0x00, 0xE3, 0x00, 0x40});
    Bytes second = WithEnd({0x20, 0x93, 62, 90});
    Append(second, {0x00, 0xF4, 0x99});  // ignored: after End of Track
    Bytes file = Header(1, 2, 480);
    Append(file, Chunk("XFIR", {1, 2, 3, 4}));
    Append(file, Chunk("MTrk", first));
    Append(file, Chunk("MTrk", second));
    const MidiReadResult r = Parse(file);
    ASSERT_TRUE(r.Ok()) << r.error;
    std::vector<uint32_t> messages;
    for (const MidiEvent& e : r.file.events) messages.push_back(e.message);
    EXPECT_EQ(messages, (std::vector<uint32_t>{Msg(0xC3, 10), Msg(0xC3, 11), Msg(0xE3, 0, 0x40),
                                               Msg(0x93, 62, 90)}));
}

TEST(MidiFileReader, MalformedInputGivesOneLineErrors) {
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    };
    auto track = [](const Bytes& body) { return Smf(0, 96, {body}); };
    Bytes hugeHeader = {'M', 'T', 'h', 'd', 0x7F, 0xFF, 0xFF, 0xF0, 0, 0, 0, 1, 0, 96};
    Bytes shortHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 0, 0, 1, 0};
    Bytes pastEnd = Header(0, 1, 96);
    Append(pastEnd, {'M', 'T', 'r', 'k', 0, 0, 0, 100, 0x00, 0xFF, 0x2F, 0x00});
    Bytes alienPastEnd = Header(0, 1, 96);
    Append(alienPastEnd, {'X', 'F', 'I', 'R', 0x10, 0, 0, 0, 0});
    Bytes missingTrack = Header(1, 2, 96);
    Append(missingTrack, Chunk("MTrk", endOfTrack));
    const Case cases[] = {
        {"empty file", {}, "not a Standard MIDI File"},
        {"other format", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'R', 'M', 'I', 'D'}, "no MThd header"},
        {"short header", shortHeader, "header chunk is 5 bytes long"},
        {"huge header", hugeHeader, "header chunk length 2147483632 runs past the end"},
        {"format 2", Smf(2, 96, {endOfTrack}), "format 2 (independent sequences)"},
        {"format 3", Smf(3, 96, {endOfTrack}), "unknown format 3"},
        {"no tracks", Smf(1, 96, {}), "announces no tracks"},
        {"zero division", Smf(0, 0, {endOfTrack}), "0 ticks per quarter note"},
        {"SMPTE 23 fps", Smf(0, 0xE928, {endOfTrack}), "unknown frame rate 0xE9"},
        {"SMPTE 0 ticks", Smf(0, 0xE700, {endOfTrack}), "0 ticks per frame"},
        {"track missing", missingTrack, "ends after 1 of the 2 tracks"},
        {"track past end", pastEnd, "track 1: chunk length 100 runs past the end of the file"},
        {"alien past end", alienPastEnd, "chunk 'XFIR' length 268435456 runs past the end"},
        {"no running status", track({0x00, 0x3C, 0x40}), "data byte 0x3C where a status byte"},
        {"meta ends running status",
         track({0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x00, 0x00, 60, 0}), "no running status"},
        {"5-byte number", track({0x81, 0x81, 0x81, 0x81, 0x00, 0x90, 60, 1}),
         "variable-length number longer than 4 bytes"},
        {"cut number", track({0x00, 0x90, 60, 1, 0x81}), "inside a variable-length number"},
        {"meta too long", track({0x00, 0xFF, 0x01, 0x10, 'a'}), "meta event length 16 runs past"},
        {"meta cut", track({0x00, 0xFF}), "inside a meta event"},
        {"sysex too long", track({0x00, 0xF0, 0x05, 0x7E, 0x7F}), "system exclusive length 5"},
        {"status as data", track({0x00, 0x90, 60, 0x90}), "status byte 0x90 where a data byte"},
        {"system common", track({0x00, 0xF4}), "status byte 0xF4 is not allowed"},
        {"message cut", track({0x00, 0x90, 60}), "chunk ends inside a channel message"},
        {"delta without event", track({0x00, 0x90, 60, 1, 0x10}), "chunk ends after a delta time"},
    };
    for (const Case& c : cases) {
        const MidiReadResult r = Parse(c.file);
        EXPECT_FALSE(r.Ok()) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(MidiFileReader, LimitsOnSizeAndEventCount) {
    Bytes body;
    for (int i = 0; i < 9; ++i) Append(body, {0x00, 0xB0, 7, uint8_t(i)});
    Append(body, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // a tempo change counts too
    const Bytes file = Smf(0, 96, {WithEnd(body)});
    EXPECT_TRUE(Parse(file, {.maxEvents = 10}).Ok());
    const MidiReadResult tooMany = Parse(file, {.maxEvents = 9});
    EXPECT_EQ(tooMany.error, "more than 9 events");
    EXPECT_TRUE(Parse(file, {.maxFileBytes = file.size()}).Ok());
    const MidiReadResult tooBig = Parse(file, {.maxFileBytes = file.size() - 1});
    EXPECT_NE(tooBig.error.find("file larger than"), std::string::npos) << tooBig.error;
    // Reading from disk stops once past the limit.
    const std::string path = MidiPath("pianomidi_debussy_childrens_corner_2.mid");
    const MidiReadResult fromDisk = ReadMidiFile(path, {.maxFileBytes = 1000});
    EXPECT_EQ(fromDisk.error, path + ": file larger than 1000 bytes");
}

TEST(MidiFileReader, UnreadablePathsAndBrokenFilesAreRejected) {
    struct Case {
        std::string path;
        const char* error;
    };
    // A truncated file is rejected as a whole, not played up to the cut.
    const Case cases[] = {
        {MidiPath("no-such-file.mid"), "cannot open: No such file or directory"},
        {test::TestDataDir() + "/midi", "cannot read"},
        {MidiPath("jazzsoft_test-corrupt-file-missing-byte.mid"),
         "track 1: chunk length 246 runs past the end of the file (245 bytes left)"},
        {MidiPath("nfroidure_MIDIBadTrackLength.mid"),
         "track 1: chunk length 16777275 runs past the end of the file (59 bytes left)"},
    };
    for (const Case& c : cases) {
        const MidiReadResult r = ReadMidiFile(c.path);
        EXPECT_FALSE(r.Ok()) << c.path;
        EXPECT_EQ(r.error.rfind(c.path + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_TRUE(r.file.events.empty());
    }
}

// Every truncation of a real file and a few thousand deterministic random
// corruptions: each either parses into well-formed events or gives a one-line
// error. Run under the address sanitizer this also proves no read leaves the
// buffer.
TEST(MidiFileReader, SurvivesTruncationAndMutation) {
    const Bytes original = LoadBytes(MidiPath("freedoom_d_dm2ttl.mid"));
    ASSERT_EQ(original.size(), 2705u);
    ASSERT_TRUE(Parse(original).Ok());
    for (std::size_t n = 0; n < original.size(); ++n) {
        // Each shorter file cuts into the last track, so each is rejected.
        const Bytes cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n));
        const MidiReadResult r = ParseMidiFile(std::span<const uint8_t>(cut));
        ASSERT_FALSE(r.Ok()) << "cut at " << n;
        ASSERT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
    std::mt19937 random(20240611);
    int parsed = 0, rejected = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes b = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % b.size();
            const auto value = static_cast<uint8_t>(random());
            switch (random() % 4) {
                case 0:
                    b[at] = value;
                    break;
                case 1:
                    b[at] ^= uint8_t(1u << (random() % 8));
                    break;
                case 2:
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), value);
                    break;
                default:
                    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
            }
        }
        const MidiReadResult r = Parse(b);
        if (r.Ok()) {
            ++parsed;
            ExpectWellFormed(r.file, "round " + std::to_string(round));
        } else {
            ++rejected;
            ASSERT_EQ(r.error.find('\n'), std::string::npos) << r.error;
            ASSERT_TRUE(r.file.events.empty());
        }
    }
    // Both outcomes occur, so the run exercised the parser, not just the header check.
    EXPECT_GT(parsed, 100);
    EXPECT_GT(rejected, 100);
}

}  // namespace
}  // namespace zendari
