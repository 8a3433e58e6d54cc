// Project files on disk: the fixed layout written and read back, the parts
// moved onto the project bank, older versions, short and unreadable files,
// saves that fail, the open sequence around the load, and the same project
// kept in memory instead of a file.
#include <gtest/gtest.h>

#include "ApplyOperations.h"
#include "ParameterEdit.h"
#include "ProjectSession.h"
#include "SlotIds.h"
#include "SongEdit.h"
#include "StoreFixture.h"

namespace zendari::test {
namespace {

// Saves a project from one rig, reads it into another and compares bytes, store, sound data,
// sequencer and engine. FillProject supplies the usual content, and several tests then patch, cut
// or lengthen the saved bytes to see what the loader makes of them. Saving also changes the store
// that saves: its parts move onto the project bank, so a check of the earlier part numbers has to
// come before the save. LoadProjectFile does the load alone, while OpenProject also sets the
// session's path and pauses and resumes the engine. The first offset follows from the layout: 1024
// header bytes plus 128 entries of 1312 give 168960.
constexpr std::size_t partNumbersOffset = 168960;
// The global settings begin 408 bytes after the part numbers. The mixer settings lie before them:
// the short-file test cuts six bytes past this point and still gets its pan back.
constexpr std::size_t globalsOffset = 169368;

// Holds two stores on one data folder. They share no memory, so what b shows after a load of a's
// project came from the file or was in b before.
class ProjectFileTest : public StoreFolderTest {
protected:
    void SetUp() override {
        // The base has to run first: it empties and creates the folder that both rigs take in
        // their constructors, which is why a and b are pointers filled here.
        StoreFolderTest::SetUp();
        a = std::make_unique<StoreRig>(folder);
        b = std::make_unique<StoreRig>(folder);
    }
    // A project with something of every kind in it: part 2 plays program 7
    // of bank file 4, part 0 an edited program of the project bank.
    void FillProject(StoreRig& rig) {
        ProgramStore& store = *rig.store;
        SelectBankAndProgram(store, 0, 0);
        // Acts on the part the editor shows, part 0, and so edits the program just selected; after
        // a reload currentProgram[0] holds the same 100.
        SetControlPosition(*rig.data, spaceSound, slotFilter1Cutoff, 100);
        // Selecting a bank fills bankCopy[2], so it comes before the hand edits. Selecting the
        // program comes after them, because it makes the edited entry the part's current program,
        // later checked by its cutoff of 11 and its label 'Z'.
        SelectBankForPart(store, 2, 4);
        store.bankCopy[2].names[7] = MakeName("Bells");
        store.bankCopy[2].records[7][slotFilter1Cutoff] = 11;
        store.bankCopy[2].labels[7][0] = 'Z';
        SelectProgramForPart(store, 2, 7);
        EditParameter(*rig.data, 3, spaceMixer, mixPan, 20);
        EditParameter(*rig.data, 0, spaceGlobal, globalReverbTime, 5);
        rig.synth->sequencerData.parts[1].rows[600].steps[3][stepNote] = 70;
        // The entry is prepared first and then inserted at song position 0, so pattern code 592 is
        // expected back in entries[0].
        SetSongEditEntry(*rig.data, 592, 3);
        SongInsert(*rig.data, 0);
    }

