// The "&Project" menu and "Save program in ..." on real files: Ctrl+S of a
// new project asks for a file in the data folder's Project folder, the saved
// project moves every part onto the project bank and reopens to the same
// pages, New takes the file name away, a failed open keeps the previous
// project and its file name, a failed save is told, the recent list opens
// what it names, the project information reaches the title, a project
// reopens at its rate, and a program saved into a bank file is there.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "BankFile.h"
#include "CControlToolBar.h"
#include "MainMenu.h"
#include "ProjectFile.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int cutoffIndex = 16;      // "Filter 1 Cutoff", a sound slider
constexpr int resonanceIndex = 17;   // "Filter 1 Resonance"
constexpr int reverbTimeIndex = 12;  // "Reverb Time", a global slider

using ProjectCommands = WindowFilesTest;

// Moves a page control as the user does (the slider applies and the pages
// store it when the project is written).
void Move(ParameterControl* control, int position) {
    auto* slider = dynamic_cast<QSlider*>(&dynamic_cast<CParameterControl*>(control)->Widget());
    ASSERT_NE(slider, nullptr);
    slider->setValue(position);
}

// The recent item of the "&Project" menu that names `path`.
QAction* RecentItem(CMainFrame& frame, const QString& path) {
    for (QAction* item : frame.findChildren<QAction*>())
        if (item->statusTip() == path) return item;
    return nullptr;
}

TEST_F(ProjectCommands, SaveAsNewOpenRecentAndAFailedOpenOnRealFiles) {
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("New project - Zendari"));
    EXPECT_TRUE(told.empty());
    // What the template holds, for New to bring back.
    const int templateReverbTime = ControlAt(spaceGlobal, reverbTimeIndex)->Position();
    Move(ControlAt(spaceSound, cutoffIndex), 11);
    Move(ControlAt(spaceGlobal, reverbTimeIndex), 33);
    Press(Qt::Key_F3);
    const int templateResonance = ControlAt(spaceSound, resonanceIndex)->Position();
    ASSERT_NE(templateResonance, 99);
    Move(ControlAt(spaceSound, resonanceIndex), 99);  // part 3's

    // Ctrl+S without a file name asks for one, in the Project folder.
    QString shownFolder;
    QStringList filters;
    ChooseFileInNextDialog(QString::fromStdString(Path("Project/first")), &shownFolder, &filters);
    Press(Qt::Key_S);
    const QString first = QString::fromStdString(Path("Project/first.zdp"));
    EXPECT_EQ(shownFolder, QString::fromStdString(Path("Project")));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Project files (*.zdp)")});
    ASSERT_EQ(LoadBytes(first.toStdString()).size(), 1968017u) << "the default extension";
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("first - Zendari"));
    for (int p = 0; p < numParts; ++p) {
        EXPECT_EQ(Store().bankNumber[p], 0) << p;
        EXPECT_EQ(Store().programNumber[p], p) << p;
    }
    EXPECT_EQ(Frame().ToolBar().BankSelector().currentText(), QStringLiteral("Project bank"));
    EXPECT_EQ(Frame().ToolBar().ProgramSelector().currentIndex(), 2) << "part 3's program";

    // The project's title goes into the project and the window title.
    WhenModalOpens([](QWidget& dialog) {
        // "Go !" opens web pages only, never what a project names otherwise.
        ControlIn<QLineEdit>(dialog, 1961).setText(QStringLiteral("file:///etc/passwd"));
        ControlIn<QPushButton>(dialog, 1963).click();
        ControlIn<QLineEdit>(dialog, 1960).setText(QStringLiteral("Night drive"));
        ControlIn<QLineEdit>(dialog, 1961).setText(QStringLiteral("https://example.org/night"));
        ControlIn<QPlainTextEdit>(dialog, 1962).setPlainText(QStringLiteral("Slow pads"));
        ControlIn<QPushButton>(dialog, 1).click();
    });
    Press(Qt::Key_I);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("*first - Zendari   Night drive"))
        << "the information is an unsaved change";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Web page not found"));
    told.clear();
    Press(Qt::Key_S);  // writes without asking

    // New: the template's sound and no file name.
    Press(Qt::Key_N);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("New project - Zendari"));
    EXPECT_FALSE(Frame().View().Session().hasFileName);
    EXPECT_EQ(ControlAt(spaceSound, resonanceIndex)->Position(), templateResonance);
    EXPECT_EQ(ControlAt(spaceGlobal, reverbTimeIndex)->Position(), templateReverbTime);

    // Open: the pages as they were saved.
    ChooseFileInNextDialog(first);
    Press(Qt::Key_O);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("first - Zendari   Night drive"));
    EXPECT_EQ(Data().editedPart, 2);
    EXPECT_EQ(ControlAt(spaceSound, resonanceIndex)->Position(), 99);
    EXPECT_EQ(ControlAt(spaceGlobal, reverbTimeIndex)->Position(), 33);
    Press(Qt::Key_F1);
    EXPECT_EQ(ControlAt(spaceSound, cutoffIndex)->Position(), 11);
    EXPECT_EQ(Frame().RecentProjects().value(0), first);

    // A file that is no project: told with its name and the problem; the
    // project and its file name stay, so Save does not write over it.
    const std::string broken = Path("Project/broken.zdp");
    const Bytes garbage(100, 0xA5);
    {
        std::ofstream(broken, std::ios::binary)
            .write(reinterpret_cast<const char*>(garbage.data()), 100);
    }
    told.clear();
    ChooseFileInNextDialog(QString::fromStdString(broken));
    Press(Qt::Key_O);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(QString::fromStdString(broken)));
    EXPECT_TRUE(told[0].detail.contains(QStringLiteral("too short")) ||
                told[0].detail.contains(QStringLiteral("version")))
        << told[0].detail.toStdString();
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("first - Zendari   Night drive"));
    EXPECT_EQ(ControlAt(spaceSound, cutoffIndex)->Position(), 11);
    Move(ControlAt(spaceSound, cutoffIndex), 12);
    Press(Qt::Key_S);
    EXPECT_EQ(LoadBytes(broken), garbage);
    EXPECT_EQ(Frame().RecentProjects(), QStringList{first}) << "the failed file is not recent";

    // The recent list after New.
    Press(Qt::Key_N);
    QAction* recent = RecentItem(Frame(), first);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), QStringLiteral("&1 first.zdp"));
    recent->trigger();
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("first - Zendari   Night drive"));
    EXPECT_EQ(ControlAt(spaceSound, cutoffIndex)->Position(), 12) << "the last save";

    // A file that cannot be written: told with its name, nothing lost.
    std::filesystem::remove(first.toStdString());
    std::filesystem::create_directories(first.toStdString() + "/inside");
    told.clear();
    Press(Qt::Key_S);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains(first)) << told[0].text.toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(first.toStdString() + "/inside"));

    // The recent list is kept in the settings.
    Quit();
    Start();
    ASSERT_NE(RecentItem(Frame(), first), nullptr);
}

