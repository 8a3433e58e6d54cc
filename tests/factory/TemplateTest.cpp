// The template project of the built data folder: parts 1 to 6 on channels
// 1 to 6 and the drum kit of channel 10 split over parts 7 to 12 by
// instrument family, every part sounding, and a channel without a part
// taking a free one; a program change on channel 2 loads that program of bank 1;
// each shared MIDI file plays with sound on every channel it uses; and a
// render that sets nothing plays the template (the initial state is silent).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ChannelParts.h"
#include "FactoryFixture.h"
#include "Instrument.h"
#include "NoteHandling.h"
#include "PartEvents.h"
#include "ProgramRender.h"
#include "ProjectSession.h"
#include "RenderCycle.h"
#include "SoundMeasures.h"

namespace zendari::test {
namespace {

namespace fs = std::filesystem;

constexpr int rate = 22050;
constexpr double soundingDb = -50.0;  // gated loudness of a part that sounds
constexpr int drumChannel = 9;        // channel 10
constexpr int firstDrumPart = 6;
constexpr int kitLow = 35, kitHigh = 81;  // the General MIDI percussion keys

uint32_t Message(int status, int d1, int d2) {
    return uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
}

struct TemplateInstrument : TemplateOf<rate> {};

double LoudnessOf(const factory::RenderedSound& sound) {
    return factory::GatedLoudnessDb(factory::BlockLevelsDb(sound.Mono(), sound.rate));
}

TEST(TemplateProject, PartsOneToSixHaveChannelsOneToSixAndTheKitIsSplitOnTen) {
    TemplateInstrument t;
    ASSERT_TRUE(t.load.Ok()) << t.load.problems.front();
    const Engine& e = t.in.synth->engine;
    int voices = 0;
    for (int p = 0; p < numParts; ++p) {
        EXPECT_EQ(e.partMix[p].I(mixChannel), p < firstDrumPart ? p : drumChannel)
            << "part " << p + 1;
        EXPECT_GT(e.partMix[p].I(mixVoices), 0) << "part " << p + 1 << " has no voice";
        voices += e.partMix[p].I(mixVoices);
    }
    EXPECT_LE(voices, numVoices);
    // Every key of the kit reaches exactly one drum part, the one of its
    // family: kick (part 7), snares (8), hi-hats (9), cymbals and metal (10),
    // toms (11), other percussion (12).
    const std::map<int, int> family = {
        {35, 6},  {36, 6},  {37, 7},  {38, 7},  {39, 7},  {40, 7},  {41, 10}, {42, 8},
        {43, 10}, {44, 8},  {45, 10}, {46, 8},  {47, 10}, {48, 10}, {49, 9},  {50, 10},
        {51, 9},  {52, 9},  {53, 9},  {54, 9},  {55, 9},  {56, 9},  {57, 9},  {58, 9},
        {59, 9}};
    for (int key = kitLow; key <= kitHigh; ++key) {
        std::vector<int> parts;
        for (int p = firstDrumPart; p < numParts; ++p)
            if (InKeyRange(e, p, RoutingKey(*t.in.synth, drumChannel, key))) parts.push_back(p);
        ASSERT_EQ(parts.size(), 1u) << "key " << key;
        const auto known = family.find(key);
        EXPECT_EQ(parts.front(), known == family.end() ? 11 : known->second) << "key " << key;
    }
}

struct ChannelNote {
    int channel;  // 0-based
    int key;
};

void PrintTo(const ChannelNote& n, std::ostream* out) {
    *out << "channel " << n.channel + 1 << " key " << n.key;
}

class TemplateChannels : public ::testing::TestWithParam<ChannelNote> {};

TEST_P(TemplateChannels, ANoteOnTheChannelSounds) {
    TemplateInstrument t;
    const ChannelNote n = GetParam();
    const std::vector<MidiEvent> events = {{500.0, Message(0x90 | n.channel, n.key, 100)},
                                           {1000.0, Message(0x80 | n.channel, n.key, 0)}};
    const factory::RenderedSound sound =
        factory::RenderMessages(*t.in.synth, events, 2.0, t.in.programs.get());
    EXPECT_GT(LoudnessOf(sound), soundingDb) << "channel " << n.channel + 1 << " key " << n.key;
    EXPECT_LT(factory::PeakOf(sound.left), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Notes, TemplateChannels,
                         ::testing::Values(ChannelNote{0, 60}, ChannelNote{1, 40},
                                           ChannelNote{2, 60}, ChannelNote{3, 60},
                                           ChannelNote{4, 60}, ChannelNote{5, 60},
                                           ChannelNote{6, 72}, ChannelNote{7, 60},
                                           ChannelNote{8, 72}, ChannelNote{9, 36},
                                           ChannelNote{9, 38}, ChannelNote{9, 42},
                                           ChannelNote{9, 49}, ChannelNote{10, 60},
                                           ChannelNote{11, 60}, ChannelNote{12, 60},
                                           ChannelNote{13, 60}, ChannelNote{14, 60},
                                           ChannelNote{15, 60}),
                         [](const ::testing::TestParamInfo<ChannelNote>& note) {
                             return "Channel" + std::to_string(note.param.channel + 1) + "Key" +
                                    std::to_string(note.param.key);
                         });

// As the monitor thread and the main window do: the audio thread files the
// request with the pending bank (1 until a bank select), the store loads it.
TEST(TemplateProject, AProgramChangeOnChannelTwoLoadsThatProgramOfBankOne) {
    TemplateInstrument t;
    Synth& s = *t.in.synth;
    constexpr int acousticBass = 32;  // program 33 of bank 1, "Acoustic Bass"
    ASSERT_TRUE(
        PushEvent(s.control.queue, s.engine.tickCounter.load(), Message(0xC1, acousticBass, 0), 0));
    factory::RenderMessages(s, {}, 0.1);
    const std::optional<uint32_t> request = TakeProgramChangeRequest(s.control);
    ASSERT_TRUE(request.has_value());
    const int part = RequestPart(*request), bank = RequestBank(*request),
              program = RequestProgram(*request);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(bank, 1);
    EXPECT_EQ(program, acousticBass);
    const ProgramChange change = ProgramChangeFromOutside(*t.in.programs, part, bank, program);
    ASSERT_TRUE(change.Ok()) << change.error;
    const std::unique_ptr<Bank> bank1 = BuiltBank(1);
    EXPECT_EQ(ProgramNameOf(*t.in.programs, part), "Acoustic Bass");
    EXPECT_EQ(CurrentProgram(*t.in.programs, part), bank1->records[acousticBass]);
}

// The shared MIDI files that the MIDI file reader accepts.
// (The folder is compiled in: the tests are listed before CTest sets the
// test data's environment.)
const fs::path sharedMidi = ZENDARI_SHARED_MIDI;

std::vector<std::string> ReadableMidiFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sharedMidi, error))
        if (entry.path().extension() == ".mid" && ReadMidiFile(entry.path().string()).Ok())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TemplateMidiFiles : public ::testing::TestWithParam<std::string> {};

// Each channel the file plays notes on is rendered alone (its own messages,
// up to twelve seconds from its first note) and must sound.
TEST_P(TemplateMidiFiles, EveryChannelTheFileUsesSounds) {
    const MidiReadResult midi = ReadMidiFile((sharedMidi / GetParam()).string());
    ASSERT_TRUE(midi.Ok());
    std::set<int> channels;
    for (const MidiEvent& e : midi.file.events)
        if ((e.message & 0xF0) == 0x90 && (e.message >> 16 & 0x7F) > 0)
            channels.insert(int(e.message & 0x0F));
    ASSERT_FALSE(channels.empty());
    constexpr double windowMs = 12000.0, leadMs = 500.0;
    for (int channel : channels) {
        double first = -1.0;
        std::vector<MidiEvent> events;
        for (const MidiEvent& e : midi.file.events) {
            if ((e.message & 0xF0) >= 0xF0 || int(e.message & 0x0F) != channel) continue;
            const bool noteOn = (e.message & 0xF0) == 0x90 && (e.message >> 16 & 0x7F) > 0;
            if (first < 0.0 && noteOn) first = e.timeMs;
            events.push_back(e);
        }
        std::vector<MidiEvent> window;
        for (const MidiEvent& e : events)
            if (e.timeMs <= first + windowMs)
                window.push_back({std::max(0.0, e.timeMs - first) + leadMs, e.message});
        std::stable_sort(window.begin(), window.end(), [](const MidiEvent& a, const MidiEvent& b) {
            return a.timeMs < b.timeMs;
        });
        TemplateInstrument t;
        const double seconds = (window.back().timeMs + 1500.0) / 1000.0;
        const factory::RenderedSound sound = factory::RenderMessages(*t.in.synth, window, seconds);
        EXPECT_GT(LoudnessOf(sound), soundingDb)
            << GetParam() << ": channel " << channel + 1 << " is silent";
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, TemplateMidiFiles, ::testing::ValuesIn(ReadableMidiFiles()),
                         [](const ::testing::TestParamInfo<std::string>& file) {
                             std::string name = fs::path(file.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Nothing set: the template of the factory data plays, and --init gives the
// built-in initial state, whose default program is silent.
TEST(TemplateProject, ARenderThatSetsNothingPlaysTheTemplate) {
    const std::vector<float> played = RenderWithTheTool("--note 0.2:1:60:100:0.5 --seconds 1");
    const std::vector<float> initial =
        RenderWithTheTool("--init --note 0.2:1:60:100:0.5 --seconds 1");
    EXPECT_GT(factory::GatedLoudnessDb(factory::BlockLevelsDb(played, 44100)), soundingDb);
    EXPECT_LT(factory::PeakOf(initial), 0.001);
}

}  // namespace
}  // namespace zendari::test