    std::unique_ptr<StoreRig> a, b;
};

// The second save is the strongest check: a value lost or altered on the way through b makes the
// files differ, and FirstDifference gives the offset. The single expectations before it tell which
// kind of data went wrong.
TEST_F(ProjectFileTest, AProjectIsWrittenInItsLayoutAndReloadsByteForByte) {
    FillProject(*a);
    const fs::path first = folder / "first.zdp", second = folder / "second.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, first).Ok());
    const Bytes file = LoadBytes(first);
    // Stops the test on a wrong size, since the fixed offsets below index into the file unchecked.
    ASSERT_EQ(file.size(), 1968017u);
    EXPECT_EQ(file[32], 4);
    // Saving gives part p program p of bank 0 and writes this as two bytes, bank then program:
    // part 3 has 0 at 168966 and 3 at 168967. Part 2, which played program 7 of bank file 4, is
    // entry 2 from here on.
    for (int p = 0; p < numParts; ++p) {
        EXPECT_EQ(a->store->bankNumber[p], 0) << p;
        EXPECT_EQ(a->store->programNumber[p], p) << p;
        EXPECT_EQ(file[partNumbersOffset + 2 * p], 0) << p;
        EXPECT_EQ(file[partNumbersOffset + 2 * p + 1], p) << p;
    }
    EXPECT_EQ(file[globalsOffset + globalReverbTime], 5);
    EXPECT_EQ(ProgramNameOf(*a->store, 2), "Bells") << "the part's copy is the project bank now";

    ProjectSession session;
    const ProjectLoad load = OpenProject(*b->store, session, first);
    ASSERT_TRUE(load.loaded);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // the empty list of a good load.
    EXPECT_TRUE(load.Ok()) << load.problems.front();
    EXPECT_EQ(load.sampleRate, 44100);
    EXPECT_EQ(b->data->currentProgram[0][slotFilter1Cutoff], 100);
    EXPECT_EQ(b->data->currentProgram[2][slotFilter1Cutoff], 11);
    EXPECT_EQ(b->data->currentLabels[2][0], 'Z');
    EXPECT_EQ(ProgramNameOf(*b->store, 2), "Bells");
    EXPECT_EQ(b->data->mixerSettings[3][mixPan], 20);
    EXPECT_EQ(b->synth->sequencerData.parts[1].rows[600].steps[3][stepNote], 70);
    EXPECT_EQ(b->synth->sequencerData.song.entries[0].patternCode, 592);
    ASSERT_TRUE(WriteProjectFile(*b->store, second).Ok());
    EXPECT_EQ(FirstDifference(LoadBytes(second), file), -1);
}

TEST_F(ProjectFileTest, APartWithoutAProgramIsSavedAsZeros) {
    FillProject(*a);
    // Has to be checked before the save, which gives the part a program number; -1 marks a part
    // without a program.
    ASSERT_EQ(a->store->programNumber[6], -1);
    const fs::path path = folder / "p.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, path).Ok());
    const Bytes file = LoadBytes(path);
    // Part 6 is saved as entry 6, at 1024 + 7872 = 8896.
    const std::size_t entry6 = 1024 + 6 * 1312;
    EXPECT_TRUE(std::all_of(file.begin() + entry6, file.begin() + entry6 + 1312,
                            [](uint8_t v) { return v == 0; }));
    ASSERT_TRUE(LoadProjectFile(*b->store, path).Ok());
    EXPECT_EQ(b->data->currentProgram[6], ProgramRecord{});
    EXPECT_EQ(ProgramNameOf(*b->store, 6), "");
    // The -1 does not come back: the file names program 6 for this part, so the reader gets an
    // all-zero program with an empty name instead of none.
    EXPECT_EQ(b->store->programNumber[6], 6);
}

// Versions 2 and 3 hold no labels or reserved blocks; version 2 amounts
// aimed at a frequency destination are converted.
TEST_F(ProjectFileTest, OlderProjectsGetTheDefaultAxisLabels) {
    FillProject(*a);
    const fs::path written = folder / "v4.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, written).Ok());
    const Bytes v4 = LoadBytes(written);
    // The amount is what record byte 36 must hold after the load: the 96 in the file becomes 109
    // from version 2 and stays 96 from version 3. Both rounds load into b, so the second has to
    // overwrite the results of the first.
    for (const auto& [version, amount] : {std::pair{2, 109}, std::pair{3, 96}}) {
        SCOPED_TRACE(Join("version ", std::to_string(version)));
        std::vector<TestEntry> entries(programsPerBank);
        for (int i = 0; i < programsPerBank; ++i) {
            entries[i].name = Join("Old ", std::to_string(i));
            entries[i].record[36] = 96;
            // Gives the amount in byte 36 its frequency destination; without one the version 2
            // amount would not be converted.
            entries[i].record[85] = 13;
        }
        Bytes image = BankFileOfVersion(version, "", entries);
        // Everything after the bank is taken unchanged from the version 4 file, so the two images
        // differ from it in the bank alone.
        image.insert(image.end(), v4.begin() + partNumbersOffset, v4.end());
        // Each entry lacks 128 label bytes and 256 reserved bytes, 49152 for the whole bank, which
        // leaves 1918865.
        ASSERT_EQ(image.size(), 1968017u - 128 * 384);
        const fs::path path = folder / Join("v", std::to_string(version), ".zdp");
        WriteBytes(path, image);
        // A mark set anew in each round, so that the default labels found in part 9 were put there
        // by the load and not left from before.
        b->data->currentLabels[9][0] = 'X';
        const ProjectLoad load = LoadProjectFile(*b->store, path);
        ASSERT_TRUE(load.loaded);
        EXPECT_TRUE(load.Ok()) << load.problems.front();
        for (int i = 0; i < programsPerBank; ++i) {
            ASSERT_EQ(b->store->projectBank.labels[i], DefaultLabels()) << i;
            ASSERT_EQ(b->store->projectBank.records[i][36], amount) << i;
        }
        EXPECT_EQ(b->data->currentLabels[9], DefaultLabels());
        EXPECT_EQ(ProgramNameOf(*b->store, 9), "Old 9");
        EXPECT_EQ(b->data->globalSettings[globalReverbTime], 5);
    }
}

TEST_F(ProjectFileTest, FullNameAndLabelFieldsKeepTheirTerminatingZero) {
    FillProject(*a);
    const fs::path path = folder / "full.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, path).Ok());
    Bytes image = LoadBytes(path);
    const std::size_t entry40 = 1024 + 40 * 1312;
    // Fills both fields to their last byte, so the file itself holds no terminating zero and the
    // loader has to supply it.
    std::fill_n(image.begin() + entry40, 32, 'N');
    std::fill_n(image.begin() + entry40 + 32 + 896, 128, 'L');
    WriteBytes(path, image);

    ASSERT_TRUE(LoadProjectFile(*b->store, path).Ok());
    const Bank& bank = b->store->projectBank;
    // The last of the 32 bytes is given up for the zero, so 31 letters remain.
    EXPECT_EQ(NameText(bank.names[40]), std::string(31, 'N'));
    EXPECT_EQ(bank.names[40][31], 0);
    // The block is not just ended once: byte 14 keeps its letter, byte 15 becomes zero, and so
    // does the block's last byte, 127.
    EXPECT_EQ(bank.labels[40][14], 'L');
    EXPECT_EQ(bank.labels[40][15], 0);
    EXPECT_EQ(bank.labels[40][127], 0);
    // Overwrites the patched file, so the zeros read below can only come from b's store.
    ASSERT_TRUE(WriteProjectFile(*b->store, path).Ok());
    const Bytes written = LoadBytes(path);
    EXPECT_EQ(written[entry40 + 31], 0);
    EXPECT_EQ(written[entry40 + 32 + 896 + 15], 0);
}

TEST_F(ProjectFileTest, AShortProjectIsReadAsFarAsItGoes) {
    FillProject(*a);
    const fs::path path = folder / "short.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, path).Ok());
    Bytes image = LoadBytes(path);
    image.resize(globalsOffset + 6);  // ends in the global settings
    WriteBytes(path, image);
    // Neither value is in the saved project, which has 5 and 592 here, so both a read beyond the
    // cut and a reset to zero would be noticed.
    b->data->globalSettings[globalReverbTime] = 77;
    b->synth->sequencerData.song.entries[0].patternCode = 12;

    const ProjectLoad load = LoadProjectFile(*b->store, path);
    // A short file still counts as loaded and reports one problem. What lies before the cut
    // arrives, down to the mixer settings.
    EXPECT_TRUE(load.loaded);
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("short.zdp"), std::string::npos) << load.problems[0];
    EXPECT_NE(load.problems[0].find("ends after"), std::string::npos) << load.problems[0];
    EXPECT_FALSE(load.sampleRate) << "no tail, no rate";
    EXPECT_EQ(b->data->currentProgram[2][slotFilter1Cutoff], 11);
    EXPECT_EQ(b->data->mixerSettings[3][mixPan], 20);
    EXPECT_EQ(b->data->globalSettings[globalReverbTime], 77) << "beyond the end: as it was";
    EXPECT_EQ(b->synth->sequencerData.song.entries[0].patternCode, 12);
    // Loading must not complete or rewrite the short file on disk.
    EXPECT_EQ(LoadBytes(path), image);
}

// Bytes beyond the layout are not read (and do not make the file unreadable).
TEST_F(ProjectFileTest, OversizedFilesAreReadUpToTheirLayout) {
    FillProject(*a);
    const fs::path path = folder / "big.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, path).Ok());
    Bytes project = LoadBytes(path);
    // A project begins with a whole bank file, so its first bankFileBytes can serve as bank 8.
    // Part 2's program was saved as entry 2, which is why "Bells" is expected in names[2] below.
    Bytes bank(project.begin(), project.begin() + bankFileBytes);
    project.resize(project.size() + 100000, 0xEE);
    bank.resize(bank.size() + 5000, 0xEE);
    WriteBytes(path, project);
    WriteBytes(BankFilePath(folder, 8), bank);

    const ProjectLoad load = LoadProjectFile(*b->store, path);
    EXPECT_TRUE(load.Ok()) << load.problems.front();
    EXPECT_EQ(load.sampleRate, 44100);
    EXPECT_EQ(b->data->currentProgram[2][slotFilter1Cutoff], 11);
    const StoreResult selected = SelectBankForPart(*b->store, 7, 8);
    EXPECT_TRUE(selected.changed && selected.Ok()) << selected.error;
    EXPECT_EQ(NameText(b->store->bankCopy[7].names[2]), "Bells");
    // The last block of the last entry lies right before the filler, so a read that is shifted or
    // runs too far would bring 0xEE into it.
    EXPECT_EQ(b->store->bankCopy[7].reserved[127], ReservedBlock{});
}

TEST_F(ProjectFileTest, AProjectThatCannotBeReadChangesNothing) {
    FillProject(*a);
    const fs::path good = folder / "good.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, good).Ok());
    Bytes otherVersion = LoadBytes(good);
    otherVersion[32] = 7;
    struct Case {
        const char* name;
        Bytes image;  // empty: no such file
    };
    // Three ways to be unreadable: no file at all, a version byte of 7, and ten bytes, which end
    // before the version byte at offset 32.
    const Case cases[] = {
        {"missing.zdp", {}}, {"version7.zdp", otherVersion}, {"tiny.zdp", Bytes(10, 4)}};
    // Gives b a state of its own. If a load replaced part of it before giving up on the file, the
    // checks at the end of each round would show it.
    SelectBankAndProgram(*b->store, 0, 5);
    b->data->mixerSettings[1][mixVolume] = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        if (!c.image.empty()) WriteBytes(path, c.image);
        const ProgramRecord program = b->data->currentProgram[0];
        const ProjectLoad load = LoadProjectFile(*b->store, path);
        EXPECT_FALSE(load.loaded);
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find(c.name), std::string::npos) << load.problems[0];
        EXPECT_EQ(b->store->bankNumber[0], 0);
        EXPECT_EQ(b->store->programNumber[0], 5);
        EXPECT_EQ(b->data->currentProgram[0], program);
        EXPECT_EQ(b->data->mixerSettings[1][mixVolume], 99);
        if (!c.image.empty()) {
            EXPECT_EQ(LoadBytes(path), c.image);
        }
    }
}

