// Real MIDI files played through a sounding patch: a whole song renders with
// finite, audible output, and mutated files that still parse play without
// harm (whatever channel messages a damaged file yields, the engine takes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "FileSupport.h"
#include "InstrumentFixture.h"
#include "MidiFileReader.h"
#include "OfflineRender.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::InstrumentTest;

// Sounding patch on every part (OSC1 into the amplifier) with four voices each.
void MakeEveryPartSound(Instrument& in) {
    for (int p = 0; p < numParts; ++p) {
        EditParameter(*in.data, p, spaceSound, slotAmpSource, 1);
        EditParameter(*in.data, p, spaceMixer, mixVoices, 4);
    }
}

// Renders events into memory through the same segment loop as the tool.
std::vector<float> Play(Synth& s, std::span<const MidiEvent> events, double seconds) {
    OfflineRenderOptions o;
    o.format = WaveSampleFormat::float32;
    o.seconds = seconds;
    const std::string path = test::TempPath("playback.wav");
    const OfflineRenderResult r = RenderOfflineToFile(s, events, o, path);
    EXPECT_TRUE(r.Ok()) << r.error;
    const std::vector<uint8_t> bytes = test::LoadBytes(path);
    std::remove(path.c_str());
    std::vector<float> samples((bytes.size() - 58) / 4);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data() + 58, samples.size() * 4);
    return samples;
}

TEST_F(InstrumentTest, ARealSongPlaysOnEveryPart) {
    const MidiReadResult song = ReadMidiFile(test::TestDataDir() + "/midi/freedoom_d_dm2ttl.mid");
    ASSERT_TRUE(song.Ok()) << song.error;
    MakeEveryPartSound(in);
    const std::vector<float> out = Play(S(), song.file.events, song.file.endMs / 1000.0 + 1.0);
    EXPECT_TRUE(test::AllFinite(out));
    EXPECT_GT(test::Rms(out), 0.01);
    EXPECT_LE(test::Peak(out), 1.0 + 1e-6);  // the soft clipper's limit
}

TEST_F(InstrumentTest, MutatedFilesThatStillParsePlayWithoutHarm) {
    const std::vector<uint8_t> original =
        test::LoadBytes(test::TestDataDir() + "/midi/nfroidure_MIDIOkFormat0.mid");
    ASSERT_FALSE(original.empty());
    MakeEveryPartSound(in);
    std::mt19937 random(77);
    int played = 0;
    for (int round = 0; round < 300 && played < 60; ++round) {
        std::vector<uint8_t> b = original;
        for (int e = 0; e < 3; ++e) b[random() % b.size()] = static_cast<uint8_t>(random());
        const MidiReadResult r = ParseMidiFile(std::span<const uint8_t>(b));
        if (!r.Ok()) continue;
        ++played;
        const std::vector<float> out = Play(S(), r.file.events, 0.3);
        ASSERT_TRUE(test::AllFinite(out)) << "round " << round;
        ASSERT_LE(test::Peak(out), 1.0 + 1e-6) << "round " << round;
    }
    EXPECT_GT(played, 20);
}

}  // namespace
}  // namespace zendari
