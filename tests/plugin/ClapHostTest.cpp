// The CLAP plug-in in a host of our own on the CLAP headers: found through
// the plug-in factory, played with CLAP note events and with MIDI events
// alike, automated through parameter events, saved and loaded through the
// state extension, at 44.1, 48 and 96 kHz with block sizes drawn at random.
#include <gtest/gtest.h>

#include "ClapHost.h"
#include "TestSupport.h"

namespace zendari::test {
namespace {

constexpr uint32_t maxBlock = 4096;

const ClapModule& Module() {
    return BuildTreeClapModule();
}

uint32_t Frames(double rate, double seconds) { return uint32_t(rate * seconds); }

std::vector<ClapEvent> NotePhrase(double rate) {
    return {ClapNote(Frames(rate, 0.1), true, 69), ClapNote(Frames(rate, 0.8), false, 69),
            ClapNote(Frames(rate, 0.9), true, 60), ClapNote(Frames(rate, 1.2), false, 60)};
}

std::vector<ClapEvent> MidiPhrase(double rate) {
    return {ClapMidi(Frames(rate, 0.1), NoteOn(0, 69)), ClapMidi(Frames(rate, 0.8), NoteOff(0, 69)),
            ClapMidi(Frames(rate, 0.9), NoteOn(0, 60)), ClapMidi(Frames(rate, 1.2), NoteOff(0, 60))};
}

TEST(ClapHost, TheFactoryOffersOneInstrument) {
    const clap_plugin_factory_t* f = Module().factory();
    ASSERT_EQ(f->get_plugin_count(f), 1u);
    const clap_plugin_descriptor_t* d = f->get_plugin_descriptor(f, 0);
    EXPECT_STREQ(d->id, zendariClapId);
    EXPECT_STREQ(d->name, "Zendari");
    bool instrument = false;
    for (const char* const* feature = d->features; *feature; ++feature)
        instrument = instrument || std::string(*feature) == "instrument";
    EXPECT_TRUE(instrument);
}

TEST(ClapHost, NoteEventsAndMidiPlayTheSameInTuneAtEveryRate) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        ClapHost notes(Module(), rate, maxBlock), midi(Module(), rate, maxBlock);
        const Stereo a = notes.Render(RandomBlocks(Frames(rate, 1.5), 21), NotePhrase(rate));
        const Stereo b = midi.Render(RandomBlocks(Frames(rate, 1.5), 22), MidiPhrase(rate));
        EXPECT_EQ(a.left, b.left) << "CLAP notes become the same MIDI messages";
        EXPECT_NEAR(PitchHz(Slice(a.left, Frames(rate, 0.3), Frames(rate, 0.7)), rate, 300, 600),
                    440.0, 1.0);
    }
}

// A host that changes its rate deactivates and activates again: the
// instrument plays in tune at the new rate, and what the host set before
// still sounds (an instance that was not set sounds otherwise, though
// nothing sounded before the change).
TEST(ClapHost, ReactivatedAtAnotherRateItPlaysInTuneThereKeepingItsSound) {
    ClapHost set(Module(), 48000.0, maxBlock), unset(Module(), 48000.0, maxBlock);
    const clap_id cutoff = set.ParamId("Filter 1 Cutoff");
    set.Render({512}, {ClapParam(0, cutoff, 20.0)});
    unset.Render({512}, {});
    const uint32_t latency48 = set.Latency();
    for (double rate : {44100.0, 96000.0}) {
        SCOPED_TRACE(rate);
        set.Reactivate(rate, maxBlock);
        unset.Reactivate(rate, maxBlock);
        EXPECT_EQ(set.Value(cutoff), 20.0);
        const Stereo a = set.Render(RandomBlocks(Frames(rate, 1.0), 26), NotePhrase(rate));
        const Stereo b = unset.Render(RandomBlocks(Frames(rate, 1.0), 26), NotePhrase(rate));
        EXPECT_NEAR(PitchHz(Slice(a.left, Frames(rate, 0.3), Frames(rate, 0.7)), rate, 300, 600),
                    440.0, 1.0);
        EXPECT_NE(a.left, b.left) << "the cutoff the host set still sounds";
    }
    EXPECT_GT(set.Latency(), latency48) << "the conversion's delay is reported";
}

TEST(ClapHost, ParametersShowTheCataloguesNamesAndEntries) {
    ClapHost host(Module(), 48000.0, maxBlock);
    EXPECT_GT(host.ParamCount(), 380u);
    const clap_id wave = host.ParamId("OSC1 waveform");
    EXPECT_EQ(host.ValueText(wave, 0.0), "Sawtooth");
    EXPECT_EQ(host.ValueText(wave, 4.0), "Sine");
    const clap_id filter = host.ParamId("Filter 1 Type");
    EXPECT_EQ(host.ValueText(filter, 6.0), "24dB Lowpass cc");
    const clap_id mute = host.ParamId("Mute Part 3");
    EXPECT_EQ(host.Value(mute), 0.0);
}

