// The manual behind the Help menu: each help command and F1 open their page in
// the help window, the built manual has a page and a picture of the current
// program for every tab, its links lead somewhere, and the help window finds
// an installed manual before the build tree's.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "BrowserStandIn.h"
#include "HelpCommands.h"
#include "MainMenu.h"
#include "ManualHelp.h"
#include "PageTables.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

// A file that cannot be opened gives an empty text, so a missing page shows up as a failed search
// for its heading.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Uses the same search as the help window, starting from the folder of the running test program,
// so the tests read the manual that the window would show.
QDir BuiltManual() {
    return QDir(FindManualFolder(QCoreApplication::applicationDirPath()));
}

class ManualHelpTest : public UiTest {
protected:
    CHelpWindow* HelpWindow() const {
        // The commands object is found among the frame's children by name and then cast to its
        // class. The result is null if there is no such object, so callers check it before use.
        auto* help = dynamic_cast<CHelpCommands*>(
            frame->findChild<QObject*>(QStringLiteral("helpCommands")));
        return help ? help->Window() : nullptr;
    }
};

TEST_F(ManualHelpTest, EachHelpCommandAndF1OpenTheirPageOfTheManual) {
    const struct {
        int command;
        int tab;  // the tab shown when the command comes
        const char* page;
        const char* heading;
    } cases[] = {
        {command::helpTopics, 3, "index.html", "Zendari manual"},
        {command::helpIndex, 3, "keywords.html", "Index"},
        {command::helpHere, 1, "oscillator.html", "The Oscillator page"},
        {command::helpHere, 8, "song.html", "The Song page"},
        {command::helpHere, 0, "8d-access.html", "The 8D Access page"},
    };
    for (const auto& c : cases) {
        // The tab is chosen before the command because the page of helpHere depends on it. The
        // contents and the index come with tab 3 shown, which must make no difference to them.
        frame->View().SelectTab(c.tab);
        frame->Action(c.command)->trigger();
        CHelpWindow* help = HelpWindow();
        ASSERT_NE(help, nullptr) << c.page;
        EXPECT_TRUE(help->isVisible()) << c.page;
        EXPECT_EQ(help->Browser().source().fileName(), QLatin1String(c.page));
        EXPECT_TRUE(help->Browser().toPlainText().contains(QLatin1String(c.heading))) << c.page;
    }
    EXPECT_EQ(frame->findChildren<QWidget*>(QStringLiteral("helpWindow")).size(), 1)
        << "one help window serves every command";

    // F1 itself, from the keyboard, on the EG/LFO page.
    frame->activateWindow();
    // Keyboard shortcuts work only in the active window, and the help window opened above may have
    // taken that place. Without the wait the F1 key could go unheard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->View().SelectTab(5);
    QTest::keyClick(frame.get(), Qt::Key_F1);
    EXPECT_EQ(HelpWindow()->Browser().source().fileName(), QStringLiteral("eg-lfo.html"));
    EXPECT_TRUE(HelpWindow()->windowTitle().startsWith(QStringLiteral("The EG/LFO page")));
}