TEST_F(ProjectFileTest, ASaveThatFailsLeavesTheOldFileAndSaysSo) {
    FillProject(*a);
    const fs::path path = folder / "keep.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, path).Ok());
    const Bytes old = LoadBytes(path);
    // Changes the sound after the first save, so that a later save which got through would not
    // match the old bytes.
    SetControlPosition(*a->data, spaceSound, slotFilter1Cutoff, 1);

    const SaveResult noFolder = WriteProjectFile(*a->store, folder / "missing" / "x.zdp");
    EXPECT_FALSE(noFolder.Ok());
    EXPECT_NE(noFolder.error.find("missing/x.zdp"), std::string::npos) << noFolder.error;
    // The target path is taken by a folder that is not empty, so no file can be put there, and the
    // folder has to keep its content.
    fs::create_directories(folder / "occupied.zdp" / "inside");
    EXPECT_FALSE(WriteProjectFile(*a->store, folder / "occupied.zdp").Ok());
    EXPECT_TRUE(fs::is_directory(folder / "occupied.zdp" / "inside"));
    // The child's limit of 4096 bytes is far below a project's 1968017, so the write breaks off
    // part-way. The child has its own copy of the memory but works in the same folder, so the
    // parent can check afterwards what became of the file.
    EXPECT_TRUE(FailsUnderFileSizeLimit([&] { return WriteProjectFile(*a->store, path).Ok(); }))
        << "the failed write was reported as done";
    EXPECT_EQ(LoadBytes(path), old);
}

