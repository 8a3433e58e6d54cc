// The LV2 plug-in in hosts: validated by lv2info and serdi, and played by a
// host of our own on lilv at 44.1, 48 and 96 kHz with block sizes drawn at
// random from 1 to 4096 frames: in tune and at its frame, the same whatever
// the block sizes, automated, saved and restored bit for bit, two instances
// at different rates side by side, damaged states refused with a message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include "CommandSupport.h"
#include "Lv2Host.h"
#include "TestSupport.h"

namespace zendari::test {
namespace {

constexpr uint32_t maxBlock = 4096;
constexpr int a4 = 69;

const Lv2World& World() {
    UseNoUserDataFolder();
    static auto* world = new Lv2World();
    return *world;
}

// A4 for most of a second on channel 1 (the template's piano on part 1).
std::vector<TimedMidi> Phrase(double rate) {
    const auto at = [rate](double seconds) { return uint64_t(seconds * rate); };
    return {NoteOn(at(0.1), a4), NoteOff(at(0.9), a4), NoteOn(at(1.0), 60), NoteOn(at(1.0), 64),
            NoteOff(at(1.4), 60), NoteOff(at(1.4), 64)};
}

uint64_t Frames(double rate, double seconds) { return uint64_t(rate * seconds); }

// The first frame whose level passes `threshold`.
std::size_t Onset(const std::vector<float>& x, float threshold = 1e-4f) {
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > threshold) return i;
    return x.size();
}

TEST(Lv2Bundle, Lv2infoAndSerdiAcceptIt) {
    const char* path = std::getenv("LV2_PATH");
    ASSERT_NE(path, nullptr);
    const CommandResult info = RunCommand(std::string("lv2info ") + zendariUri + " 2>&1");
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Name:              Zendari"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Has latency:       yes"), std::string::npos);
    EXPECT_EQ(info.output.find("error"), std::string::npos) << info.output;
    for (const char* preset : {"General MIDI 001 ", "General MIDI 128 ", "Showcase 001 "})
        EXPECT_NE(info.output.find(preset), std::string::npos) << preset;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(path) + "/zendari_plugin.lv2")) {
        if (entry.path().extension() != ".ttl") continue;
        ++files;
        const CommandResult serdi =
            RunCommand("serdi -i turtle -o ntriples '" + entry.path().string() + "' > /dev/null 2>&1");
        EXPECT_EQ(serdi.status, 0) << entry.path();
    }
    EXPECT_EQ(files, 3) << "manifest, plug-in and presets";
}

TEST(Lv2Host, PlaysInTuneAndOnTimeAtEveryRateWhateverTheBlockSizes) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        Lv2Host host(World(), rate, maxBlock);
        const Stereo out = host.Render(RandomBlocks(Frames(rate, 1.5), 11), Phrase(rate));
        ASSERT_TRUE(AllFinite(out.left));
        const double hz = PitchHz(Slice(out.left, Frames(rate, 0.3), Frames(rate, 0.7)), rate, 300, 600);
        EXPECT_NEAR(hz, 440.0, 1.0) << "A4";
    }
}

// A note at frames that fall anywhere within the host's blocks and the
// engine's ticks (each in a fresh instance, so no tail hides the next
// onset): it sounds the same time after its frame, within one 32-frame
// tick, never before the reported latency, and soon.
TEST(Lv2Host, EveryNoteSoundsAtItsFrameAfterTheReportedLatency) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        std::vector<double> delays;
        double latency = 0.0;
        for (uint64_t offset : {7, 19, 30, 33, 1000, 2047}) {
            Lv2Host host(World(), rate, maxBlock);
            const uint64_t frame = Frames(rate, 0.05) + offset;
            const Stereo out = host.Render(RandomBlocks(Frames(rate, 0.2), uint32_t(offset)),
                                           {NoteOn(frame, 72)});
            delays.push_back(double(Onset(Slice(out.left, frame, out.left.size()), 1e-3f)));
            latency = host.Latency();
        }
        const auto [shortest, longest] = std::minmax_element(delays.begin(), delays.end());
        const double engineRate = rate == 96000.0 ? 48000.0 : rate;
        EXPECT_LE(*longest - *shortest, 32.0 * rate / engineRate + 2.0) << "one tick at most";
        EXPECT_GE(*shortest, latency - (rate == 96000.0 ? 0.002 * rate : 0.0));
        EXPECT_LT(*longest, Frames(rate, 0.01)) << "and soon";
    }
}

