// The effect bank on real files: the 2,064-byte layout read and written
// field by field, the missing, short and unreadable file, failed writes that
// keep the old file, the preset selectors moving their sliders, and "Save
// preset" storing the current sliders under a name.
#include "EffectBank.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "DataFileFixture.h"
#include "SlotIds.h"
#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

namespace fs = std::filesystem;

// The constants and helpers here state the file layout independently of the code under test, so a
// wrong offset there cannot hide in the expected bytes. A name takes 32 bytes and each value two:
// 32 + 6 * 2 = 44 for a reverb, 32 + 5 * 2 = 42 for a chorus. The tests build or read files with
// them, pass them through the bank's load, write and save calls, and compare bytes, names, values
// and slider positions.
constexpr std::size_t reverbBytes = 44;  // name and six values
constexpr std::size_t chorusBytes = 42;  // name and five values
// All 24 reverbs come first, so the choruses start at 1056; another 24 * 42 = 1008 bytes end the
// file at 2064.
constexpr std::size_t chorusStart = 24 * reverbBytes;

// Presets count from 1, since entry 0 of the lists is "Project" and has no place in the file.
// Reverb 24 starts at 23 * 44 = 1012.
std::size_t ReverbAt(int n) {
    return (n - 1) * reverbBytes;
}
std::size_t ChorusAt(int n) {
    return chorusStart + (n - 1) * chorusBytes;
}

// Writes no terminator: the buffer must already be zero behind the name, and the name must fit its
// field.
void PutName(Bytes& b, std::size_t at, std::string_view name) {
    std::copy(name.begin(), name.end(), b.begin() + at);
}
// Stores each value low byte first, so 300 becomes 2C 01. Values must lie in 0 to 65535 to survive
// the split into two bytes.
void PutValues(Bytes& b, std::size_t at, std::initializer_list<int> values) {
    for (int v : values) {
        b[at++] = static_cast<uint8_t>(v & 0xFF);
        b[at++] = static_cast<uint8_t>(v >> 8);
    }
}

// Three presets written from the layout: reverb 1 and 24, chorus 2; the name
// of reverb 24 holds the Windows-1252 byte for "é".
Bytes SampleFile() {
    Bytes b(2064, 0);
    PutName(b, ReverbAt(1), "Hall");
    PutValues(b, ReverbAt(1) + 32, {1, 2, 3, 4, 5, 0x1234});
    PutName(b, ReverbAt(24), "Caf\xE9");
    // Several of these exceed the slider's top position of 128. The file and the bank keep them
    // whole; they are limited only when the preset is chosen.
    PutValues(b, ReverbAt(24) + 32, {128, 129, 300, 0, 64, 65535});
    PutName(b, ChorusAt(2), "Wide");
    PutValues(b, ChorusAt(2) + 32, {10, 20, 30, 40, 50});
    return b;
}