// Records what the window would do at each step, and whether the engine was
// paused meanwhile.
class RecordingEditor final : public EditorHooks {
public:
    RecordingEditor(SoundData& data) : data_(data), plain_(data) {}
    void StoreProgram(int part) override { plain_.StoreProgram(part); }
    void ReloadProgram(bool suppressed) override {
        Note(suppressed ? "reload suppressed" : "reload");
        plain_.ReloadProgram(suppressed);
    }
    void StoreSettings() override { plain_.StoreSettings(); }
    void ReloadSettings() override {
        Note("settings");
        plain_.ReloadSettings();
    }
    void RefillSelectors() override {
        Note("selectors");
        // The selectors are the first step after the load, so this catches the voice limit before
        // the engine resumes.
        voicesAtLoad = data_.synth->engine.voiceLimit.load();
    }
    void RefreshSequencer() override { Note("sequencer"); }
    void ReopenAudio(int rate) override { Note(Join("audio ", std::to_string(rate))); }

    std::vector<std::string> steps;
    int voicesAtLoad = -1;  // the voice count right after the load

private:
    // Paused means that silent and outputMute are both set. The suffix is added when either is
    // not, so the bare step names the test expects also prove the pause at each step.
    void Note(const std::string& step) {
        const Engine& e = data_.synth->engine;
        const bool paused = e.silent.load() != 0 && e.outputMute.load() != 0;
        steps.push_back(step + (paused ? "" : " (engine running)"));
    }
    SoundData& data_;
    PlainEditor plain_;
};

