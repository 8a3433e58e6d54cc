// The data folder rule on real folders: the named folder, the current folder
// holding Bank or Project, and the per-user folder created and seeded from
// the factory data without overwriting the user's files; the folder found
// cleared of the temporary files interrupted saves of its data files left.
#include "DataFolder.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace zendari::test {
namespace {

// Runs the folder search against real folders under one temporary root. SetUp fills in a
// DataFolderPlaces, each test changes what it needs, and FindDataFolder decides from those places
// alone which folder wins and what to report. The current folder starts without Bank or Project
// and no folder is named, so a test that changes neither falls through to the per-user folder.
class DataFolderTest : public StoreFolderTest {
protected:
    void SetUp() override {
        StoreFolderTest::SetUp();
        places.currentFolder = folder / "work";
        places.home = (folder / "home").string();
        places.factoryFolder = folder / "factory";
        fs::create_directories(places.currentFolder);
        // The factory files differ in length and fill byte from the five bytes of 9 that a test
        // writes as the user's own, so a comparison tells which one is in place.
        WriteBytes(places.factoryFolder / "Bank" / "ZDBank001.zdb", Bytes(300, 1));
        WriteBytes(places.factoryFolder / "Project" / "new.zdp", Bytes(200, 2));
    }
    DataFolderPlaces places;
};

TEST_F(DataFolderTest, ANamedFolderWinsAndMustExist) {
    // Bank makes the current folder a valid choice, so an empty result proves that a missing named
    // folder ends the search instead of falling back.
    fs::create_directories(places.currentFolder / "Bank");
    places.named = folder / "mine";
    EXPECT_TRUE(FindDataFolder(places).folder.empty());
    // The second search still reports the folder as missing, so the first one did not create it.
    const DataFolderResult missing = FindDataFolder(places);
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].find("mine"), std::string::npos) << missing.problems[0];

    fs::create_directories(places.named);
    const DataFolderResult found = FindDataFolder(places);
    EXPECT_TRUE(found.Ok());
    EXPECT_EQ(found.folder, places.named);
    EXPECT_FALSE(fs::exists(folder / "mine" / "Bank")) << "a named folder is not seeded";
}

TEST_F(DataFolderTest, TheCurrentFolderServesWhenItHoldsBankOrProject) {
    for (const char* sub : {"Bank", "Project"}) {
        SCOPED_TRACE(sub);
        // Clearing the folder leaves Project alone in the second pass, which shows that either
        // name is enough.
        fs::remove_all(places.currentFolder);
        fs::create_directories(places.currentFolder / sub);
        EXPECT_EQ(FindDataFolder(places).folder, places.currentFolder);
    }
    fs::remove_all(places.currentFolder);
    // Banks only begins like Bank: the whole name has to match, and the search goes on to the
    // folder under home.
    fs::create_directories(places.currentFolder / "Banks");
    EXPECT_EQ(FindDataFolder(places).folder, folder / "home" / ".local" / "share" / "zendari");
}

TEST_F(DataFolderTest, TheUserFolderIsCreatedAndSeededWithoutOverwriting) {
    places.xdgDataHome = (folder / "xdg").string();
    const fs::path user = folder / "xdg" / "zendari";
    // The Project folder already exists with a file of the same name as a factory file. Seeding
    // therefore has to decide file by file: new.zdp is kept while the missing bank is still
    // copied.
    WriteBytes(user / "Project" / "new.zdp", Bytes(5, 9));  // the user's own template

    const DataFolderResult found = FindDataFolder(places);
    EXPECT_TRUE(found.Ok()) << found.problems.front();
    EXPECT_EQ(found.folder, user);
    EXPECT_EQ(LoadBytes(user / "Bank" / "ZDBank001.zdb"), Bytes(300, 1));
    EXPECT_EQ(LoadBytes(user / "Project" / "new.zdp"), Bytes(5, 9));

    // A relative XDG_DATA_HOME is ignored; so is a factory folder that is missing.
    places.xdgDataHome = "relative/xdg";
    places.factoryFolder = folder / "no-factory";
    const DataFolderResult home = FindDataFolder(places);
    EXPECT_TRUE(home.Ok());
    EXPECT_EQ(home.folder, folder / "home" / ".local" / "share" / "zendari");
    EXPECT_TRUE(fs::is_directory(home.folder));
    // With no home, a relative XDG_DATA_HOME and nothing usable in the current folder, no place is
    // left, and this has to come back as a problem.
    places.home.clear();
    EXPECT_FALSE(FindDataFolder(places).problems.empty());
}

// Nobody holds these temporaries (no save runs): those of the data files go,
// everything else stays.
TEST_F(DataFolderTest, TheFolderFoundLosesTheLeftOversOfInterruptedSavesOfItsDataFilesOnly) {
    places.named = folder / "mine";
    const char* stale[] = {"Bank/.ZDBank001.zdb.a1B2c3", "Bank/.ZDBank128.zdb.XXXXXX",
                           "Bank/.ZDEffect.zdb.q9Q9q9",  "Project/.song.zdp.Zz0Zz0",
                           "Project/.new.zdp.abcdef",    "Project/.ZDMIDI.zdm.123456"};
    // Each name misses the pattern in one respect: bank numbers 000 and 129 lie just outside 001
    // to 128, a data file sits in the wrong folder, the suffix has five characters instead of six,
    // the stem before .zdp is empty, or something follows the suffix. The last two are real data
    // files.
    const char* others[] = {"Bank/.ZDBank000.zdb.a1B2c3", "Bank/.ZDBank129.zdb.a1B2c3",
                            "Bank/.song.zdp.a1B2c3",      "Bank/.notes.txt.a1B2c3",
                            "Bank/.ZDBank001.zdb.a1B2c",  "Project/.ZDEffect.zdb.q9Q9q9",
                            "Project/.zdp.abcdef",        "Project/.song.zdp.Zz0Zz0.old",
                            ".song.zdp.Zz0Zz0",           "Project/song.zdp",
                            "Bank/ZDBank001.zdb"};
    for (const char* name : stale) WriteBytes(places.named / name, Bytes(5, 1));
    for (const char* name : others) WriteBytes(places.named / name, Bytes(5, 1));
    // The search itself does the clearing, so no separate call comes before the checks.
    EXPECT_EQ(FindDataFolder(places).folder, places.named);
    for (const char* name : stale) EXPECT_FALSE(fs::exists(places.named / name)) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(places.named / name)) << name;
}

TEST_F(DataFolderTest, AnInstalledProgramFindsItsSharedData) {
    fs::create_directories(folder / "prefix" / "bin");
    fs::create_directories(folder / "prefix" / "share" / "zendari");
    EXPECT_EQ(FactoryDataFolder(folder / "prefix" / "bin"),
              folder / "prefix" / "share" / "zendari");
    // No share/zendari lies beside this folder, so the answer falls back to a data folder that
    // must hold the project template.
    const fs::path build = FactoryDataFolder(folder / "elsewhere");
    EXPECT_EQ(build.filename(), "data");
    EXPECT_TRUE(fs::exists(build / "Project" / "new.zdp")) << build;
}

}  // namespace
}  // namespace zendari::test