TEST_F(ManualHelpTest, LinksMoveInsideTheManualAndWebLinksGoToTheBrowser) {
    Browser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    frame->Action(command::helpTopics)->trigger();
    QTextBrowser& pages = HelpWindow()->Browser();

    // The signal is emitted instead of clicking on a word, so the test does not depend on the
    // page's layout. The relative address is resolved against the page shown, and its fragment is
    // kept for the jump to the section.
    emit pages.anchorClicked(QUrl(QStringLiteral("sound-output.html#jack")));
    EXPECT_EQ(pages.source().fileName(), QStringLiteral("sound-output.html"));
    EXPECT_EQ(pages.source().fragment(), QStringLiteral("jack"));

    emit pages.anchorClicked(QUrl(QStringLiteral("https://zendari.org/")));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://zendari.org/"))});
    EXPECT_EQ(pages.source().fileName(), QStringLiteral("sound-output.html"));

    // One step back leads from the sound output page to the contents page, which shows that the
    // web link left no entry of its own in the history.
    pages.backward();
    EXPECT_EQ(pages.source().fileName(), QStringLiteral("index.html"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST(BuiltManual, EveryTabHasItsPageAndAPictureOfItTakenByTheCurrentProgram) {
    const QDir manual = BuiltManual();
    ASSERT_TRUE(QFileInfo(manual.filePath(QStringLiteral("index.html"))).isFile())
        << manual.path().toStdString();
    // The pictures are compared with the program's file time: a rebuilt program needs new
    // pictures, or the manual would show old pages. Equal times are accepted.
    const QDateTime programBuilt = QFileInfo(QStringLiteral(ZENDARI_PROGRAM)).lastModified();
    QList<QImage> pictures;
    for (int tab = 0; tab < tabCount; ++tab) {
        const QString title = QString::fromUtf8(PageTableForTab(tab).title);
        const QString page = ReadText(manual.filePath(ManualPageForTab(tab)));
        const QString picture = QStringLiteral("pictures/") + ManualPictureForTab(tab);
        EXPECT_TRUE(page.contains(QStringLiteral("<h1 id=\"page\">The %1 page</h1>").arg(title)))
            << "no section for tab " << tab;
        EXPECT_TRUE(page.contains(QStringLiteral("src=\"%1\"").arg(picture)))
            << "the page of tab " << tab << " shows no " << picture.toStdString();

        const QString file = manual.filePath(picture);
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("png")) << file.toStdString();
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.size(), QSize(800, 600)) << "the window at its own size";
        // Every fourth pixel in both directions is enough: 200 * 150 = 30000 samples of the 800 by
        // 600 picture. An empty or plain window would give only a few colours, far from the 50
        // that must be exceeded.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 50) << file.toStdString() << " is no picture of a page";
        EXPECT_GE(QFileInfo(file).lastModified(), programBuilt)
            << file.toStdString() << " is older than the program";
        // Compares with the pictures of the earlier tabs only, so each pair is compared once; the
        // new picture is added afterwards, or it would be compared with itself. Two equal pictures
        // mean that a tab was not switched before its picture was taken.
        for (int other = 0; other < pictures.size(); ++other)
            EXPECT_NE(image, pictures[other]) << "tabs " << other << " and " << tab;
        pictures.push_back(image);
    }
}

TEST(BuiltManual, EveryLinkAndPictureOfEveryPageLeadsSomewhere) {
    const QDir manual = BuiltManual();
    const QStringList pages = manual.entryList({QStringLiteral("*.html")}, QDir::Files);
    // There must be more pages than tabs, since the contents page and others come on top of one
    // page for each tab. It also keeps the loops below from passing on an empty folder.
    ASSERT_GT(pages.size(), tabCount);
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    static const QRegularExpression anchor(QStringLiteral("id=\"([^\"]+)\""));
    QHash<QString, QSet<QString>> anchors;
    // The anchors of all pages are gathered before any link is checked, because a page may point
    // to a section of one that comes later in the list.
    for (const QString& page : pages)
        for (const auto& m : anchor.globalMatch(ReadText(manual.filePath(page))))
            anchors[page].insert(m.captured(1));
    for (const QString& page : pages) {
        const QString text = ReadText(manual.filePath(page));
        // A text mark of this form is a placeholder still to be filled in when the manual is
        // built.
        EXPECT_FALSE(text.contains(QStringLiteral("@ZENDARI_"))) << page.toStdString();
        for (const auto& m : reference.globalMatch(text)) {
            const QString target = m.captured(1);
            // Web addresses cannot be looked up in the folder, so they are left out; everything
            // else has to exist there.
            if (target.startsWith(QLatin1String("https://"))) continue;
            // "sound-output.html#jack" splits into the file and the section "jack". A link such as
            // "#page" has no file part and means the page it stands on, so the page's own name is
            // used in both lookups below.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString section = target.section(QLatin1Char('#'), 1);
            const QString where = page + QStringLiteral(" -> ") + target;
            EXPECT_TRUE(QFileInfo(manual.filePath(file.isEmpty() ? page : file)).isFile())
                << where.toStdString();
            if (!section.isEmpty()) {
                EXPECT_TRUE(anchors.value(file.isEmpty() ? page : file).contains(section))
                    << where.toStdString();
            }
        }
    }
}

TEST(ManualFolder, AnInstalledManualBesideTheProgramComesBeforeTheBuildTrees) {
    QTemporaryDir prefix;
    // Builds the layout of an installed program in a temporary folder: the program in bin and the
    // manual under share/doc, both below the same prefix.
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString program = prefix.filePath(QStringLiteral("bin"));
    const QString installed = prefix.filePath(QStringLiteral("share/doc/zendari/manual"));

    // Without an installed copy the build tree's is found.
    EXPECT_EQ(FindManualFolder(program), BuiltManual().path());
    ASSERT_TRUE(QDir().mkpath(installed));
    EXPECT_EQ(FindManualFolder(program), BuiltManual().path()) << "a folder without contents";
    // The contents page is what makes a folder count as a manual. An empty file is enough here, as
    // the search looks for the page and not at what it says.
    QFile contents(QDir(installed).filePath(QLatin1String(manualContentsPage)));
    ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
    contents.close();
    EXPECT_EQ(FindManualFolder(program), installed);
}

}  // namespace
}  // namespace zendari::test
