// zendari-render rendering audio: notes and MIDI files into WAV files,
// byte-identical on repeated runs, and clean failures for bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "RunCli.h"

namespace {

using zendari::test::Bytes;
using zendari::test::LoadBytes;
using zendari::test::TempPath;
using zendari::test::U16;

std::string Midi(const char* name) { return std::string(ZENDARI_TEST_DATA_DIR) + "/midi/" + name; }

constexpr const char* sounding = "--init --set 0:0:255:1 ";  // amplifier input: Osc 1

TEST(RenderAudioCli, NotesRenderToAWavFileOfTheRequestedLengthIdenticallyEveryTime) {
    const std::string a = TempPath("a.wav"), b = TempPath("b.wav");
    const std::string args = std::string(sounding) + "--note 0:1:69:100:0.5 --note 0.25:1:72:90:0.5 --seconds 1.5 -o ";
    ASSERT_EQ(RunRender(args + a).status, 0);
    ASSERT_EQ(RunRender(args + b).status, 0);
    const Bytes first = LoadBytes(a), second = LoadBytes(b);
    ASSERT_EQ(first.size(), 56u + 66150u * 4u);  // header + 1.5 s of 16-bit stereo
    EXPECT_EQ(first, second);
    // Not silent: some sample well above the noise.
    int largest = 0;
    for (std::size_t i = 56; i + 1 < first.size(); i += 2)
        largest = std::max(largest, std::abs(int(int16_t(U16(first, i)))));
    EXPECT_GT(largest, 1000);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// A MIDI file (format 0, one track) of `count` note-ons at its start.
std::string DenseMidiFile(int count) {
    std::string track;
    for (int n = 0; n < count; ++n) track += {'\0', '\x90', char(n % 128), '\x64'};
    track += {'\0', '\xFF', '\x2F', '\0'};
    const auto u32 = [](std::size_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string path = TempPath("dense.mid");
    std::ofstream(path, std::ios::binary)
        << "MThd" << u32(6) << std::string{0, 0, 0, 1, 0, 96} << "MTrk" << u32(track.size())
        << track;
    return path;
}

// 7,000 notes starting together are 7,000 note-ons due at once, more than the
// event queue holds: the file is still written, and the user is told.
TEST(RenderAudioCli, EventsPlayedLateAreReported) {
    const std::string out = TempPath("dense.wav"), midi = DenseMidiFile(7000);
    const RunResult r = RunRender("--seconds 0.5 --midi " + midi + " -o " + out, true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("events played late"), std::string::npos) << r.output;
    EXPECT_EQ(LoadBytes(out).size(), 56u + 22050u * 4u);
    std::remove(out.c_str());
    std::remove(midi.c_str());

    const RunResult sparse = RunRender("--seconds 0.5 --note 0.1:1:60:100:0.2 -o " + out, true);
    EXPECT_EQ(sparse.output.find("late"), std::string::npos) << sparse.output;
    std::remove(out.c_str());
}

TEST(RenderAudioCli, RealMidiFilesRenderAndFloatOutputDoublesTheSampleSize) {
    const std::string out = TempPath("song.wav"), flt = TempPath("songf.wav");
    const RunResult r = RunRender(std::string(sounding) + "--tail 0.5 --midi " +
                                  Midi("nfroidure_MIDIOkFormat1.mid") + " -o " + out);
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(RunRender(std::string(sounding) + "--tail 0.5 --float --midi " +
                        Midi("nfroidure_MIDIOkFormat1.mid") + " -o " + flt)
                  .status,
              0);
    const std::size_t frames16 = (LoadBytes(out).size() - 56) / 4;
    EXPECT_GT(frames16, 44100u * 2);  // the 2-second piece plus its tail
    EXPECT_EQ(LoadBytes(flt).size() - 58, frames16 * 8);  // float header is 58 bytes
    std::remove(out.c_str());
    std::remove(flt.c_str());
}

TEST(RenderAudioCli, BadMidiFilesFailWithOneLineAndLeaveNoFile) {
    const std::string out = TempPath("bad.wav");
    for (const char* name : {"nfroidure_MIDIBadTrackLength.mid", "does-not-exist.mid"}) {
        const RunResult r = RunRender("--midi " + Midi(name) + " -o " + out, true);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_NE(r.output.find(name), std::string::npos) << r.output;
        EXPECT_TRUE(LoadBytes(out).empty()) << name;
    }
}

TEST(RenderAudioCli, UsageErrorsExitWithStatusTwo) {
    const char* cases[] = {"--note 0:1:60:100:1",  // no output file
                           "--note 0:17:60:100:1 -o x.wav", "--note 0:1:60:0:1 -o x.wav",
                           "--tail -1 -o x.wav", "--seconds 0 -o x.wav", "-o"};
    for (const char* c : cases) {
        const RunResult r = RunRender(c, true);
        EXPECT_EQ(r.status, 2) << c;
        EXPECT_EQ(Lines(r.output).size(), 1u) << c << ": " << r.output;
    }
}

}  // namespace