TEST_F(ProjectFileTest, OpeningPausesTheEngineAndReopensAtTheProjectRate) {
    FillProject(*a);
    // The writer's rate is saved in the project. 32000 differs from the 44100 seen in the other
    // tests, so the audio step shows that its rate came from the file.
    SetSynthSampleRate(*a->synth, 32000);
    const fs::path path = folder / "rate.zdp";
    ASSERT_TRUE(WriteProjectFile(*a->store, path).Ok());

    RecordingEditor editor(*b->data);
    b->store->editor = &editor;
    b->data->mixerSettings[0][mixVoices] = 4;
    ProjectSession session;
    const ProjectLoad load = OpenProject(*b->store, session, path);
    EXPECT_TRUE(load.Ok());
    const std::vector<std::string> expected = {"selectors", "reload suppressed", "settings",
                                               "sequencer", "audio 32000"};
    EXPECT_EQ(editor.steps, expected);
    // No voices are allowed while the project is put in, against four once the engine runs again.
    EXPECT_EQ(editor.voicesAtLoad, 0);
    const Engine& e = b->synth->engine;
    EXPECT_EQ(e.silent.load(), 0);
    EXPECT_EQ(e.outputMute.load(), 0);
    EXPECT_EQ(e.voiceLimit.load(), 4) << "part 1's four voices";
    // Positions count down from the top: 11 gives v = 128 - 11 = 117, and 117 / 128 = 0.9140625.
    // Part 2 is not the part being edited, so its target shows that the other parts were applied
    // too.
    EXPECT_EQ(e.partTargets[2].F(slotFilter1Cutoff), float((128 - 11) / 128.0 + 1e-12))
        << "every part's program is applied";
    EXPECT_EQ(session.path, path);
    EXPECT_TRUE(session.hasFileName);
    ASSERT_TRUE(SaveProject(*b->store, session).Ok());
    EXPECT_EQ(LoadBytes(path).size(), 1968017u);
}