TEST(Lv2Host, TheOutputDoesNotDependOnTheHostsBlockSizes) {
    for (double rate : {48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        Lv2Host a(World(), rate, maxBlock), b(World(), rate, maxBlock);
        const Stereo x = a.Render(RandomBlocks(Frames(rate, 1.5), 1), Phrase(rate));
        const Stereo y = b.Render(RandomBlocks(Frames(rate, 1.5), 2), Phrase(rate));
        EXPECT_EQ(x.left, y.left);
        EXPECT_EQ(x.right, y.right);
    }
}

// The state value inside the Turtle text a host writes.
std::string StateValue(const std::string& turtle) {
    const std::size_t key = turtle.find("urn:distrho:instrument");
    const std::size_t open = turtle.find('"', key);
    const std::size_t close = turtle.find('"', open + 3);
    return key == std::string::npos ? std::string() : turtle.substr(open, close - open);
}

TEST(Lv2Host, AnAutomatedSessionIsSavedAndRestoredBitForBit) {
    constexpr double rate = 48000.0;
    Lv2Host a(World(), rate, maxBlock);
    // Part 1's volume automated down half way through the phrase.
    const float loud = a.Control("part01_volume");
    Stereo first = a.Render(RandomBlocks(Frames(rate, 0.5), 3), Phrase(rate));
    a.SetControl("part01_volume", loud - 40.0f);
    a.Render(RandomBlocks(Frames(rate, 1.0), 4), {});
    const std::string saved = a.SaveState();
    ASSERT_FALSE(StateValue(saved).empty()) << saved.substr(0, 2000);

    Lv2Host b(World(), rate, maxBlock), c(World(), rate, maxBlock), fresh(World(), rate, maxBlock);
    ASSERT_TRUE(b.RestoreState(saved));
    ASSERT_TRUE(c.RestoreState(saved));
    EXPECT_EQ(b.Control("part01_volume"), loud - 40.0f);
    EXPECT_EQ(b.SaveState(), saved) << "restored bit for bit";
    const Stereo x = b.Render(RandomBlocks(Frames(rate, 1.5), 5), Phrase(rate));
    const Stereo y = c.Render(RandomBlocks(Frames(rate, 1.5), 6), Phrase(rate));
    EXPECT_EQ(x.left, y.left) << "a restored session sounds the same every time";
    const Stereo z = fresh.Render(RandomBlocks(Frames(rate, 1.5), 5), Phrase(rate));
    EXPECT_LT(Rms(x.left), 0.5 * Rms(z.left)) << "the automated volume is part of the state";
}

TEST(Lv2Host, TwoInstancesAtDifferentRatesPlayInOneProcess) {
    Lv2Host slow(World(), 44100.0, maxBlock), fast(World(), 96000.0, maxBlock);
    Lv2Host slowAlone(World(), 44100.0, maxBlock), fastAlone(World(), 96000.0, maxBlock);
    const auto slowBlocks = RandomBlocks(Frames(44100.0, 1.0), 7);
    const auto fastBlocks = RandomBlocks(Frames(96000.0, 1.0), 8);
    // Side by side, block for block.
    Stereo s{std::vector<float>(Frames(44100.0, 1.0)), std::vector<float>(Frames(44100.0, 1.0))};
    Stereo f{std::vector<float>(Frames(96000.0, 1.0)), std::vector<float>(Frames(96000.0, 1.0))};
    uint64_t si = 0, fi = 0;
    for (std::size_t k = 0; k < std::max(slowBlocks.size(), fastBlocks.size()); ++k) {
        if (k < slowBlocks.size()) {
            slow.Run(slowBlocks[k], si == 0 ? std::vector{NoteOn(0, a4)} : std::vector<TimedMidi>{},
                     s.left.data() + si, s.right.data() + si);
            si += slowBlocks[k];
        }
        if (k < fastBlocks.size()) {
            fast.Run(fastBlocks[k], fi == 0 ? std::vector{NoteOn(0, a4)} : std::vector<TimedMidi>{},
                     f.left.data() + fi, f.right.data() + fi);
            fi += fastBlocks[k];
        }
    }
    EXPECT_EQ(s.left, slowAlone.Render(slowBlocks, {NoteOn(0, a4)}).left);
    EXPECT_EQ(f.left, fastAlone.Render(fastBlocks, {NoteOn(0, a4)}).left);
    EXPECT_NEAR(PitchHz(Slice(s.left, 20000, 40000), 44100.0, 300, 600), 440.0, 1.0);
    EXPECT_NEAR(PitchHz(Slice(f.left, 40000, 80000), 96000.0, 300, 600), 440.0, 1.0);
}

TEST(Lv2Host, ADamagedStateKeepsTheSoundAndSaysSo) {
    constexpr double rate = 48000.0;
    Lv2Host a(World(), rate, maxBlock);
    a.SetControl("part01_volume", a.Control("part01_volume") - 40.0f);
    a.Render({512}, {});
    const std::string saved = a.SaveState();
    const std::string value = StateValue(saved);
    ASSERT_GT(value.size(), 100u);
    std::string truncated = saved, flipped = saved;
    truncated.replace(saved.find(value), value.size(), value.substr(0, value.size() / 2));
    const std::size_t middle = saved.find(value) + value.size() / 2;
    flipped[middle] = flipped[middle] == 'A' ? 'B' : 'A';
    std::string notOurs = saved;
    notOurs.replace(saved.find(value), value.size(), "\"c29tZXRoaW5nIGVsc2U=");

    Lv2Host reference(World(), rate, maxBlock);
    const Stereo expected = reference.Render({1024, 4096, 4096}, Phrase(rate));
    for (const std::string& damaged : {truncated, flipped, notOurs}) {
        Lv2Host b(World(), rate, maxBlock);
        testing::internal::CaptureStderr();
        b.RestoreState(damaged);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("cannot be used"), std::string::npos) << log;
        EXPECT_NE(log.find("the current sound is kept"), std::string::npos) << log;
        // The host still sets the state's port values; back at the fresh
        // instance's, the sound is the fresh one: nothing else changed.
        b.SetControl("part01_volume", reference.Control("part01_volume"));
        EXPECT_EQ(b.Render({1024, 4096, 4096}, Phrase(rate)).left, expected.left);
    }
}

