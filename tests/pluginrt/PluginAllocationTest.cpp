// The plug-in allocates nothing on the audio thread: a scripted session
// through the LV2 plug-in itself (loaded by our lilv host, so DPF's wrapper
// is counted too) and through the CLAP plug-in with a playing transport:
// notes, controllers, pitch bend, aftertouch, host parameter sweeps over
// every kind (sliders, switches, selectors, the effect presets that move
// other sliders, the reverb that is recomputed, the 8D axes), a program
// change, block sizes drawn at random. Allocations are counted on this
// thread inside each run call only (the worker that carries out the program
// change may allocate: it is not the audio thread).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AllocationCounter.h"
#include "ClapHost.h"
#include "Lv2Host.h"
#include "TestSupport.h"

namespace zendari::test {
namespace {

constexpr uint32_t maxBlock = 4096;

// Host parameter moves of the session: symbol, value (by block number).
struct Sweep {
    const char* symbol;
    float low, high;
};
constexpr Sweep sweeps[] = {
    {"sound016", 20, 120},   // Filter 1 Cutoff
    {"sound229", 0, 7},      // Filter 1 Type: clears the filters' state
    {"sound155", 0, 30},     // OSC1 waveform
    {"sound151", 0, 1},      // OSC1 tracking
    {"sound152", 0, 1},      // OSC1 detune/ratio
    {"sound085", 0, 40},     // Modulation destination 1
    {"sound191", 0, 3},      // EG 1 trigger mode: restarts the envelopes
    {"sound062", 0, 64},     // AMP Overdrive: the module set
    {"part01_volume", 40, 120},
    {"part02_mute", 0, 1},
    {"part01_axis1", 0, 1},
    {"global012", 10, 120},  // Reverb Time: the reverb is recomputed
    {"global010", 0, 5},     // Reverb presets: moves the reverb's sliders
    {"global017", 0, 5},     // Chorus presets
};

std::vector<TimedMidi> BlockEvents(int block) {
    const int key = 48 + block % 24;
    std::vector<TimedMidi> e = {NoteOn(0, key, 100, block % 3), {0, {0xB0, 1, uint8_t(block % 128)}},
                                {0, {0xE0, 0, uint8_t(block % 128)}}, {0, {0xD0, uint8_t(block % 128), 0}}};
    if (block % 3 == 2) e.push_back(NoteOff(0, key - 2, (block - 2) % 3));
    if (block == 150) e.push_back(ProgramChange(0, 17));
    if (block % 50 == 0) e.push_back({0, {0xB0, 64, uint8_t(block % 100 < 50 ? 127 : 0)}});
    return e;
}

TEST(PluginAudioThread, TheLv2PluginAllocatesNothingInASession) {
    UseNoUserDataFolder();
    static Lv2World world;
    for (double rate : {48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        Lv2Host host(world, rate, maxBlock);
        const std::vector<uint32_t> blocks = RandomBlocks(uint64_t(rate * 12.0), 41, 1024);
        std::vector<float> left(maxBlock), right(maxBlock);
        double peak = 0.0;
        ResetCountedAllocations();
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const Sweep& s = sweeps[b % std::size(sweeps)];
            host.SetControl(s.symbol, (b / std::size(sweeps)) % 2 ? s.high : s.low);
            const std::vector<TimedMidi> events = BlockEvents(int(b));
            {
                AudioScope scope;
                host.Run(blocks[b], events, left.data(), right.data());
            }
            for (uint32_t i = 0; i < blocks[b]; ++i) peak = std::max(peak, double(std::abs(left[i])));
            if (b == 150) std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the worker loads
        }
        EXPECT_EQ(CountedAllocations(), 0u);
        EXPECT_GT(peak, 0.001) << "the session sounds";
        EXPECT_FALSE(host.Requested().empty()) << "the program change was told to the host";
    }
}

TEST(PluginAudioThread, TheClapPluginAllocatesNothingWithTheTransportPlaying) {
    ClapHost host(BuildTreeClapModule(), 44100.0, maxBlock);
    const clap_id cutoff = host.ParamId("Filter 1 Cutoff");
    const clap_id preset = host.ParamId("Reverb presets");
    const std::vector<uint32_t> blocks = RandomBlocks(uint64_t(44100.0 * 8.0), 42, 2048);
    std::vector<float> left(maxBlock), right(maxBlock);
    ClapTransport t;
    t.playing = true;
    ResetCountedAllocations();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        std::vector<ClapEvent> events = {ClapNote(0, true, 60 + int(b % 12)),
                                         ClapParam(0, cutoff, double(b % 128)),
                                         ClapParam(0, preset, double(b % 6))};
        if (b % 2) events.push_back(ClapNote(blocks[b] - 1, false, 60 + int((b - 1) % 12)));
        if (b == blocks.size() / 2) t.playing = false;
        {
            AudioScope scope;
            host.Process(blocks[b], events, left.data(), right.data(), &t);
        }
        if (t.playing) t.beats += blocks[b] * t.bpm / 60.0 / 44100.0;
    }
    EXPECT_EQ(CountedAllocations(), 0u);
}

}  // namespace
}  // namespace zendari::test
