// Names in full on the real window: the toolbar's program box is as wide as
// its longest name when the window leaves room, keeps its first width and
// cuts the name (tooltip whole) when it does not, and its list opens wide
// enough; a modulation destination too long for its field is cut and shown
// whole in the tooltip; the part mixer names each part's program.
#include <QAbstractItemView>
#include <QComboBox>

#include "CControlToolBar.h"
#include "ElidedText.h"
#include "MenuFields.h"
#include "ProgramNames.h"
#include "StoredText.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int oscillatorTab = 1;
constexpr int destination2Id = 1673;  // "Modulation destination 2"

using NamesInFull = WindowFilesTest;

int LongestName(const QComboBox& box) {
    int widest = 0;
    for (int i = 0; i < box.count(); ++i)
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
    return widest;
}

TEST_F(NamesInFull, TheProgramBoxGrowsToItsLongestNameWithinTheWindow) {
    QComboBox& programs = Frame().ToolBar().ProgramSelector();
    const int longest = LongestName(programs);
    ASSERT_GT(longest, 140) << "the template's names are longer than the first width";
    EXPECT_GE(programs.view()->minimumWidth(), longest) << "the list opens wide enough";

    Frame().resize(1400, 700);
    QCoreApplication::processEvents();
    EXPECT_GT(programs.width(), longest) << "1400 pixels leave room for the whole name";

    Frame().resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(programs.width(), 140);
    EXPECT_LE(Frame().ToolBar().sizeHint().width(), 800) << "the toolbar fits the window";
}

TEST_F(NamesInFull, ALongDestinationIsCutAndItsTooltipShowsItWhole) {
    Frame().View().SelectTab(oscillatorTab);
    auto* destination =
        Frame().findChild<CZendariMenuField*>(QStringLiteral("ctl%1").arg(destination2Id));
    ASSERT_NE(destination, nullptr);
    ASSERT_EQ(destination->text(), QStringLiteral("WaveDelay input level"));
    EXPECT_GT(destination->fontMetrics().horizontalAdvance(destination->text()),
              destination->width())
        << "too long for its field at 800 pixels";
    EXPECT_EQ(destination->ToolTipNote(), destination->text());
    EXPECT_EQ(destination->toolTip(), QStringLiteral("Modulation destination 2"));

    Frame().resize(1600, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(destination->ToolTipNote(), QString()) << "whole, nothing to add";
}

TEST_F(NamesInFull, ThePartMixerNamesEachPartsProgram) {
    for (int part = 0; part < numParts; ++part) {
        auto* name =
            Frame().findChild<CElidedLabel*>(QStringLiteral("partProgram%1").arg(part + 1));
        ASSERT_NE(name, nullptr) << part;
        EXPECT_EQ(name->FullText(), FromStoredText(ProgramNameOf(Store(), part))) << part;
        EXPECT_FALSE(name->FullText().isEmpty()) << part;
    }
    // Part 1 plays the project bank's second program now.
    QComboBox& programs = Frame().ToolBar().ProgramSelector();
    programs.setCurrentIndex(1);
    emit programs.activated(1);
    QCoreApplication::sendPostedEvents();
    auto* first = Frame().findChild<CElidedLabel*>(QStringLiteral("partProgram1"));
    EXPECT_EQ(first->FullText(), FromStoredText(ProgramNameOf(Store(), 0)));
    EXPECT_EQ(first->FullText(), FromStoredText(ProgramNameOf(Store(), 1)));
}

}  // namespace
}  // namespace zendari::test