TEST(ClapHost, AutomationSoundsWithinItsBlockAndTheStateKeepsIt) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        ClapHost a(Module(), rate, maxBlock);
        // Part 1's level goes to "off" from the block where the event
        // arrives: the output is the unautomated one's up to that block and
        // changes within 10 ms of the event; the next note is not heard
        // (only the reverb's tail of the first).
        ClapHost unautomated(Module(), rate, maxBlock);
        const clap_id volume = a.ParamId("Part Level 1");
        const double quiet = 0.0;
        const uint32_t eventFrame = Frames(rate, 0.5);
        std::vector<ClapEvent> events = NotePhrase(rate);
        events.insert(events.begin() + 1, ClapParam(eventFrame, volume, quiet));
        const auto blocks = RandomBlocks(Frames(rate, 1.3), 23);
        const Stereo out = a.Render(blocks, events);
        const Stereo reference = unautomated.Render(blocks, NotePhrase(rate));
        uint32_t blockStart = 0;
        for (uint32_t b : blocks) {
            if (blockStart + b > eventFrame) break;
            blockStart += b;
        }
        std::size_t firstChange = 0;
        while (firstChange < out.left.size() && out.left[firstChange] == reference.left[firstChange])
            ++firstChange;
        EXPECT_GE(firstChange, blockStart);
        EXPECT_LE(firstChange, eventFrame + Frames(rate, 0.010));
        EXPECT_LT(Rms(Slice(out.left, Frames(rate, 0.95), Frames(rate, 1.15))),
                  0.1 * Rms(Slice(reference.left, Frames(rate, 0.95), Frames(rate, 1.15))));
        EXPECT_EQ(a.Value(volume), quiet);

        const std::vector<uint8_t> saved = a.SaveState();
        ClapHost b(Module(), rate, maxBlock), c(Module(), rate, maxBlock);
        ASSERT_TRUE(b.LoadState(saved));
        ASSERT_TRUE(c.LoadState(saved));
        EXPECT_EQ(b.Value(volume), quiet);
        EXPECT_EQ(b.SaveState(), saved) << "loaded bit for bit";
        const Stereo x = b.Render(RandomBlocks(Frames(rate, 1.5), 24), NotePhrase(rate));
        const Stereo y = c.Render(RandomBlocks(Frames(rate, 1.5), 25), NotePhrase(rate));
        EXPECT_EQ(x.left, y.left);
        ClapHost fresh(Module(), rate, maxBlock);
        EXPECT_LT(Rms(x.left), 0.3 * Rms(fresh.Render(RandomBlocks(Frames(rate, 1.5), 24),
                                                      NotePhrase(rate)).left));
    }
}

// The host switches oscillator 1 to ratio mode: as in the editor, its
// coarse and fine sliders go to ratio 1 and multiplier 1, and the host is
// given their new values.
TEST(ClapHost, ARatioSwitchMovesItsSlidersAsTheEditorDoes) {
    ClapHost host(Module(), 48000.0, maxBlock);
    const clap_id ratio = host.ParamId("OSC1 detune/ratio");
    const clap_id coarse = host.ParamId("OSC1 pitch coarse");
    const clap_id fine = host.ParamId("OSC1 pitch fine");
    host.Render({256}, {ClapParam(0, coarse, 60.0), ClapParam(0, fine, 70.0)});
    host.Render({256}, {ClapParam(0, ratio, 1.0)});
    EXPECT_EQ(host.Value(coarse), 0.0) << "position 96 of 96: ratio 1";
    EXPECT_EQ(host.Value(fine), 0.0) << "position 100 of 100";
    host.Render({256}, {ClapParam(0, ratio, 0.0)});
    EXPECT_EQ(host.Value(coarse), 48.0) << "back to detune: the middle";
    EXPECT_EQ(host.Value(fine), 50.0);
}

TEST(ClapHost, ATruncatedStateIsRefusedAndTheSoundStays) {
    constexpr double rate = 48000.0;
    ClapHost a(Module(), rate, maxBlock);
    a.Render({256}, {ClapParam(0, a.ParamId("Part Level 1"), 10.0)});
    std::vector<uint8_t> saved = a.SaveState();
    // The instrument's value cut in the middle, the rest of the stream intact.
    const std::string text(saved.begin(), saved.end());
    const std::size_t value = text.find(std::string("instrument") + '\0') + 11;
    const std::size_t end = text.find('\0', value);
    ASSERT_GT(end - value, 100u);
    saved.erase(saved.begin() + long(value + (end - value) / 2), saved.begin() + long(end));

    ClapHost b(Module(), rate, maxBlock), reference(Module(), rate, maxBlock);
    testing::internal::CaptureStderr();
    b.LoadState(saved);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the current sound is kept"), std::string::npos) << log;
    // The parameters in the stream still arrive (the host's values); the
    // project of the fresh instance plays on.
    b.Render({256}, {ClapParam(0, b.ParamId("Part Level 1"), reference.Value(b.ParamId("Part Level 1")))});
    reference.Render({256}, {});
    EXPECT_EQ(b.Render({4096, 4096}, NotePhrase(rate)).left,
              reference.Render({4096, 4096}, NotePhrase(rate)).left);
}

}  // namespace
}  // namespace zendari::test