TEST_F(ProjectCommands, AProjectNamedOnTheCommandLineOpensAndAMissingTemplateIsTold) {
    Move(ControlAt(spaceSound, cutoffIndex), 7);
    Frame().Action(command::rate32000)->trigger();
    const std::string path = Path("Project/start.zdp");
    ASSERT_TRUE(WriteProjectFile(Store(), path).Ok());
    Quit();
    std::filesystem::remove(folder / "Project" / "new.zdp");
    Start(QString::fromStdString(path));
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("start - Zendari"));
    EXPECT_EQ(ControlAt(spaceSound, cutoffIndex)->Position(), 7);
    EXPECT_EQ(E().sampleRate, 32000) << "the project's rate";
    EXPECT_TRUE(Frame().Action(command::rate32000)->isChecked());
    EXPECT_TRUE(told.empty());

    Quit();
    told.clear();
    Start();
    EXPECT_TRUE(Told(QStringLiteral("new.zdp"))) << "the template that is not there";
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("New project - Zendari"));
    EXPECT_EQ(ControlAt(spaceSound, cutoffIndex)->Position(),
              DefaultPosition(spaceSound, cutoffIndex))
        << "the built-in sound";
}

TEST_F(ProjectCommands, SaveProgramInABankFileThatIsCreatedWithItsNames) {
    Move(ControlAt(spaceSound, cutoffIndex), 21);
    // The dialog starts on the part's program: its list entry without the number.
    const QString programShown = Frame().ToolBar().ProgramSelector().currentText().mid(4);
    WhenModalOpens([programShown](QWidget& dialog) {
        auto* banks = dialog.findChild<QComboBox*>(QStringLiteral("bankList"));
        auto* programs = dialog.findChild<QComboBox*>(QStringLiteral("programList"));
        auto* bankName = dialog.findChild<QLineEdit*>(QStringLiteral("bankName"));
        auto* programName = dialog.findChild<QLineEdit*>(QStringLiteral("programName"));
        if (!banks || !programs || !bankName || !programName) {
            ADD_FAILURE() << "a field is missing";
            dialog.close();
            return;
        }
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save program in ..."));
        EXPECT_EQ(banks->currentText(), QStringLiteral("Project bank"));
        EXPECT_EQ(programName->text(), programShown);
        banks->setCurrentIndex(7);
        emit banks->activated(7);
        EXPECT_EQ(bankName->text(), QStringLiteral("(empty bank)"));
        EXPECT_EQ(programs->count(), 128);
        programs->setCurrentIndex(2);
        emit programs->activated(2);
        bankName->setText(QStringLiteral("Leads"));
        programName->setText(QString::fromUtf8("S\u00e4ge lead"));
        ControlIn<QPushButton>(dialog, 1).click();
    });
    Frame().Action(command::saveProgramAs)->trigger();

    const Bytes file = LoadBytes(Path("Bank/ZDBank007.zdb"));
    ASSERT_EQ(file.size(), 168960u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), std::string("Leads\0", 6));
    EXPECT_EQ(file[32], 4) << "version";
    const std::size_t entry2 = 1024 + 2 * 1312;
    EXPECT_EQ(std::string(file.begin() + entry2, file.begin() + entry2 + 10),
              std::string("S\xe4ge lead\0", 10))
        << "Windows-1252";
    EXPECT_EQ(file[entry2 + 32 + cutoffIndex], 21) << "the edited sound";
    EXPECT_EQ(std::string(file.begin() + 1024, file.begin() + 1024 + 11), "new program");
    EXPECT_EQ(Store().bankNumber[0], 7);
    EXPECT_EQ(Store().programNumber[0], 2);
    EXPECT_EQ(Frame().ToolBar().BankSelector().currentText(), QStringLiteral("007 Leads"));
    EXPECT_EQ(Frame().ToolBar().ProgramSelector().currentText(),
              QString::fromUtf8("003 S\u00e4ge lead"));
}

}  // namespace
}  // namespace zendari::test
