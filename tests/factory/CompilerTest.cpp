// The factory compiler: a small source gives the bytes the catalogue's
// definitions call for (a base chain, the nearest shown value, a modulation
// slot, an 8D entry and its label), each kind of mistake is reported with its
// file and line, and a source with a mistake writes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "CommandSupport.h"
#include "FactoryFixture.h"
#include "FileSupport.h"

namespace zendari::test {
namespace {

namespace fs = std::filesystem;
using factory::CompiledProgram;
using factory::CompileFactory;
using factory::Diagnostics;
using factory::FactoryContent;

class FactoryCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = TempPath(std::string("factory-") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "out");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }
    Diagnostics Compile(const std::vector<std::string>& files) {
        Diagnostics d;
        CompileFactory(files, content, d, folder / "out");
        return d;
    }

    fs::path folder;
    FactoryContent content;
};

constexpr const char* fixture =
    "# a base and a program of bank 3 that starts from it\n"
    "program \"Base\"\n"
    "  OSC1 waveform = Square\n"
    "  Filter 1 Cutoff = 1000\n"
    "bank 3 \"Fixture\"\n"
    "program 5 \"Child\"\n"
    "  from \"Base\"\n"
    "  OSC1 waveform = Triangle\n"
    "  Filter 1 Resonance = +0.250\n"
    "  slot 2: LFO 1 -> Filter 1 cutoff = +0:02:00\n"
    "  Morph 1-X = Bright\n"
    "  8D 1-X: Filter 1 Cutoff = 1000 .. 20480\n";

TEST_F(FactoryCompilerTest, AProgramHoldsTheBytesOfItsBaseItsOwnLinesAndItsMorph) {
    const Diagnostics d = Compile({Write("fixture.zds", fixture)});
    ASSERT_TRUE(d.Ok()) << d.errors.front();
    const CompiledProgram* child = content.FindProgram("Child");
    ASSERT_NE(child, nullptr);
    const ProgramRecord& r = child->record;
    // The cutoff shows 20 * 2^(10 v / 128) Hz: v = 72 shows 987 Hz, v = 73
    // 1041 Hz, so 1000 Hz is v = 72, position 56, taken from the base.
    EXPECT_EQ(r[16], 56);
    // Its own waveform wins over the base's ("Triangle" is entry 3).
    EXPECT_EQ(r[155], 3);
    // Resonance +0.250 is x = 0.25, v = 32, position 96.
    EXPECT_EQ(r[17], 96);
    // Slot 2: source "LFO 1" (9), destination "Filter 1 cutoff" (13); the
    // Sweep curve shows 8 a octaves, a = y |y|, y = (64 - p) / 64: p = 55
    // shows 1.90 semitones, p = 54 2.34, so two semitones is p = 55.
    EXPECT_EQ(r[66], 9);
    EXPECT_EQ(r[86], 13);
    EXPECT_EQ(r[37], 55);
    // 8D entry 0 of axis 1-X: sound space (0 XOR 15), index 16, upper value
    // 128 (20480 Hz), lower 72 (1000 Hz), most significant byte first.
    EXPECT_EQ(r[416], 0xF0);
    EXPECT_EQ(r[417], 0x10);
    EXPECT_EQ(r[418], 128);
    EXPECT_EQ(r[419], 72);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(child->labels.data())), "Bright");
    // The base is no member of the bank; the child is entry 5 of bank 3.
    const Bytes bank = LoadBytes((folder / "out" / "Bank" / "ZDBank003.zdb").string());
    ASSERT_EQ(bank.size(), bankFileBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bank.data())), "Fixture");
    const std::size_t entry = bankHeaderBytes + 4 * bankEntryBytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bank[entry])), "Child");
    EXPECT_TRUE(std::equal(r.begin(), r.end(), bank.begin() + long(entry + nameBytes)));
}

struct Mistake {
    const char* name;
    const char* lines;  // after "bank 1 "B"" and "program 1 "P"" (lines 1 and 2)
    int line;
    const char* message;
};

class FactoryMistakes : public FactoryCompilerTest,
                        public ::testing::WithParamInterface<Mistake> {};

