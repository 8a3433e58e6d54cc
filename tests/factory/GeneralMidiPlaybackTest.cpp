// General MIDI songs on the template, rendered offline with the render as
// its own monitor: program changes load bank 1 at their time (with or
// without a bank select 0), an empty program keeps the sound and is told
// once, registered parameter 0 sets the bend range, and a song on channels
// 1-10, 15 and 16 sounds on every channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FactoryFixture.h"
#include "MidiProgramChange.h"
#include "ProgramRender.h"
#include "SoundMeasures.h"

namespace zendari::test {
namespace {

constexpr int rate = 22050;
constexpr int flute = 73;       // program 74 of bank 1
constexpr int fluteKey = 72;
constexpr double soundingDb = -50.0;

using Template = TemplateOf<rate>;

uint32_t Message(int status, int d1, int d2) {
    return uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
}

std::vector<MidiEvent> Note(double ms, int channel, int key, double lengthMs, int velocity = 100) {
    return {{ms, Message(0x90 | channel, key, velocity)},
            {ms + lengthMs, Message(0x80 | channel, key, 0)}};
}

void Append(std::vector<MidiEvent>& to, const std::vector<MidiEvent>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The first sample at or after `fromS` that reaches a tenth of the peak
// that follows within a second.
std::size_t Onset(const std::vector<float>& x, int sampleRate, double fromS) {
    const auto from = std::size_t(fromS * sampleRate);
    const std::size_t to = std::min(x.size(), from + std::size_t(sampleRate));
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(x[i]));
    for (std::size_t i = from; i < to; ++i)
        if (std::abs(x[i]) >= 0.1f * peak) return i;
    return from;
}

// Levels of the first six harmonics of `key` from `fromS` to `toS` after the
// onset of the note played at `noteS`, relative to the strongest of them.
std::vector<double> Harmonics(const factory::RenderedSound& sound, int key, double noteS,
                              double fromS = 0.15, double toS = 0.5) {
    const std::vector<float> mono = sound.Mono();
    const std::size_t onset = Onset(mono, sound.rate, noteS);
    std::vector<double> levels;
    for (int h = 1; h <= 6; ++h)
        levels.push_back(factory::ToneLevelDb(mono, sound.rate,
                                              onset + std::size_t(fromS * sound.rate),
                                              onset + std::size_t(toS * sound.rate),
                                              h * factory::KeyHz(key)));
    const double strongest = *std::max_element(levels.begin(), levels.end());
    for (double& x : levels) x -= strongest;
    return levels;
}

// The largest difference between the harmonics of a sound and those of a
// reference, over the reference's harmonics within 20 dB of its strongest.
double Difference(const std::vector<double>& measured, const std::vector<double>& reference) {
    double worst = 0.0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        if (reference[i] > -20.0)
            worst = std::max(worst, std::abs(measured[i] - reference[i]));
    return worst;
}

// The flute loaded directly into part 1, as --program 0:1:73 does.
std::vector<double> FluteHarmonics() {
    Template t;
    EXPECT_TRUE(LoadProgram(*t.in.programs, 0, 1, flute).Ok());
    const auto sound = factory::RenderMessages(*t.in.synth, Note(0, 0, fluteKey, 600), 1.0);
    return Harmonics(sound, fluteKey, 0.0);
}

std::vector<double> PianoHarmonics() {
    Template t;
    const auto sound = factory::RenderMessages(*t.in.synth, Note(0, 0, fluteKey, 600), 1.0);
    return Harmonics(sound, fluteKey, 0.0);
}

// A program change 73 on channel 1 in the same instant as the first note:
// the note waits for the load and plays the flute, bank select 0/0 or none.
TEST(GeneralMidiPlayback, ProgramChangeSeventyThreePlaysTheFactoryFlute) {
    const std::vector<double> fluteLevels = FluteHarmonics();
    ASSERT_GT(Difference(fluteLevels, PianoHarmonics()), 3.0) << "the measure tells them apart";
    for (const bool bankSelect : {false, true}) {
        Template t;
        std::vector<MidiEvent> events;
        if (bankSelect) events = {{0, Message(0xB0, 0, 0)}, {0, Message(0xB0, 32, 0)}};
        events.push_back({0, Message(0xC0, flute, 0)});
        Append(events, Note(0, 0, fluteKey, 600));
        std::vector<std::string> told;
        const auto sound =
            factory::RenderMessages(*t.in.synth, events, 1.0, t.in.programs.get(), &told);
        EXPECT_EQ(ProgramNameOf(*t.in.programs, 0), "Flute");
        EXPECT_LT(Difference(Harmonics(sound, fluteKey, 0.0), fluteLevels), 1.5)
            << (bankSelect ? "after bank select 0/0" : "without a bank select");

        EXPECT_TRUE(told.empty()) << told.front();
    }
}

// With "Bank 0 selects General MIDI" off, bank select 0 keeps the project
// bank, whose entry 74 is empty: the piano goes on and it is told once.
TEST(GeneralMidiPlayback, AnEmptyProgramKeepsTheSoundAndIsToldOnce) {
    Template t;
    t.in.programs->bankZeroSelectsGm = false;
    std::vector<MidiEvent> events = {{0, Message(0xB0, 32, 0)}, {0, Message(0xC0, flute, 0)}};
    Append(events, Note(0, 0, fluteKey, 600));
    events.push_back({700, Message(0xC0, flute, 0)});
    std::vector<std::string> told;
    const auto sound =
        factory::RenderMessages(*t.in.synth, events, 1.0, t.in.programs.get(), &told);
    EXPECT_LT(Difference(Harmonics(sound, fluteKey, 0.0), PianoHarmonics()), 1.5);
    EXPECT_EQ(told, std::vector<std::string>{"program 74 of bank 0 is empty: part 1 keeps its sound"});
}

// A program change in mid-file: the piano before it, the flute from its time
// on, for a note in the same instant.
TEST(GeneralMidiPlayback, AProgramChangeInMidFileSwitchesTheSoundAtItsTime) {
    Template t;
    std::vector<MidiEvent> events = Note(0, 0, fluteKey, 600);
    events.push_back({2500, Message(0xC0, flute, 0)});
    Append(events, Note(2500, 0, fluteKey, 600));
    const auto sound = factory::RenderMessages(*t.in.synth, events, 3.5, t.in.programs.get());
    EXPECT_LT(Difference(Harmonics(sound, fluteKey, 0.0), PianoHarmonics()), 1.5);
    EXPECT_LT(Difference(Harmonics(sound, fluteKey, 2.5), FluteHarmonics()), 1.5);

}

// The render is its own monitor and counts the loads' waits in rendered
// time: the same song renders the same samples every time.
TEST(GeneralMidiPlayback, ARenderWithProgramChangesIsTheSameEveryTime) {
    std::vector<MidiEvent> events = {{0, Message(0xC0, flute, 0)}, {0, Message(0xC1, 33, 0)}};
    Append(events, Note(0, 0, fluteKey, 400));
    Append(events, Note(0, 1, 40, 400));
    events.push_back({300, Message(0xC0, 40, 0)});
    Append(events, Note(300, 0, 64, 400));
    Append(events, Note(350, 13, 60, 300));  // takes a free part and loads its program
    std::vector<std::vector<float>> renders;
    for (int run = 0; run < 2; ++run) {
        Template t;
        renders.push_back(
            factory::RenderMessages(*t.in.synth, events, 1.2, t.in.programs.get()).left);
    }
    EXPECT_EQ(renders[0], renders[1]);
    EXPECT_GT(factory::PeakOf(renders[0]), 0.01);
}

// Registered parameter 0 = 2 semitones, then a full bend up: the flute's
// key 69 sounds two semitones higher.
TEST(GeneralMidiPlayback, BendRangeTwoThenAFullBendGivesTwoSemitones) {
    Template t;
    std::vector<MidiEvent> events = {{0, Message(0xC0, flute, 0)},   {0, Message(0xB0, 101, 0)},
                                     {0, Message(0xB0, 100, 0)},     {0, Message(0xB0, 6, 2)},
                                     {0, Message(0xB0, 101, 127)},   {0, Message(0xB0, 100, 127)},
                                     {0, Message(0xB0, 6, 9)},       {0, Message(0xE0, 127, 127)}};
    Append(events, Note(100, 0, 69, 800));
    const auto sound = factory::RenderMessages(*t.in.synth, events, 1.0, t.in.programs.get());
    const std::vector<float> mono = sound.Mono();
    const double hz = factory::EstimatePitchHz(mono, rate, std::size_t(0.4 * rate),
                                               std::size_t(0.8 * rate));
    EXPECT_NEAR(factory::CentsBetween(hz, factory::KeyHz(71)), 0.0, 10.0) << hz << " Hz";
}

// A song on channels 1-10, 15 and 16 that sets its programs first, then
// plays each channel in turn: channels 15 and 16 take the kit's two highest
// splits with their programs, and every channel sounds (the drums on what is
// left of the kit).
TEST(GeneralMidiPlayback, ASongOnChannelsOneToTenFifteenAndSixteenSoundsOnEveryChannel) {
    Template t;
    const int channels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15};
    const int programs[] = {0, 33, 48, 4, 24, 61, 73, 89, 11, 0, 80, 122};
    std::vector<MidiEvent> events;
    for (std::size_t i = 0; i < std::size(channels); ++i)
        events.push_back({0, Message(0xC0 | channels[i], programs[i], 0)});
    constexpr double slotMs = 600, startMs = 200;
    for (std::size_t i = 0; i < std::size(channels); ++i) {
        const double at = startMs + slotMs * double(i);
        if (channels[i] == 9) {
            for (int key : {36, 38, 42}) Append(events, Note(at, 9, key, 150));
        } else {
            Append(events, Note(at, channels[i], 60, 300));
        }
    }
    const double seconds = (startMs + slotMs * std::size(channels)) / 1000.0 + 0.5;
    const auto sound = factory::RenderMessages(*t.in.synth, events, seconds, t.in.programs.get());
    const std::vector<float> mono = sound.Mono();
    for (std::size_t i = 0; i < std::size(channels); ++i) {
        const auto from = std::size_t((startMs + slotMs * double(i)) / 1000.0 * rate);
        const std::vector<float> slot(mono.begin() + long(from),
                                      mono.begin() + long(from + std::size_t(0.4 * rate)));
        EXPECT_GT(factory::GatedLoudnessDb(factory::BlockLevelsDb(slot, rate)), soundingDb)
            << "channel " << channels[i] + 1;
    }
    const std::unique_ptr<Bank> bank1 = BuiltBank(1);
    const Engine& e = t.in.synth->engine;
    for (const int channel : {14, 15}) {
        int part = -1;
        for (int p = 0; p < numParts; ++p)
            if (e.partMix[p].I(mixChannel) == channel) part = p;
        ASSERT_GE(part, 0) << "channel " << channel + 1 << " has a part";
        EXPECT_EQ(ProgramNameOf(*t.in.programs, part),
                  NameText(bank1->names[programs[channel == 14 ? 10 : 11]]));
        EXPECT_EQ(t.in.data->mixerSettings[part][mixChannel], channel) << "the mixer shows it";
    }
}

}  // namespace
}  // namespace zendari::test
