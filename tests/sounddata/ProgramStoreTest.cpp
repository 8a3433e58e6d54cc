// The program store's selection logic: capturing the defaults, switching the
// part being edited, the bank and program selectors and program changes
// from outside, as they reach the engine, the 8D morph travelling with the
// programs.
#include <gtest/gtest.h>

#include "ApplyOperations.h"
#include "MorphProgram.h"
#include "SlotIds.h"
#include "StoreFixture.h"

namespace zendari::test {
namespace {

class ProgramStoreTest : public StoreFolderTest {
protected:
    void SetUp() override {
        StoreFolderTest::SetUp();
        rig = std::make_unique<StoreRig>(folder);
    }
    ProgramStore& Store() { return *rig->store; }
    SoundData& Data() { return *rig->data; }
    int ShownPosition(int index) { return *ControlPosition(Data(), spaceSound, index); }
    float CutoffTarget(int part) {
        return rig->synth->engine.partTargets[part].F(slotFilter1Cutoff);
    }
    // The engine value of "Filter 1 Cutoff" at a position: x + 1e-12.
    static float CutoffAt(int position) { return float((128 - position) / 128.0 + 1e-12); }

    std::unique_ptr<StoreRig> rig;
};

TEST_F(ProgramStoreTest, CaptureDefaultsTakesTheControlsAndFillsTheProjectBank) {
    SetControlPosition(Data(), spaceSound, slotFilter1Cutoff, 100);
    Data().currentProgram[5][20] = 1;
    CaptureDefaults(Store());
    ProgramRecord expected = DefaultProgram();
    expected[slotFilter1Cutoff] = 100;
    EXPECT_EQ(Store().defaultProgram, expected);
    EXPECT_EQ(Store().defaultLabels, DefaultLabels());
    for (int i = 0; i < programsPerBank; ++i) {
        ASSERT_EQ(NameText(Store().projectBank.names[i]), "new program");
        ASSERT_EQ(Store().projectBank.records[i], expected);
    }
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(Data().currentProgram[p], expected) << p;
    for (int p = 0; p < numParts; ++p) EXPECT_EQ(Store().bankNumber[p], -1) << p;

    // Without controls or editor: the catalogue defaults.
    auto synth = MakeSynth();
    auto data = std::make_unique<SoundData>();
    InitSoundData(*data, *synth);
    auto store = std::make_unique<ProgramStore>();
    InitProgramStore(*store, *data, folder);
    CaptureDefaults(*store);
    EXPECT_EQ(store->defaultProgram, DefaultProgram());
    EXPECT_EQ(NameText(store->projectBank.names[0]), "new program");
}

TEST_F(ProgramStoreTest, SwitchingPartsStoresTheEditorAndLoadsTheIncomingPart) {
    ASSERT_TRUE(SelectBankAndProgram(Store(), 0, 0).programChanged);
    SetControlPosition(Data(), spaceSound, slotFilter1Cutoff, 100);
    ASSERT_EQ(CutoffTarget(0), CutoffAt(100));

    // Part 4 has no bank: bank 1 is created and its first program loaded,
    // each control's value reaching the engine as it loads.
    Data().currentProgram[4][slotFilter1Cutoff] = 7;
    const PartSwitch to4 = SwitchEditedPart(Store(), 4);
    EXPECT_TRUE(to4.error.empty()) << to4.error;
    EXPECT_EQ(to4.bankShown, 1);
    EXPECT_EQ(Data().editedPart, 4);
    EXPECT_EQ(Data().currentProgram[0][slotFilter1Cutoff], 100) << "stored into the outgoing part";
    EXPECT_TRUE(fs::exists(BankFilePath(folder, 1)));
    EXPECT_EQ(Store().bankNumber[4], 1);
    EXPECT_EQ(Store().programNumber[4], 0);
    EXPECT_EQ(Data().currentProgram[4], DefaultProgram());
    EXPECT_EQ(ShownPosition(slotFilter1Cutoff), 64);
    EXPECT_EQ(CutoffTarget(4), CutoffAt(64));

    // Back to part 0, which has a program: the editor shows it and the
    // engine is not written (suppressed).
    rig->synth->engine.partTargets[0].SetF(slotFilter1Cutoff, 0.25f);
    const PartSwitch to0 = SwitchEditedPart(Store(), 0);
    EXPECT_EQ(to0.bankShown, 0);
    EXPECT_EQ(ShownPosition(slotFilter1Cutoff), 100);
    EXPECT_EQ(CutoffTarget(0), 0.25f);
}

TEST_F(ProgramStoreTest, APartWhoseBankCannotBeReadKeepsItsSound) {
    fs::create_directories(BankFilePath(folder, 1) / "inside");
    Data().currentProgram[5][slotFilter1Cutoff] = 9;
    const ProgramRecord before = Data().currentProgram[5];
    const PartSwitch to5 = SwitchEditedPart(Store(), 5);
    EXPECT_NE(to5.error.find("ZDBank001.zdb"), std::string::npos) << to5.error;
    EXPECT_EQ(Store().bankNumber[5], -1);
    EXPECT_EQ(Store().programNumber[5], -1);
    EXPECT_EQ(Data().currentProgram[5], before);
    EXPECT_EQ(ShownPosition(slotFilter1Cutoff), 9);

    const ProgramChange change = SelectBankAndProgram(Store(), 1, 3);
    EXPECT_FALSE(change.Ok());
    EXPECT_FALSE(change.programChanged) << "no program of a bank that was not read";
    EXPECT_EQ(Data().currentProgram[5], before);
}

// A bank path where anything but a bank file is (a broken link, a named
// pipe, a folder) is reported at once and stays as it was: only where nothing
// at all is does selecting the bank create the file.
TEST_F(ProgramStoreTest, ABankPathTakenByAnythingButAFileIsReportedAndNeverReplaced) {
    const fs::path path = BankFilePath(folder, 7);
    fs::create_directories(path.parent_path());
    const fs::path nowhere = folder / "elsewhere" / "bank.zdb";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string refusal;
    } cases[] = {
        {"a broken link", [&] { fs::create_symlink(nowhere, path); }, "No such file or directory"},
        {"a named pipe", [&] { PutOddEntry(path, OddEntry::pipe); }, RefusalOf(OddEntry::pipe)},
        {"a folder", [&] { PutOddEntry(path, OddEntry::folder); }, RefusalOf(OddEntry::folder)},
    };
    for (const auto& c : cases) {
        fs::remove_all(path);
        c.make();
        const fs::file_type before = fs::symlink_status(path).type();
        const StoreResult result = SelectBank(Store(), 7);
        EXPECT_FALSE(result.changed) << c.what;
        EXPECT_EQ(result.error, "cannot open " + QuotedPath(path) + ": " + c.refusal) << c.what;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << c.what << " was replaced";
        EXPECT_NE(Store().bankNumber[0], 7) << c.what;
    }
    fs::remove_all(path);
    fs::create_symlink(nowhere, path);
    SelectBank(Store(), 7);
    EXPECT_EQ(fs::read_symlink(path), nowhere) << "the broken link keeps its target";
    EXPECT_FALSE(fs::exists(nowhere)) << "and nothing is made behind it";
}

TEST_F(ProgramStoreTest, TheSelectorsApplyOnlyANewProgram) {
    ASSERT_TRUE(SaveProgramAs(Store(), 0, 2, "", "Two").Ok());
    Store().bankCopy[0].records[3][slotFilter1Cutoff] = 30;
    ProgramChange change = SelectBankAndProgram(Store(), 0, 3);
    EXPECT_FALSE(change.bankChanged) << "saving put the part on bank 0 already";
    ASSERT_TRUE(change.programChanged);
    EXPECT_EQ(CutoffTarget(0), CutoffAt(30));
    EXPECT_EQ(ShownPosition(slotFilter1Cutoff), 30);

    SetControlPosition(Data(), spaceSound, slotFilter1Cutoff, 90);
    EXPECT_FALSE(SelectBankAndProgram(Store(), 0, 3).programChanged);
    EXPECT_EQ(CutoffTarget(0), CutoffAt(90)) << "selecting the selected program re-applies nothing";
}

TEST_F(ProgramStoreTest, ABankChosenInTheSelectorIsTheBankOfTheNextMidiProgramChange) {
    ASSERT_TRUE(SelectBankAndProgram(Store(), 7, 0).bankChanged);
    EXPECT_EQ(Data().synth->control.pendingBank.load(), 7);
    Data().synth->control.pendingBank.store(2);  // a bank select from MIDI
    ASSERT_FALSE(SelectBankAndProgram(Store(), 7, 1).bankChanged);
    EXPECT_EQ(Data().synth->control.pendingBank.load(), 2) << "an unchanged bank leaves it";
}

TEST_F(ProgramStoreTest, AProgramChangeFromOutsideLoadsAnotherPartEvenWithItsOwnNumber) {
    Store().projectBank.records[2][slotFilter1Cutoff] = 40;
    ProgramChange change = ProgramChangeFromOutside(Store(), 3, 0, 2);
    ASSERT_TRUE(change.programChanged) << change.error;
    EXPECT_EQ(CutoffTarget(3), CutoffAt(40));
    EXPECT_EQ(ShownPosition(slotFilter1Cutoff), 64) << "the editor shows part 0";

    ApplySoundParam(Data(), 3, slotFilter1Cutoff, 120, false);
    change = ProgramChangeFromOutside(Store(), 3, 0, 2);
    EXPECT_TRUE(change.programChanged);
    EXPECT_EQ(CutoffTarget(3), CutoffAt(40));

    EXPECT_FALSE(ProgramChangeFromOutside(Store(), 3, 200, 2).Ok());
    EXPECT_EQ(Store().bankNumber[3], 0);
}

// The 8D axes, assignments and labels belong to the program: every load of
// a program into a part puts them into that part's slots (any part, not only
// the one being edited), and every store takes them back into the record.
TEST_F(ProgramStoreTest, TheMorphTravelsWithTheProgramIntoAndOutOfAnyPart) {
    // Entry 3 of bank 7: Filter 1 cutoff on axis 0 (upper 128, lower 40),
    // axis 0 aimed at 0.5 and standing at 0.25, axis 0 labelled "Bright".
    TestEntry morphed{"Morphed"};
    const ProgramRecord defaultProgram = DefaultProgram();
    morphed.record = Bytes(defaultProgram.begin(), defaultProgram.end());
    const uint8_t entry[] = {0xF0, 0x10, 0x80, 0x28};
    std::copy(std::begin(entry), std::end(entry), morphed.record.begin() + slotMorphAssignments);
    morphed.record[slotMorphTarget] = 64;
    morphed.record[slotMorphCurrent] = 32;
    const AxisLabels defaults = DefaultLabels();
    morphed.labels.assign(defaults.begin(), defaults.end());
    const std::string bright = "Bright";
    std::fill_n(morphed.labels.begin(), axisLabelSize, 0);
    std::copy(bright.begin(), bright.end(), morphed.labels.begin());
    WriteBytes(BankFilePath(folder, 7), BankFileOfVersion(4, "Seven", {{}, {}, {}, morphed}));
    const auto expectLoaded = [&](int part) {
        const PartSlotArray& slots = rig->synth->engine.partSlots[part];
        EXPECT_EQ(slots.U(slotMorphAssignments), 0xF0108028u) << "part " << part;
        EXPECT_EQ(slots.F(slotMorphTarget), 0.5f) << "part " << part;
        EXPECT_EQ(slots.F(slotMorphCurrent), 0.25f) << "part " << part;
    };

    // A MIDI program change for a part that is not being edited.
    ASSERT_TRUE(ProgramChangeFromOutside(Store(), 5, 7, 3).programChanged);
    expectLoaded(5);
    EXPECT_EQ(AxisLabelText(Data(), 0), "Morph 1-X") << "the editor still shows part 0";
    // The selectors, for the part being edited: its labels too.
    ASSERT_TRUE(SelectBankAndProgram(Store(), 7, 3).programChanged);
    expectLoaded(0);
    EXPECT_EQ(AxisLabelText(Data(), 0), "Bright");

    // Saving the program stores the morph as it is now.
    PartSlotArray& slots0 = rig->synth->engine.partSlots[0];
    // Entry 1 of axis 1: sound parameter 17 (Filter 1 resonance), upper 16, lower 32.
    slots0.SetU(slotMorphAssignments + 9, 0xF0111020u);
    slots0.SetF(slotMorphTarget + 1, 1.0f);
    SetAxisLabelText(Data(), 1, "Edge");
    ASSERT_TRUE(SaveProgramAs(Store(), 7, 10, "Seven", "Saved").Ok());
    const Bytes file = LoadBytes(BankFilePath(folder, 7));
    const std::size_t saved = bankHeaderBytes + 10 * (nameBytes + programRecordBytes +
                                                      axisLabelBytes + reservedBlockBytes);
    const std::size_t record = saved + nameBytes;
    EXPECT_EQ(U32Be(file, record + slotMorphAssignments), 0xF0108028u);
    EXPECT_EQ(U32Be(file, record + slotMorphAssignments + 4 * 9), 0xF0111020u);
    EXPECT_EQ(file[record + slotMorphTarget + 1], 128);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(
                  &file[record + programRecordBytes + axisLabelSize])),
              "Edge");

    // Switching parts stores the outgoing part's morph into its program and
    // shows the incoming part's labels.
    slots0.SetU(slotMorphAssignments + 1, 0xF0141020u);  // sound parameter 20 on axis 0
    SwitchEditedPart(Store(), 5);
    const ProgramRecord& stored = Data().currentProgram[0];
    EXPECT_EQ(U32Be(Bytes(stored.begin(), stored.end()), slotMorphAssignments + 4), 0xF0141020u);
    EXPECT_EQ(AxisLabelText(Data(), 0), "Bright");
    EXPECT_EQ(AxisLabelText(Data(), 1), "Morph 1-Y");
    expectLoaded(5);
}

}  // namespace
}  // namespace zendari::test