// Gives each test an empty Bank folder and a fresh bank. The bank is not connected to the sound
// data: tests that move the preset selectors set data->effectBank themselves after loading.
class EffectBankFiles : public SoundDataTest {
protected:
    void SetUp() override {
        SoundDataTest::SetUp();
        // Removes what an interrupted earlier run may have left, since a leftover file would
        // change what the first load finds.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Bank");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File() const { return folder_ / "Bank" / "ZDEffect.zdb"; }
    void Write(const Bytes& bytes) { WriteBytes(File(), bytes); }

    fs::path folder_ = TempPath("effectbank");
    EffectBank bank;
};

TEST_F(EffectBankFiles, WithoutTheFileBothListsAreProjectAndEmptyNamesAndTheFileIsCreated) {
    // The loader returns an error text, so an empty string means success, and a missing file
    // counts as success.
    EXPECT_EQ(LoadEffectBank(bank, folder_), "");
    for (EffectKind kind : {EffectKind::reverb, EffectKind::chorus}) {
        const std::vector<std::string> names = PresetNames(bank, kind);
        ASSERT_EQ(names.size(), 25u);
        EXPECT_EQ(names[0], "Project");
        for (int n = 1; n <= 24; ++n) {
            EXPECT_EQ(names[n], "") << n;
            for (uint16_t v : PresetValues(bank, kind, n)) EXPECT_EQ(v, 0) << n;
        }
    }
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(LoadBytes(File().string()), Bytes(2064, 0));
    // The next start-up reads the created file as empty.
    EXPECT_EQ(LoadEffectBank(bank, folder_), "");
    EXPECT_EQ(PresetNames(bank, EffectKind::chorus)[24], "");
}

TEST_F(EffectBankFiles, ADataFolderWithoutItsBankFolderGetsOneAMissingDataFolderNot) {
    fs::remove_all(folder_ / "Bank");
    EXPECT_EQ(LoadEffectBank(bank, folder_), "");
    EXPECT_EQ(LoadBytes(File().string()), Bytes(2064, 0));
    // Only the last level is created: Bank inside an existing data folder, but not the data folder
    // itself.
    EXPECT_FALSE(WriteEffectBank(bank, folder_ / "missing").Ok());
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(EffectBankFiles, LoadThenSaveGivesTheFileBackByteForByte) {
    const Bytes file = SampleFile();
    Write(file);
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    EXPECT_EQ(PresetName(bank, EffectKind::reverb, 1), "Hall");
    EXPECT_EQ(PresetName(bank, EffectKind::reverb, 24), "Caf\u00e9");
    EXPECT_EQ(PresetName(bank, EffectKind::chorus, 2), "Wide");
    EXPECT_EQ(PresetName(bank, EffectKind::chorus, 1), "");
    const std::vector<uint16_t> reverb1(PresetValues(bank, EffectKind::reverb, 1).begin(),
                                        PresetValues(bank, EffectKind::reverb, 1).end());
    EXPECT_EQ(reverb1, (std::vector<uint16_t>{1, 2, 3, 4, 5, 0x1234}));
    const auto chorus2 = PresetValues(bank, EffectKind::chorus, 2);
    EXPECT_EQ(std::vector<uint16_t>(chorus2.begin(), chorus2.end()),
              (std::vector<uint16_t>{10, 20, 30, 40, 50}));
    // Slots outside 1 to 24 give an empty range. Slot 0 is "Project", whose values come from the
    // project and not from the bank.
    EXPECT_TRUE(PresetValues(bank, EffectKind::reverb, 0).empty());
    EXPECT_TRUE(PresetValues(bank, EffectKind::reverb, 25).empty());

    ASSERT_TRUE(WriteEffectBank(bank, folder_).Ok());
    EXPECT_EQ(LoadBytes(File().string()), file);
    // The second round starts from the file the bank wrote itself, so writing must also be stable
    // on its own output.
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    ASSERT_TRUE(WriteEffectBank(bank, folder_).Ok());
    EXPECT_EQ(LoadBytes(File().string()), file);
}

TEST_F(EffectBankFiles, AShortFileFillsWhatItCovers) {
    // Reverb 1 whole, reverb 2's name, two whole values and half of the third.
    Bytes file = SampleFile();
    PutName(file, ReverbAt(2), "Room");
    // Both bytes of the third value are 9, so taking the single byte that remains as a value would
    // show up as nonzero.
    PutValues(file, ReverbAt(2) + 32, {7, 8, 0x0909});
    // The cut falls at 44 + 32 + 5 = 81 bytes: two whole values and one byte of the third. The
    // half value has to read as 0, like everything after it.
    file.resize(ReverbAt(2) + 32 + 5);
    Write(file);
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    EXPECT_EQ(PresetName(bank, EffectKind::reverb, 1), "Hall");
    EXPECT_EQ(PresetName(bank, EffectKind::reverb, 2), "Room");
    const auto room = PresetValues(bank, EffectKind::reverb, 2);
    EXPECT_EQ(std::vector<uint16_t>(room.begin(), room.end()),
              (std::vector<uint16_t>{7, 8, 0, 0, 0, 0}));
    EXPECT_EQ(PresetName(bank, EffectKind::reverb, 24), "");
    EXPECT_EQ(PresetName(bank, EffectKind::chorus, 2), "");
    EXPECT_EQ(LoadBytes(File().string()), file) << "reading changed the file";
}

TEST_F(EffectBankFiles, AFileThatCannotBeReadIsReportedAndNeverReplaced) {
    // A directory that is not empty stands where the file belongs, so it can be neither read as a
    // file nor replaced by a rename.
    fs::create_directories(File() / "inside");
    EXPECT_NE(LoadEffectBank(bank, folder_).find("ZDEffect.zdb"), std::string::npos);
    EXPECT_EQ(PresetName(bank, EffectKind::reverb, 1), "");
    EXPECT_FALSE(WriteEffectBank(bank, folder_).Ok());
    EXPECT_FALSE(SavePreset(bank, *data, EffectKind::reverb, 1, "Mine", folder_).Ok());
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
}

TEST_F(EffectBankFiles, AWriteThatCannotBeDoneIsReportedAndKeepsTheOldFile) {
    EXPECT_FALSE(WriteEffectBank(bank, folder_ / "missing").Ok());
    EXPECT_FALSE(fs::exists(folder_ / "missing"));

    const Bytes file = SampleFile();
    Write(file);
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    // The disk is "full" after 1,000 bytes, in a child process so the limit
    // stays there.
    const int outcome = ExitCodeUnderFileSizeLimit(1000, [&] {
        // This runs in the forked child, whose changes to the bank never reach the parent. Whether
        // the old preset was kept must therefore be checked here and passed out through the exit
        // code.
        const SaveResult result = SavePreset(bank, *data, EffectKind::reverb, 1, "New", folder_);
        const bool kept = PresetName(bank, EffectKind::reverb, 1) == "Hall" &&
                          PresetValues(bank, EffectKind::reverb, 1)[5] == 0x1234;
        return result.Ok() ? 1 : kept ? 3 : 4;
    });
    EXPECT_EQ(outcome, 3) << "1: the failed write was reported as done, 4: the preset was "
                             "changed although the file was not";
    // The file itself is shared with the child, so the parent can check that the failed write
    // neither shortened nor altered it.
    EXPECT_EQ(LoadBytes(File().string()), file);
}

TEST_F(EffectBankFiles, ChoosingAPresetMovesItsSlidersAndEachApplies) {
    Write(SampleFile());
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    // The preset selector finds its names and values through this pointer, so it is set before the
    // first move.
    data->effectBank = &bank;

    // Reverb 24: 128, 129, 300, 0, 64, 65535; values above 128 go to 128.
    EXPECT_EQ(Move(spaceGlobal, globalReverbPreset, 24), "Caf\u00e9");
    EXPECT_EQ(E().globals.I(globalReverbPreset), 24);
    // The stored 129, 300 and 65535 all end at 128, while 128, 0 and 64 pass unchanged.
    const int expected[] = {128, 128, 128, 0, 64, 128};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Position(spaceGlobal, globalReverbPredelay + k), expected[k]) << k;
    EXPECT_EQ(E().globals.I(globalReverbPredelay), 1);         // trunc(4410 * 0 + 1)
    EXPECT_NEAR(E().globals.F(globalReverbTime), 0.05, 1e-7);  // 0.05 * 2^0
    EXPECT_EQ(Shown(spaceGlobal, globalReverbTime), " 0.05 s");
    EXPECT_NEAR(E().globals.F(globalReverbStructure), 1.0, 1e-6);
    // Position 128 gives 1 - 128 / 128 = 0, and the expected value is a tiny floor in place of
    // zero. The tolerance is wider than that floor, so an exact 0 would pass too.
    EXPECT_NEAR(E().globals.F(globalReverbDamping), 1e-12, 1e-9);

    // A chorus choice moves the chorus sliders only.
    EXPECT_EQ(Move(spaceGlobal, globalChorusPreset, 2), "Wide");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Position(spaceGlobal, globalChorusSpeed + k), 10 * (k + 1)) << k;
    // Sliders count from the top, so the fifth value, 50, stands for 128 - 50 = 78 steps.
    EXPECT_NEAR(E().globals.F(globalChorusFeedback), 0.99 * 78.0 / 128.0, 1e-6);
    // Still the limited 129 from reverb 24, so the chorus choice left the reverb sliders alone.
    EXPECT_EQ(Position(spaceGlobal, globalReverbTime), 128);
}