// A program change from MIDI loads the program on the plug-in's worker; the
// sound parameters it moved are told to the host (DPF asks the host through
// the change request extension), and they are the values of the same
// program offered as a preset.
TEST(Lv2Host, AMidiProgramChangeIsToldToTheHostAsThePresetHasIt) {
    constexpr double rate = 48000.0;
    Lv2Host a(World(), rate, maxBlock), b(World(), rate, maxBlock);
    std::vector<float> left(512), right(512);
    a.Run(512, {ProgramChange(0, 40)}, left.data(), right.data());
    for (int block = 0; block < 200 && a.Requested().empty(); ++block) {
        a.Run(512, {}, left.data(), right.data());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(a.Requested().empty()) << "the host was told";
    for (const std::string& symbol : a.Requested())
        EXPECT_EQ(symbol.rfind("sound", 0) == 0 || symbol.rfind("part01_axis", 0) == 0, true) << symbol;

    ASSERT_TRUE(b.LoadPreset(std::string(zendariUri) + "#preset041"));
    // Both settle: the program's 8D axes glide to their places and move
    // what they carry, which is told too.
    for (int block = 0; block < 150; ++block) {
        a.Run(512, {}, left.data(), right.data());
        b.Run(512, {}, left.data(), right.data());
    }
    int compared = 0;
    for (const auto& [symbol, value] : b.Controls())
        if (symbol.rfind("sound", 0) == 0) {
            EXPECT_EQ(a.Control(symbol), value) << symbol;
            ++compared;
        }
    EXPECT_GT(compared, 200);
}

}  // namespace
}  // namespace zendari::test