TEST_P(FactoryMistakes, AreReportedWithTheirFileAndLine) {
    const Mistake& m = GetParam();
    const std::string file =
        Write("bad.zds", std::string("bank 1 \"B\"\nprogram 1 \"P\"\n") + m.lines);
    const Diagnostics d = Compile({file});
    ASSERT_FALSE(d.Ok());
    const std::string expected = file + ":" + std::to_string(m.line) + ": " + m.message;
    EXPECT_EQ(d.errors.front().substr(0, expected.size()), expected) << d.errors.front();
    EXPECT_TRUE(fs::is_empty(folder / "out")) << "a source with a mistake wrote files";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FactoryMistakes,
    ::testing::Values(
        Mistake{"UnknownName", "  Filter 9 Cutoff = 100\n", 3,
                "unknown parameter \"Filter 9 Cutoff\""},
        Mistake{"AboveTheRange", "  Filter 1 Cutoff = 30000\n", 3,
                "Filter 1 Cutoff: \"30000\" is out of range"},
        Mistake{"BelowTheRange", "  Filter 1 Cutoff = 19\n", 3,
                "Filter 1 Cutoff: \"19\" is out of range"},
        Mistake{"MissingUnit", "  AMP Volume = -6\n", 3,
                "AMP Volume: \"-6\" is not in the unit it shows"},
        Mistake{"UnknownEntry", "  OSC1 waveform = Sawtoothh\n", 3,
                "OSC1 waveform: \"Sawtoothh\" is not one of its entries"},
        Mistake{"SwitchWord", "  OSC1 WM on/off = yes\n", 3,
                "OSC1 WM on/off: a switch is \"on\" or \"off\""},
        Mistake{"UnknownBase", "  from \"Nowhere\"\n", 3,
                "no program named \"Nowhere\" to start from"},
        Mistake{"BaseCycle", "  from \"Q\"\nprogram \"Q\"\n  from \"P\"\n", 5,
                "\"P\" starts from itself through its bases"},
        Mistake{"SecondName", "program 1 \"P\"\n", 3, "a second program named \"P\""},
        Mistake{"BankRenamed", "bank 2 \"C\"\nbank 1 \"Other\"\n", 4,
                "bank 1 is named \"B\" elsewhere"},
        Mistake{"SlotNumber", "  slot 21: EG 1 -> Pitch = +0:01:00\n", 3, "a slot is written"},
        Mistake{"MorphOnASelector", "  8D 1-X: Filter 1 Type = 24dB Lowpass .. 12dB Lowpass\n", 3,
                "\"Filter 1 Type\" is not a slider that 8D can move"},
        Mistake{"NinthOnAnAxis",
                "  8D 1-X: OSC1 WM = 10.00 .. 90.00\n  8D 1-X: OSC2 WM = 10.00 .. 90.00\n"
                "  8D 1-X: Mix Level 1 = 0.10 .. 0.90\n  8D 1-X: Mix Level 2 = 0.10 .. 0.90\n"
                "  8D 1-X: Mix Level 3 = 0.10 .. 0.90\n  8D 1-X: Mix Level 4 = 0.10 .. 0.90\n"
                "  8D 1-X: Mix Level 5 = 0.10 .. 0.90\n  8D 1-X: Filter 1 Cutoff = 100 .. 900\n"
                "  8D 1-X: Filter 2 Cutoff = 100 .. 900\n",
                11, "axis 1-X already has 8 parameters"},
        Mistake{"LongLabel", "  Morph 1-X = A label far too long\n", 3,
                "an axis label is at most 15"},
        Mistake{"BadTail", "  tail forever\n", 3, "a tail is \"tail SECONDS\""},
        Mistake{"NoValue", "Filter 1 Cutoff\n", 3, "\"Filter 1 Cutoff\" needs a value"}));

TEST_F(FactoryCompilerTest, AProjectNamesItsProgramsAndSettingsByTheirCatalogueNames) {
    const std::string sources = Write("p.zds",
                                      "program \"Sound\"\n"
                                      "  Amplifier input source = Osc 1\n"
                                      "project \"song\"\n"
                                      "part 2\n"
                                      "  program = Sound\n"
                                      "  MIDI channel = 16\n"
                                      "  Part Level 2 = -6 dB\n"
                                      "  Panning 2 = 100\n"
                                      "pattern 1B3 part 2\n"
                                      "  note length = 12\n"
                                      "  step 18 = E3, 1/8 ., gate 75, A 40, chord 'minor, mute\n"
                                      "song\n"
                                      "  entry = 1B3 x2 mute 4\n");
    const Diagnostics d = Compile({sources});
    ASSERT_TRUE(d.Ok()) << d.errors.front();
    const Bytes project = LoadBytes((folder / "out" / "Project" / "song.zdp").string());
    ASSERT_EQ(project.size(), 1968017u);
    // Part 2 (index 1) is on the project bank, entry 1, named after its program.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&project[1024 + 1312])), "Sound");
    EXPECT_EQ(project[1024 + 1312 + 32 + 255], 1);  // its record: amplifier input "Osc 1"
    const std::size_t mixer = 168984 + 32;
    EXPECT_EQ(project[mixer + 4], 15);         // channel 16
    EXPECT_EQ(project[mixer + 3], 128 - 100);  // pan value 100
    // Part 2's sequencer data: pattern code 256*0 + 32*1 + 4*2 = 40; step 18
    // is step 1 of its second row (row 41), 9 bytes a step after 2 lengths.
    const std::size_t part2 = 169496 + 149510 + 6;
    EXPECT_EQ(project[part2 + 40 * 146], 12);  // note length of the pattern's first row
    const std::size_t step = part2 + 41 * 146 + 2 + 9 * 1;
    EXPECT_EQ(project[step + 0], 52);  // E3
    EXPECT_EQ(project[step + 1], 5);   // chord code of "'minor": minor, first inversion
    EXPECT_EQ(project[step + 2], 40);  // control A
    EXPECT_EQ(project[step + 4], 8);   // "1/8 ." is note time 8
    EXPECT_EQ(project[step + 5], 75);  // gate
    EXPECT_EQ(project[step + 7], 1);   // mute
    // The song: one entry of pattern 40, part 4 muted (bit 3 clear), twice.
    const std::size_t song = 1963664;
    EXPECT_EQ(project[song + 3], 40);
    EXPECT_EQ(project[song + 7], 0xF7);
    EXPECT_EQ(project[song + 8], 2);
    EXPECT_EQ(project[song + 256 * 9], 1);
}

TEST_F(FactoryCompilerTest, TheToolExitsWithStatusOneAndTheFileAndLineOfEachMistake) {
    Write("a.zds", "bank 1 \"B\"\nprogram 1 \"P\"\n  Filter 1 Cutoff = 25000\n");
    Write("b.zds", "program \"Q\"\n  No such thing = 1\n");
    const CommandResult r = RunCommand(std::string(ZENDARI_FACTORY_BINARY) + " --out " +
                                       (folder / "out").string() + " " + folder.string() + " 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find((folder / "a.zds").string() + ":3: Filter 1 Cutoff"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find((folder / "b.zds").string() + ":2: unknown parameter"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::is_empty(folder / "out"));
}

}  // namespace
}  // namespace zendari::test