TEST_F(EffectBankFiles, ChoosingProjectRestoresTheStoredGlobalBytes) {
    Write(SampleFile());
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    data->effectBank = &bank;
    const int stored[] = {96, 0, 96, 16, 64, 32};
    // Writing the bytes directly moves no slider; they take effect only when "Project" is chosen.
    for (int k = 0; k < 6; ++k) data->globalSettings[globalReverbPredelay + k] = stored[k];
    // Reverb 1 first moves the sliders away from the stored bytes, otherwise the return to
    // "Project" could pass without doing anything.
    Move(spaceGlobal, globalReverbPreset, 1);
    EXPECT_EQ(Position(spaceGlobal, globalReverbPredelay), 1);
    EXPECT_EQ(Move(spaceGlobal, globalReverbPreset, 0), "Project");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Position(spaceGlobal, globalReverbPredelay + k), stored[k]) << k;
    EXPECT_EQ(E().globals.F(globalReverbTime), 999999.0f);  // position 0: endless
    // The stored 32 gives 1 - 32 / 128 = 0.75.
    EXPECT_NEAR(E().globals.F(globalReverbDamping), 0.75, 1e-7);
}

TEST_F(EffectBankFiles, SavePresetStoresTheCurrentSlidersAndANameInTheFile) {
    ASSERT_EQ(LoadEffectBank(bank, folder_), "");
    data->effectBank = &bank;
    const int positions[] = {5, 15, 25, 35, 45};
    // Five different positions, so a swapped or shifted value in the file would be noticed.
    for (int k = 0; k < 5; ++k) Move(spaceGlobal, globalChorusSpeed + k, positions[k]);
    ASSERT_TRUE(SavePreset(bank, *data, EffectKind::chorus, 7, "Gro\u00dfe Welle", folder_).Ok());

    const Bytes file = LoadBytes(File().string());
    ASSERT_EQ(file.size(), 2064u);
    const std::string name(reinterpret_cast<const char*>(&file[ChorusAt(7)]), 32);
    // The literal is split after \xDF because the following e would otherwise be read as another
    // hex digit. The name has 11 characters at one byte each, which leaves 32 - 11 = 21 zero
    // bytes.
    EXPECT_EQ(name, std::string("Gro\xDF"
                                "e Welle") +
                        std::string(21, '\0'));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(U16(file, ChorusAt(7) + 32 + 2 * k), positions[k]) << k;

    // A long name keeps 31 characters; slot 0 ("Project") and 25 are no presets.
    const std::string longName(40, 'x');
    ASSERT_TRUE(SavePreset(bank, *data, EffectKind::reverb, 24, longName, folder_).Ok());
    EffectBank again;
    ASSERT_EQ(LoadEffectBank(again, folder_), "");
    // Of the 32 bytes, 31 hold characters and the last stays zero.
    EXPECT_EQ(PresetName(again, EffectKind::reverb, 24), std::string(31, 'x'));
    EXPECT_EQ(PresetName(again, EffectKind::chorus, 7), "Gro\u00dfe Welle");
    for (int slot : {0, 25})
        EXPECT_FALSE(SavePreset(bank, *data, EffectKind::reverb, slot, "No", folder_).Ok());
    // The second bank was loaded before the two refused saves, so equality with its image also
    // shows that they left the file alone.
    EXPECT_EQ(LoadBytes(File().string()), EffectBankImage(again));
}

}  // namespace
}  // namespace zendari::test
