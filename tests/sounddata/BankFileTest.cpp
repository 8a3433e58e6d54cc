// Bank files on disk: creation of a missing bank, reading every format
// version with its conversions, saving a program into a bank, and files that
// are short, damaged or cannot be written.
#include <gtest/gtest.h>

#include "ApplyOperations.h"
#include "ProgramNames.h"
#include "StoreFixture.h"

namespace zendari::test {
namespace {

// Each test gets its own rig, built on the test folder after the base class has run its SetUp.
class BankFileTest : public StoreFolderTest {
protected:
    void SetUp() override {
        StoreFolderTest::SetUp();
        rig = std::make_unique<StoreRig>(folder);
    }
    ProgramStore& Store() { return *rig->store; }
    fs::path BankPath(int bank) { return BankFilePath(folder, bank); }

    std::unique_ptr<StoreRig> rig;
};

TEST_F(BankFileTest, AMissingBankIsCreatedWithNewProgramsAndListed) {
    const StoreResult selected = SelectBank(Store(), 7);
    EXPECT_TRUE(selected.changed);
    EXPECT_TRUE(selected.Ok()) << selected.error;
    const Bytes file = LoadBytes(BankPath(7));
    // A 1024-byte header and 128 entries of 1312 bytes: 1024 + 167936 = 168960.
    ASSERT_EQ(file.size(), 168960u);
    EXPECT_EQ(NameText({file.data(), 32}), "new bank");
    // Byte 32, right after the bank's name, holds the format version.
    EXPECT_EQ(file[32], 4);
    const Bank& copy = Store().bankCopy[0];
    for (int i = 0; i < programsPerBank; ++i) {
        // An entry starts with its 32-byte name and the program record follows, so the record of
        // entry i begins at 1024 + i * 1312 + 32.
        const std::size_t entry = 1024 + std::size_t(i) * 1312;
        ASSERT_EQ(NameText({file.data() + entry, 32}), "new program") << "entry " << i;
        ASSERT_TRUE(
            std::equal(copy.records[i].begin(), copy.records[i].end(), file.begin() + entry + 32))
            << "entry " << i;
    }
    EXPECT_EQ(copy.records[0], DefaultProgram());
    EXPECT_EQ(copy.labels[127], DefaultLabels());
    EXPECT_EQ(Store().bankNumber[0], 7);
    // Selecting a bank selects no program in it; -1 stands for none.
    EXPECT_EQ(Store().programNumber[0], -1);

    const std::vector<std::string> banks = BankNameList(Store());
    // The project bank at index 0 and the 128 bank files, so the list index is the bank number.
    ASSERT_EQ(banks.size(), 129u);
    EXPECT_EQ(banks[0], "Project bank");
    EXPECT_EQ(banks[7], "007 new bank");
    EXPECT_EQ(banks[8], "008 (empty bank)");
    EXPECT_EQ(banks[128], "128 (empty bank)");
    EXPECT_EQ(ProgramNameList(Store(), 7)[127], "128 new program");
    EXPECT_EQ(ProgramNameList(Store(), 9)[4], "005 ") << "a bank without a file";
    const std::vector<std::string> project = ProgramNameList(Store(), 0);
    ASSERT_EQ(project.size(), 12u);
    EXPECT_EQ(project[11], "012 new program");
    // The dialog name drops the number in front; the project bank has none and stays whole.
    EXPECT_EQ(DialogNameOf(banks[7]), "new bank");
    EXPECT_EQ(DialogNameOf(banks[0]), "Project bank");
}

// Entry 4 of each file aims three modulation slots: amount 96 and 32 at code
// 13 (Filter 1 cutoff, frequency class), amount 96 at code 22 (Amp volume).
TEST_F(BankFileTest, OlderVersionsAreConvertedOnReading) {
    TestEntry entry{"Strings"};
    // Amounts are centred on 64, so 96 and 32 are +32 and -32. The third slot has the same amount
    // as the first but another kind of destination, which shows that the conversion looks at the
    // destination.
    entry.record[36] = 96, entry.record[85] = 13;
    entry.record[37] = 32, entry.record[86] = 13;
    entry.record[38] = 96, entry.record[87] = 22;
    entry.record[200] = 77;
    entry.labels[0] = 'Q';
    entry.reserved[0] = 9;
    struct Case {
        int version;
        std::size_t fileBytes;
        int amounts[3];
        bool ownLabels;
    };
    // Versions 1 and 2 get their frequency amounts converted: +32 becomes +45 (109) and -32
    // becomes -46 (18). From version 3 on they are taken as stored. Labels and reserved bytes come
    // from the file in version 4 alone; older versions get default labels and zeros.
    const Case cases[] = {
        {1, 1024 + 128 * 544, {109, 18, 96}, false},
        {2, 1024 + 128 * 928, {109, 18, 96}, false},
        {3, 1024 + 128 * 928, {96, 32, 96}, false},
        {4, 168960, {96, 32, 96}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Join("version ", std::to_string(c.version)));
        // A bank of its own for each version, since selecting the bank already selected does
        // nothing.
        const int bank = 10 + c.version;
        // The four empty entries in front put the test entry at index 4.
        const Bytes image = BankFileOfVersion(c.version, "Old", {{}, {}, {}, {}, entry});
        ASSERT_EQ(image.size(), c.fileBytes);
        WriteBytes(BankPath(bank), image);
        const StoreResult selected = SelectBank(Store(), bank);
        ASSERT_TRUE(selected.changed);
        EXPECT_TRUE(selected.Ok()) << selected.error;
        const Bank& copy = Store().bankCopy[0];
        EXPECT_EQ(NameText(copy.names[4]), "Strings");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(copy.records[4][36 + k], c.amounts[k]) << k;
        EXPECT_EQ(copy.records[4][200], 77);
        if (c.ownLabels)
            EXPECT_EQ(copy.labels[4][0], 'Q');
        else
            EXPECT_EQ(copy.labels[4], DefaultLabels());
        EXPECT_EQ(copy.reserved[4][0], c.ownLabels ? 9 : 0);
        EXPECT_EQ(ProgramNameList(Store(), bank)[4], "005 Strings");
    }
}

TEST_F(BankFileTest, Version0RecordsMoveToTheCurrentLayout) {
    TestEntry entry{"First"};
    Bytes& old = entry.record;
    // The marker values all differ, so a byte that lands in the wrong place can be told from the
    // right one.
    old[5] = 21;  // 1..14 stay
    old[15] = 5;  // into 60, then overwritten by old 42
    old[42] = 7;
    old[22] = 96;   // amount 1 -> 36
    old[69] = 13;   // destination 1 -> 85: a frequency destination
    old[128] = 3;   // -> 156
    old[235] = 99;  // not carried
    old[241] = 8;   // -> 277
    WriteBytes(BankPath(20), BankFileOfVersion(0, "Zero", {entry}));
    ASSERT_TRUE(SelectBank(Store(), 20).Ok());
    const ProgramRecord& r = Store().bankCopy[0].records[0];
    EXPECT_EQ(r[5], 21);
    EXPECT_EQ(r[60], 7);
    EXPECT_EQ(r[85], 13);
    // The amount is converted because its destination is 13, and that byte reaches 85 only through
    // the layout conversion. In the other order the amount would stay 96.
    EXPECT_EQ(r[36], 109) << "the amount conversion runs after the layout conversion";
    EXPECT_EQ(r[156], 3);
    EXPECT_EQ(r[277], 8);
    // 99 was put into the old record at 235 alone, so finding none shows that the byte was dropped
    // and not moved elsewhere.
    EXPECT_EQ(std::count(r.begin(), r.end(), 99), 0);
    // Old byte 15 moves to 60 and must not also remain at its old place.
    EXPECT_EQ(r[15], 0);
}

// A damaged file may fill a name or label field to its end; the copy, and
// every file written from it, keeps at most 31 (15) characters and the zero.
TEST_F(BankFileTest, FullNameAndLabelFieldsKeepTheirTerminatingZero) {
    // 32 characters fill the whole name field and leave no room for the zero; the labels are
    // filled in the same way.
    TestEntry entry{std::string(32, 'N')};
    std::fill(entry.labels.begin(), entry.labels.end(), 'L');
    WriteBytes(BankPath(12), BankFileOfVersion(4, "Full", {{}, {}, {}, entry}));
    ASSERT_TRUE(SelectBank(Store(), 12).Ok());
    const Bank& copy = Store().bankCopy[0];
    EXPECT_EQ(NameText(copy.names[3]), std::string(31, 'N'));
    EXPECT_EQ(copy.names[3][31], 0);
    // Labels are 16 bytes each, so byte 14 is the last character and byte 15 the zero.
    for (int k = 0; k < axisLabelCount; ++k) {
        EXPECT_EQ(copy.labels[3][16 * k], 'L') << k;
        EXPECT_EQ(copy.labels[3][16 * k + 14], 'L') << k;
        EXPECT_EQ(copy.labels[3][16 * k + 15], 0) << k;
    }
    // Saving program 0 rewrites the whole bank from the copy, which brings the shortened entry 3
    // to disk as well.
    ASSERT_TRUE(SaveProgramAs(Store(), 12, 0, "Full", "First").Ok());
    const Bytes file = LoadBytes(BankPath(12));
    const std::size_t entry3 = 1024 + 3 * 1312;
    EXPECT_EQ(file[entry3 + 30], 'N');
    EXPECT_EQ(file[entry3 + 31], 0);
    // The labels start 896 bytes after the name, so this is the last byte of the first label.
    EXPECT_EQ(file[entry3 + 32 + 896 + 15], 0);
}

TEST_F(BankFileTest, SaveProgramAsRewritesTheBankAndReadsBackByteForByte) {
    // A changed control makes the saved record differ from the default one. Index 16 is then
    // looked up in the file at 32 + 16 within the entry.
    SetControlPosition(*rig->data, spaceSound, 16, 100);
    const std::string longName = "A program name of forty characters, long";
    ASSERT_EQ(longName.size(), 40u);
    const StoreResult saved = SaveProgramAs(Store(), 3, 5, "My bank", longName);
    ASSERT_TRUE(saved.Ok()) << saved.error;
    EXPECT_EQ(Store().bankNumber[0], 3);
    EXPECT_EQ(Store().programNumber[0], 5);
    // The name field has 32 bytes including the zero, so 31 of the 40 characters are kept.
    EXPECT_EQ(ProgramNameOf(Store(), 0), longName.substr(0, 31));

    const Bytes file = LoadBytes(BankPath(3));
    ASSERT_EQ(file.size(), 168960u);
    EXPECT_EQ(NameText({file.data(), 32}), "My bank");
    const std::size_t entry5 = 1024 + 5 * 1312;
    EXPECT_EQ(NameText({file.data() + entry5, 32}), longName.substr(0, 31));
    EXPECT_EQ(file[entry5 + 32 + 16], 100) << "the editor was stored before saving";
    EXPECT_EQ(NameText({file.data() + entry5 + 1312, 32}), "new program");

    // Another part reads the file; written again, it is the same file.
    ASSERT_TRUE(SelectBankForPart(Store(), 4, 3).Ok());
    // Part 4 had to load the bank from disk, so equal images show that reading and writing lose
    // nothing in any entry, the header included.
    EXPECT_EQ(BankImage(Store().bankCopy[4]), file);
}

TEST_F(BankFileTest, SavingIntoTheProjectBankWritesNoFile) {
    ASSERT_TRUE(SaveProgramAs(Store(), 0, 5, "ignored", "Lead").Ok());
    EXPECT_EQ(NameText(Store().projectBank.names[5]), "Lead");
    EXPECT_EQ(Store().projectBank.records[5], rig->data->currentProgram[0]);
    EXPECT_EQ(ProgramNameList(Store(), 0)[5], "006 Lead");
    // Bank 0 is kept in memory, so not even the folder for bank files is created.
    EXPECT_FALSE(fs::exists(folder / "Bank"));
}

TEST_F(BankFileTest, ASelectedProgramIsNotSelectedAgain) {
    ASSERT_TRUE(SelectBank(Store(), 0).changed);
    EXPECT_FALSE(SelectBank(Store(), 0).changed);
    EXPECT_TRUE(SelectProgram(Store(), 2));
    EXPECT_FALSE(SelectProgram(Store(), 2));
    // The last argument asks for the program again although it is already selected; without it the
    // same call does nothing.
    EXPECT_TRUE(SelectProgramForPart(Store(), 0, 2, true));
    // 128 is one past the last program and -1 is the mark for none. Both are refused and leave the
    // selection at 2.
    EXPECT_FALSE(SelectProgram(Store(), 128));
    EXPECT_FALSE(SelectProgram(Store(), -1));
    EXPECT_EQ(Store().programNumber[0], 2);
}

TEST_F(BankFileTest, AShortBankIsReadAsFarAsItGoesAndKeptOnDisk) {
    std::vector<TestEntry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({Join("P", std::to_string(i))});
    Bytes image = BankFileOfVersion(4, "Cut", entries);
    // Entry 10 keeps its 32-byte name and 68 bytes of its record, so its name can still be read
    // while its record is incomplete.
    image.resize(1024 + 10 * 1312 + 100);  // entry 10 ends inside its record
    WriteBytes(BankPath(5), image);
    ASSERT_TRUE(SelectBank(Store(), 0).changed);  // the copy holds "new program"s

    // A result can report a change and an error together: the bank is selected with what could be
    // read, and the error says that the file ended early.
    const StoreResult selected = SelectBank(Store(), 5);
    EXPECT_TRUE(selected.changed);
    EXPECT_NE(selected.error.find("ZDBank005.zdb"), std::string::npos) << selected.error;
    EXPECT_NE(selected.error.find("ends after"), std::string::npos) << selected.error;
    const Bank& copy = Store().bankCopy[0];
    EXPECT_EQ(NameText(copy.names[9]), "P9");
    EXPECT_EQ(NameText(copy.names[10]), "P10");
    EXPECT_EQ(NameText(copy.names[11]), "new program") << "beyond the end: as it was";
    EXPECT_EQ(copy.records[11], DefaultProgram());
    EXPECT_EQ(LoadBytes(BankPath(5)), image) << "the file is not repaired or replaced";
}

TEST_F(BankFileTest, ABankFileThatCannotBeReadIsReportedAndLeftAlone) {
    struct Case {
        const char* what;
        Bytes image;  // empty: a folder stands where the file should be
    };
    Bytes future = BankFileOfVersion(4, "Future", {{"Keep me"}});
    // The image is a valid version 4 file except for its version byte, so the version alone is the
    // reason for refusing it.
    future[32] = 9;
    const Case cases[] = {
        {"an unknown version", future}, {"a 20-byte file", Bytes(20, 1)}, {"a folder", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = BankPath(6);
        // The cases share one path, and the previous file or folder must be gone before the next
        // is put there.
        fs::remove_all(path);
        // The folder is not empty, so its content shows afterwards whether it was left alone.
        if (c.image.empty())
            fs::create_directories(path / "inside");
        else
            WriteBytes(path, c.image);
        // After the first case bank 0 is still selected, and selecting it again would report no
        // change. Clearing the number forces a real selection.
        Store().bankNumber[0] = noBank;
        ASSERT_TRUE(SelectBank(Store(), 0).changed);
        // With program 3 selected, the -1 expected below is an effect of the failed selection and
        // not the state from before.
        ASSERT_TRUE(SelectProgram(Store(), 3));
        const ProgramRecord playing = rig->data->currentProgram[0];

        const StoreResult selected = SelectBank(Store(), 6);
        EXPECT_FALSE(selected.changed);
        EXPECT_NE(selected.error.find("ZDBank006.zdb"), std::string::npos) << selected.error;
        // A failed selection keeps the old bank, its copy and the playing program, but drops the
        // selected program number.
        EXPECT_EQ(Store().bankNumber[0], 0);
        EXPECT_EQ(Store().programNumber[0], -1);
        EXPECT_EQ(NameText(Store().bankCopy[0].names[3]), "new program");
        EXPECT_EQ(rig->data->currentProgram[0], playing);

        // Saving into it would replace programs it could not read.
        EXPECT_FALSE(SaveProgramAs(Store(), 6, 0, "B", "P").Ok());
        if (c.image.empty())
            EXPECT_TRUE(fs::is_directory(path / "inside"));
        else
            EXPECT_EQ(LoadBytes(path), c.image);
    }
}

TEST_F(BankFileTest, ABankWriteThatFailsHalfWayLeavesTheOldFile) {
    ASSERT_TRUE(SaveProgramAs(Store(), 2, 0, "Old", "Old program").Ok());
    const Bytes before = LoadBytes(BankPath(2));
    // Makes the program to be saved differ from the stored one, so a partly written new image
    // would not equal the old bytes.
    SetControlPosition(*rig->data, spaceSound, 16, 3);
    // The save must report the failure itself, and the file must still hold the complete old bank,
    // not a shortened or mixed one.
    EXPECT_TRUE(FailsUnderFileSizeLimit([&] {
        return SaveProgramAs(Store(), 2, 1, "New", "New program").Ok();
    })) << "the failed write was reported as done";
    EXPECT_EQ(LoadBytes(BankPath(2)), before);
}

}  // namespace
}  // namespace zendari::test
