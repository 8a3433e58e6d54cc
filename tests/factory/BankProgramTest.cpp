// Every program of the built General MIDI and Showcase banks, read from its
// bank file and played on the test phrase (three single notes, a four-note
// chord) at 44,100 Hz, the rate the programs are made for: envelope and LFO
// times count control ticks from tables built for that rate, and formant
// frequencies are set for it, so other rates stretch and shift the sounds.
// Loudness is the mean power of the 10 ms blocks within 30 dB of the loudest.
// The General MIDI bank's pitched programs also span the velocities and keep
// their fundamentals as General MIDI players do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Audition.h"
#include "FactoryFixture.h"
#include "GmFigures.h"
#include "SoundMeasures.h"

namespace zendari::test {
namespace {

using factory::CompiledProgram;

constexpr int rate = 44100;
constexpr double loudnessFloorDb = -40.0;  // every program clearly sounds
constexpr double fullScale = 0.999;        // the clipper reaches 1.0 only when overdriven
constexpr double dcBound = 0.003;          // mean of the whole render
constexpr double medianWindowDb = 6.0;     // each program against its bank's median
constexpr double pitchToleranceCents = 15.0;

struct BankProgram {
    int bank = 0;
    int number = 0;  // 1-based
};

void PrintTo(const BankProgram& p, std::ostream* out) {
    *out << "bank " << p.bank << " program " << p.number;
}

std::vector<BankProgram> ProgramsOf(int bank) {
    std::vector<BankProgram> all;
    for (int n : UsedPrograms(bank)) all.push_back({bank, n});
    return all;
}

// A built program with the notes its source gives.
CompiledProgram BuiltProgram(const Bank& bank, const BankProgram& p) {
    CompiledProgram c;
    c.name = NameText(bank.names[p.number - 1]);
    c.bank = p.bank;
    c.number = p.number;
    c.record = bank.records[p.number - 1];
    c.labels = bank.labels[p.number - 1];
    const auto notes = SourceNotes().find(c.name);
    if (notes != SourceNotes().end()) c.notes = notes->second;
    return c;
}

class BankProgramTest : public ::testing::TestWithParam<BankProgram> {};

TEST_P(BankProgramTest, SoundsCleanAtItsKeyAndFallsSilentWithinItsTail) {
    const std::unique_ptr<Bank> bank = BuiltBank(GetParam().bank);
    const CompiledProgram p = BuiltProgram(*bank, GetParam());
    ASSERT_TRUE(SourceNotes().count(p.name)) << p.name << " is in no source";
    const factory::ProgramFigures f = factory::MeasureProgram(p, rate, &SharedTables());
    SCOPED_TRACE(factory::FiguresLine(p, f));
    EXPECT_GT(f.loudnessDb, loudnessFloorDb) << "too quiet";
    EXPECT_LT(f.peak, fullScale) << "reaches full scale";
    EXPECT_LT(std::abs(f.dc), dcBound) << "DC offset";
    EXPECT_GE(f.fallSeconds, 0.0) << "still sounding at the end of its tail";
    EXPECT_LE(f.fallSeconds, p.notes.tailSeconds) << "longer than its tail";
    if (!p.notes.pitched) return;
    for (int i = 0; i < factory::pitchKeyCount; ++i)
        EXPECT_LE(std::abs(f.pitchCents[i]), pitchToleranceCents)
            << "key " << factory::pitchKeys[i] << " sounds " << f.pitchCents[i] << " cents off";
}

std::string ProgramName(const ::testing::TestParamInfo<BankProgram>& info) {
    return "Bank" + std::to_string(info.param.bank) + "Program" + std::to_string(info.param.number);
}

INSTANTIATE_TEST_SUITE_P(GeneralMidi, BankProgramTest, ::testing::ValuesIn(ProgramsOf(1)),
                         ProgramName);

// As a General MIDI player: soft and loud notes at least 24 dB apart, and at
// every octave from key 36 to 84 the fundamental no more than 10 dB under the
// strongest harmonic (else the note is heard an octave or more too high).
class GeneralMidiFiguresTest : public ::testing::TestWithParam<BankProgram> {};

constexpr double leastVelocitySpanDb = 24.0;
constexpr double weakestFundamentalDb = -10.0;

TEST_P(GeneralMidiFiguresTest, SpansTheVelocitiesAndKeepsItsFundamental) {
    const std::unique_ptr<Bank> bank = BuiltBank(1);
    const CompiledProgram p = BuiltProgram(*bank, GetParam());
    const factory::GmFigures f = factory::MeasureGmFigures(p, rate, &SharedTables());
    SCOPED_TRACE(factory::GmFiguresLine(p, f));
    EXPECT_GE(f.velocitySpanDb, leastVelocitySpanDb) << "velocity 20 to 127";
    for (std::size_t i = 0; i < factory::fundamentalKeys.size(); ++i)
        EXPECT_GE(f.fundamentalDb[i], weakestFundamentalDb)
            << "the fundamental of key " << factory::fundamentalKeys[i];
}

// The pitched programs of the General MIDI bank.
std::vector<BankProgram> PitchedGeneralMidiPrograms() {
    const std::unique_ptr<Bank> bank = BuiltBank(1);
    std::vector<BankProgram> pitched;
    for (const BankProgram& p : ProgramsOf(1))
        if (BuiltProgram(*bank, p).notes.pitched) pitched.push_back(p);
    return pitched;
}

INSTANTIATE_TEST_SUITE_P(GeneralMidi, GeneralMidiFiguresTest,
                         ::testing::ValuesIn(PitchedGeneralMidiPrograms()), ProgramName);
INSTANTIATE_TEST_SUITE_P(Showcase, BankProgramTest, ::testing::ValuesIn(ProgramsOf(2)),
                         ProgramName);

// Telephone Ring (program 125) rings as long as its key is held.
TEST(GeneralMidiSounds, TheTelephoneRingsWhileItsKeyIsHeld) {
    const std::unique_ptr<Bank> bank = BuiltBank(1);
    const CompiledProgram p = BuiltProgram(*bank, {1, 125});
    ASSERT_EQ(p.name, "Telephone Ring");
    const factory::NotePlay held{72, 100, 0.5, 1.5};
    const factory::RenderedSound sound = factory::RenderProgram(
        p.record, p.labels, std::span(&held, 1), 2.5, rate, &SharedTables());
    const std::vector<double> blocks = factory::BlockLevelsDb(sound.Mono(), rate);
    const double loudest = *std::max_element(blocks.begin(), blocks.end());
    for (const double at : {0.7, 1.2, 1.9})
        EXPECT_GT(blocks[std::size_t(at / factory::blockSeconds)], loudest - 12.0)
            << "at " << at << " s, the key held from 0.5 s to 2.0 s";
}

// A program with 8D assignments follows the pad: at its morph speed t (the
// distance falls to 20 % in t seconds) less than 5 % of a move is left after
// half a second.
TEST(ShowcaseMorph, EveryEightDProgramFollowsThePadWithinHalfASecond) {
    constexpr int morphSpeedIndex = 298, firstAssignmentByte = 416, assignmentBytes = 256;
    const std::unique_ptr<Bank> bank = BuiltBank(2);
    int programs = 0;
    for (int n : UsedPrograms(2)) {
        const ProgramRecord& r = bank->records[n - 1];
        const auto assignments = std::span(r).subspan(firstAssignmentByte, assignmentBytes);
        if (std::all_of(assignments.begin(), assignments.end(), [](uint8_t b) { return b == 0; }))
            continue;
        ++programs;
        const double seconds = std::pow(10.0, (64.0 - r[morphSpeedIndex]) / 32.0);
        EXPECT_LT(std::pow(0.2, 0.5 / seconds), 0.05)
            << NameText(bank->names[n - 1]) << ": morph speed " << seconds << " s";
    }
    EXPECT_GE(programs, 5) << "the showcase's 8D programs";
}

// The programs of a bank are balanced: none far louder or quieter than the
// bank's median on the same phrase.
class BankBalanceTest : public ::testing::TestWithParam<int> {};

TEST_P(BankBalanceTest, EveryProgramIsWithinSixDecibelsOfTheBanksMedian) {
    const std::unique_ptr<Bank> bank = BuiltBank(GetParam());
    std::vector<std::pair<double, std::string>> loudness;
    for (const BankProgram& entry : ProgramsOf(GetParam())) {
        const CompiledProgram p = BuiltProgram(*bank, entry);
        const factory::RenderedSound sound =
            factory::RenderProgram(p.record, p.labels, factory::TestPhrase(),
                                   factory::PhraseSeconds(p), rate, &SharedTables());
        loudness.push_back(
            {factory::GatedLoudnessDb(factory::BlockLevelsDb(sound.Mono(), rate)), p.name});
    }
    ASSERT_GE(loudness.size(), 32u);
    std::vector<double> sorted;
    for (const auto& l : loudness) sorted.push_back(l.first);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const auto& [db, name] : loudness)
        EXPECT_NEAR(db, median, medianWindowDb)
            << name << " against the median " << median << " dB";
}

std::string BankName(const ::testing::TestParamInfo<int>& bank) {
    return "Bank" + std::to_string(bank.param);
}

INSTANTIATE_TEST_SUITE_P(Banks, BankBalanceTest, ::testing::Values(1, 2), BankName);

}  // namespace
}  // namespace zendari::test