TEST_F(ProjectFileTest, NewLoadsTheTemplateAndTakesTheFileNameAway) {
    // A save does not create missing folders, so the template's folder has to exist first.
    fs::create_directories(folder / "Project");
    ASSERT_TRUE(WriteProjectFile(*a->store, TemplateProjectPath(folder)).Ok());
    const Bytes templateFile = LoadBytes(TemplateProjectPath(folder));
    ProjectSession session;
    // An open that fails still names the session, which gives NewProject a file name to take away.
    EXPECT_FALSE(OpenProject(*b->store, session, folder / "absent.zdp").loaded);
    EXPECT_TRUE(session.hasFileName) << "an open gives the path even when it cannot be read";

    EXPECT_TRUE(NewProject(*b->store, session).Ok());
    EXPECT_FALSE(session.hasFileName);
    EXPECT_TRUE(NeedsFileName(session));
    // Without a file name the save has to refuse; writing to the path just loaded would replace
    // the template.
    EXPECT_FALSE(SaveProject(*b->store, session).Ok());
    EXPECT_EQ(LoadBytes(TemplateProjectPath(folder)), templateFile) << "the template is kept";
    ASSERT_TRUE(SaveProjectAs(*b->store, session, folder / "mine.zdp").Ok());
    EXPECT_EQ(session.path, folder / "mine.zdp");
    EXPECT_FALSE(NeedsFileName(session));
}

// A project held in memory (a plug-in's state) is the file's bytes, opens
// with the file's sequence and names itself as the caller names it.
TEST_F(ProjectFileTest, AProjectInMemoryIsItsFileBytes) {
    FillProject(*a);
    // Both rigs are filled alike because storing moves the parts onto the project bank: the image
    // and the file each have to start from a store that has not been saved yet.
    FillProject(*b);
    const std::vector<uint8_t> image = StoreProjectImage(*a->store);
    const fs::path path = folder / "kept.zdp";
    ASSERT_TRUE(WriteProjectFile(*b->store, path).Ok());
    EXPECT_EQ(FirstDifference(LoadBytes(path), image), -1);

    StoreRig c(folder);
    c.data->mixerSettings[0][mixVoices] = 4;
    const ProjectLoad load = OpenProjectImage(*c.store, image, "the saved state");
    EXPECT_TRUE(load.loaded && load.Ok());
    EXPECT_EQ(c.synth->engine.partTargets[2].F(slotFilter1Cutoff),
              float((128 - 11) / 128.0 + 1e-12))
        << "every part's program is applied";
    EXPECT_EQ(c.synth->engine.voiceLimit.load(), 4) << "and the engine resumed";
    EXPECT_EQ(FirstDifference(StoreProjectImage(*c.store), image), -1);

    // Ends exactly where the global settings begin, so the bank and the part numbers are whole and
    // the rest is absent.
    const std::vector<uint8_t> cut(image.begin(), image.begin() + globalsOffset);
    const ProjectLoad shortLoad = OpenProjectImage(*c.store, cut, "the saved state");
    ASSERT_EQ(shortLoad.problems.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so the problem has to
    // open with the name the caller gave.
    EXPECT_EQ(shortLoad.problems[0].rfind("the saved state ends after", 0), 0u)
        << shortLoad.problems[0];
    EXPECT_FALSE(OpenProjectImage(*c.store, {}, "the saved state").loaded);
}

}  // namespace
}  // namespace zendari::test
