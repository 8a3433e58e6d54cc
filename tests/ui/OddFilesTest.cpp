// The window with something else than a file in a data file's place: the
// real program, time-limited, with a named pipe or a folder in place of each
// file it reads at start-up (the effect bank, the template, the controller
// map, the settings, a bank the bank list looks at) starts at once, names the
// file and replaces none of them; a bank chosen in the selector is told the
// same way.
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "BankFile.h"
#include "CControlToolBar.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

namespace fs = std::filesystem;

bool IsOdd(const fs::path& path, OddEntry kind) {
    const fs::file_type type = fs::symlink_status(path).type();
    return type == (kind == OddEntry::pipe ? fs::file_type::fifo : fs::file_type::directory);
}

// Where each file sits: below the data folder, or (the settings) below the
// configuration folder. `toldAtStart`: the start reads it whole and says so.
struct Place {
    const char* file;
    bool settings;
    bool toldAtStart;
};
constexpr Place places[] = {
    {"Bank/ZDEffect.zdb", false, true},   {"Project/new.zdp", false, true},
    {"Project/ZDMIDI.zdm", false, true},  {"Zendari/Zendari.conf", true, true},
    {"Bank/ZDBank002.zdb", false, false},
};

TEST(OddFiles, TheProgramStartsAtOnceNamesWhatIsInAFilesPlaceAndReplacesNothing) {
    for (const Place& place : places) {
        for (const OddEntry kind : oddEntries) {
            const std::string what = std::string(place.file) + " as " + OddEntryName(kind);
            QTemporaryDir dir;
            const fs::path data = dir.filePath(QStringLiteral("data")).toStdString();
            const fs::path config = dir.filePath(QStringLiteral("config")).toStdString();
            ASSERT_TRUE(
                SeedDataFolder(
                    FactoryDataFolder(QCoreApplication::applicationDirPath().toStdString()), data)
                    .empty());
            const fs::path odd = (place.settings ? config : data) / place.file;
            ASSERT_TRUE(PutOddEntry(odd, kind)) << what;

            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.string()));
            QProcess program;
            program.setProcessEnvironment(env);
            QElapsedTimer elapsed;
            elapsed.start();
            program.start(QStringLiteral(ZENDARI_PROGRAM),
                          {QStringLiteral("--no-audio"), QStringLiteral("--data"),
                           QString::fromStdString(data.string()), QStringLiteral("--screenshot"),
                           dir.filePath(QStringLiteral("w.png"))});
            const bool finished = program.waitForFinished(20000);
            if (!finished) program.kill();
            ASSERT_TRUE(finished) << what << ": no end after " << elapsed.elapsed() << " ms";
            const std::string err = program.readAllStandardError().toStdString();
            EXPECT_EQ(program.exitCode(), 0) << what << ": " << err;
            if (place.toldAtStart) {
                EXPECT_NE(err.find("cannot open \"" + odd.string() + "\": " + RefusalOf(kind)),
                          std::string::npos)
                    << what << ": " << err;
            }
            if (!place.settings) {
                EXPECT_TRUE(IsOdd(odd, kind)) << what << " was replaced";
                continue;
            }
            const fs::path kept = odd.string() + ".unreadable";
            EXPECT_TRUE(IsOdd(kept, kind)) << what << " is not kept aside";
            EXPECT_TRUE(fs::is_regular_file(odd)) << "no settings written after " << what;
            QSettings written(QString::fromStdString(odd.string()), QSettings::IniFormat);
            EXPECT_EQ(written.value(QStringLiteral("Settings/Pitchbend range")).toInt(), 12);
        }
    }
}

// Bank 3 is a named pipe, bank 4 a folder: the bank list is filled without
// waiting, and choosing either tells the file and keeps the part's bank.
class OddBanks : public WindowFilesTest {
protected:
    void PrepareDataFolder() override {
        ASSERT_TRUE(PutOddEntry(BankFilePath(folder, 3), OddEntry::pipe));
        ASSERT_TRUE(PutOddEntry(BankFilePath(folder, 4), OddEntry::folder));
    }
};

TEST_F(OddBanks, ChoosingOneTellsTheFileAndKeepsThePartsBank) {
    QComboBox& banks = Frame().ToolBar().BankSelector();
    for (const auto& [bank, kind] : {std::pair{3, OddEntry::pipe}, {4, OddEntry::folder}}) {
        const std::string path = BankFilePath(folder, bank).string();
        told.clear();
        banks.setCurrentIndex(bank);
        emit banks.activated(bank);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(
            Told(QString::fromStdString("cannot open \"" + path + "\": " + RefusalOf(kind))))
            << path;
        EXPECT_EQ(Store().bankNumber[0], 0);
        EXPECT_EQ(banks.currentIndex(), 0);
        EXPECT_TRUE(IsOdd(path, kind)) << path;
    }
}

}  // namespace
}  // namespace zendari::test
