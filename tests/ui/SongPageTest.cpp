// The "Song" page on real widgets: the list's exact lines, inserting,
// editing, toggling parts and deleting through the buttons (also with the
// frame lines selected), "Song memory full" at the 256th entry, a selected
// entry becoming every part's pattern (the sequencer page follows), and the
// list following the rendered, playing song after a monitor pass.
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <thread>

#include "RenderCycle.h"
#include "SequencerButtons.h"
#include "SequencerRuntime.h"
#include "SongList.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

constexpr int songTab = 8;
constexpr int listId = 1909;
constexpr int insertId = 1921;
constexpr int deleteId = 1922;
constexpr int editId = 1945;
constexpr int repeatsId = 1943;
constexpr int groupIds[] = {1923, 1924, 1925, 1926};
constexpr int bankIds[] = {1927, 1928, 1929, 1930, 1931, 1932, 1933, 1934};
constexpr int numberIds[] = {1935, 1936, 1937, 1938, 1939, 1940, 1941, 1942};
constexpr int partButtonIds[] = {1944, 1946, 1947, 1948, 1949, 1950,
                                 1951, 1952, 1953, 1954, 1955, 1956};

// The frame lines: 19 dashes, the label, then 111 dashes.
QString FrameLine(const char* label) {
    return QStringLiteral("-------------------\t%1  \t").arg(QLatin1String(label)) +
           QString(111, QLatin1Char('-'));
}

// The line of entry `position` (from 1): group 1..4, bank letter, pattern
// 1..8, repeats, then " " for a part that plays and "X" for a muted one.
QString EntryLine(int position, int group, char bank, int number, int repeats,
                  const QString& marks = QStringLiteral("            ")) {
    QString line =
        QString::asprintf(" %03d\t%d  %c  %d\t%3d", position, group, bank, number, repeats);
    for (QChar mark : marks) line += QLatin1Char('\t') + mark;
    return line;
}

class SongPageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        frame->View().SelectTab(songTab);
    }
    Song& TheSong() { return synth->sequencerData.song; }
    QListWidget& List() { return *Find<QListWidget>(listId); }
    QStringList Lines() {
        QStringList lines;
        for (int i = 0; i < List().count(); ++i) lines << List().item(i)->text();
        return lines;
    }
    void Press(int id) { QTest::mouseClick(Find<QAbstractButton>(id), Qt::LeftButton); }
    void SelectLine(int line) {
        List().setCurrentRow(line);
        QCoreApplication::processEvents();
    }
    // Group, bank and pattern (0-based values) and repeats of the entry to insert.
    void ChooseEntry(int group, int bank, int number, int repeats) {
        Press(groupIds[group]);
        Press(bankIds[bank]);
        Press(numberIds[number]);
        Find<QSpinBox>(repeatsId)->setValue(repeats);
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(SongPageTest, InsertEditTogglePartsAndDeleteShowTheirLines) {
    EXPECT_EQ(Lines(), (QStringList{FrameLine("Start of song"), FrameLine("End of song")}));
    EXPECT_EQ(List().currentRow(), 0) << "row 0 while the song is empty";

    // With the start line selected, "Insert >>" puts the entry first.
    ChooseEntry(1, 2, 4, 3);
    Press(insertId);
    EXPECT_EQ(TheSong().length, 1);
    EXPECT_EQ(TheSong().entries[0].patternCode, 256 + 2 * 32 + 4 * 4);
    EXPECT_EQ(Lines(), (QStringList{FrameLine("Start of song"), EntryLine(1, 2, 'C', 5, 3),
                                    FrameLine("End of song")}));
    EXPECT_EQ(List().currentRow(), 1) << "the new entry's line is selected";

    // Inserting after line 1 makes a second entry.
    ChooseEntry(3, 7, 7, 255);
    Press(insertId);
    EXPECT_EQ(Lines().at(2), EntryLine(2, 4, 'H', 8, 255));
    EXPECT_EQ(List().currentRow(), 2);

    // Parts 1 and 12 muted in the current entry (the second): "X" in their
    // columns, their buttons down.
    Press(partButtonIds[0]);
    Press(partButtonIds[11]);
    EXPECT_EQ(TheSong().entries[1].playMask, 0x7FE);
    EXPECT_EQ(Lines().at(2), EntryLine(2, 4, 'H', 8, 255, QStringLiteral("X          X")));
    EXPECT_TRUE(Find<QAbstractButton>(partButtonIds[0])->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>(partButtonIds[1])->isChecked());

    // "Edit >>" gives the current entry the edited pattern and repeats; its
    // mask stays.
    ChooseEntry(0, 0, 1, 9);
    Press(editId);
    EXPECT_EQ(Lines().at(2), EntryLine(2, 1, 'A', 2, 9, QStringLiteral("X          X")));
    EXPECT_EQ(Lines().at(1), EntryLine(1, 2, 'C', 5, 3)) << "the other entry is untouched";
    EXPECT_EQ(List().currentRow(), 2);

    // Selecting line 1 makes entry 1 current: the selectors show it.
    SelectLine(1);
    EXPECT_EQ(TheSong().current, 0);
    EXPECT_TRUE(Find<QAbstractButton>(groupIds[1])->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>(bankIds[2])->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>(numberIds[4])->isChecked());
    EXPECT_EQ(Find<QSpinBox>(repeatsId)->value(), 3);
    EXPECT_FALSE(Find<QAbstractButton>(partButtonIds[0])->isChecked());

    // "<< Delete" removes it; line 1 stays selected and shows the former
    // second entry, renumbered.
    Press(deleteId);
    EXPECT_EQ(Lines(),
              (QStringList{FrameLine("Start of song"), EntryLine(1, 1, 'A', 2, 9, "X          X"),
                           FrameLine("End of song")}));
    EXPECT_EQ(List().currentRow(), 1);
    EXPECT_EQ(TheSong().current, 0);
}

// The twelfth part's column (the last tab stop, 309 dialog units) lies inside
// the list at the main window's first size, also beside its scroll bar.
TEST_F(SongPageTest, ThePartColumnsFitTheListAt800x600) {
    for (int i = 0; i < 100; ++i) TheSong().entries[i] = {PatternCode(0, 0, 0), 0, 1};
    TheSong().length = 100;
    frame->View().RefreshPages();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->size(), QSize(800, 600));
    EXPECT_TRUE(List().verticalScrollBar()->isVisible());
    const QList<qreal> stops = SongTabStops(List().fontMetrics());
    ASSERT_EQ(stops.size(), 14);
    EXPECT_LT(stops[0], stops[1]);
    EXPECT_DOUBLE_EQ(stops[13] - stops[12], stops[3] - stops[2]) << "16 units per part";
    EXPECT_LE(stops[13] + List().fontMetrics().horizontalAdvance(QStringLiteral("X")),
              List().viewport()->width());
}

TEST_F(SongPageTest, FrameLinesOnlyTakeInsertionAtTheStart) {
    ChooseEntry(0, 1, 0, 1);
    Press(insertId);
    ChooseEntry(0, 2, 0, 2);
    Press(insertId);
    const QStringList two = Lines();
    ASSERT_EQ(two.size(), 4);

    // The end line: insert and delete change nothing.
    SelectLine(3);
    Press(insertId);
    Press(deleteId);
    EXPECT_EQ(Lines(), two);
    EXPECT_EQ(TheSong().length, 2);
    // With a frame line selected, "Edit >>" and the part buttons act on the
    // entry selected last (the second, inserted last).
    ChooseEntry(0, 5, 0, 7);
    SelectLine(3);
    Press(editId);
    Press(partButtonIds[4]);
    EXPECT_EQ(TheSong().entries[1].patternCode, 5 * 32);
    EXPECT_EQ(TheSong().entries[1].repeats, 7);
    EXPECT_EQ(TheSong().entries[1].playMask, 0xFFF & ~(1 << 4));
    EXPECT_EQ(TheSong().entries[0].repeats, 1);

    // The start line: delete changes nothing, insert puts the entry first.
    SelectLine(0);
    Press(deleteId);
    EXPECT_EQ(TheSong().length, 2);
    Press(insertId);
    EXPECT_EQ(TheSong().length, 3);
    EXPECT_EQ(Lines().at(1), EntryLine(1, 1, 'F', 1, 7));
    EXPECT_EQ(Lines().at(2), EntryLine(2, 1, 'B', 1, 1)) << "the others move down";
}

TEST_F(SongPageTest, The256thEntryShowsSongMemoryFull) {
    for (int i = 0; i < 254; ++i) TheSong().entries[i] = {PatternCode(0, i % 8, 0), 0xFFF, 1};
    TheSong().length = 254;
    frame->View().RefreshPages();
    ASSERT_EQ(List().count(), 256);

    SelectLine(254);
    Press(insertId);  // the 255th
    EXPECT_EQ(TheSong().length, 255);
    ASSERT_EQ(List().count(), 257);
    EXPECT_EQ(List().currentRow(), 255);

    QString shown;
    QString title = QStringLiteral("not shown");
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            title = box->windowTitle();
            box->accept();
        }
    });
    Press(insertId);  // the 256th
    EXPECT_EQ(shown, QStringLiteral("Song memory full"));
    EXPECT_TRUE(title.isEmpty()) << "no title text";
    EXPECT_EQ(TheSong().length, 255) << "nothing changed";
    EXPECT_EQ(List().count(), 257);
}

TEST_F(SongPageTest, ASelectedEntryBecomesEveryPartsPatternOnTheSequencerPage) {
    // Group 3, bank "D", pattern 6.
    ChooseEntry(2, 3, 5, 0);
    Press(insertId);
    // Another pattern chosen on the sequencer page fills the edit entry.
    frame->View().SelectTab(7);
    QTest::mouseClick(Find<QAbstractButton>(1540), Qt::LeftButton);  // bank "A"
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(TheSong().edit.patternCode, PatternCode(2, 0, 5));
    frame->View().SelectTab(songTab);
    EXPECT_TRUE(Find<QAbstractButton>(bankIds[0])->isChecked());

    SelectLine(0);
    SelectLine(1);
    QCoreApplication::sendPostedEvents();
    for (const PartSequence& ps : synth->sequencerData.parts) {
        EXPECT_EQ(ps.group, 2);
        EXPECT_EQ(ps.bank, 3);
        EXPECT_EQ(ps.number, 5);
    }
    EXPECT_TRUE(Find<QAbstractButton>(1538)->isChecked()) << "sequencer page: group 3";
    EXPECT_TRUE(Find<QAbstractButton>(1543)->isChecked()) << "bank D";
    EXPECT_TRUE(Find<QAbstractButton>(1553)->isChecked()) << "pattern 6";
}

// The song rendered for real: its first entry (one step) plays once, then
// the second; after a monitor pass the list shows the second entry selected
// and the song's start and stop show that the song runs.
TEST_F(SongPageTest, TheListFollowsThePlayingSong) {
    PartSequence& part1 = synth->sequencerData.parts[0];
    part1.rows[PatternCode(0, 0, 0)].noteLength = 1;
    TheSong().entries[0] = {PatternCode(0, 0, 0), 0xFFF, 1};
    TheSong().entries[1] = {PatternCode(0, 1, 0), 0xFFF, 1};
    TheSong().length = 2;
    frame->View().RefreshPages();
    SelectLine(1);

    QTest::mouseClick(Find<CZendariTransportButton>(1958), Qt::LeftButton);
    E().running.store(1);
    // At 101 beats per minute a unit lasts trunc(44100 x 60 / (101 x 96)) =
    // 272 samples; the one-step entry lasts 24 units. Render 30 units.
    std::vector<float> left(32), right(32);
    for (int rendered = 0; rendered < 30 * 272; rendered += 32)
        RenderFloat(*synth, left.data(), right.data(), 32);
    ASSERT_TRUE(SequencerRunning(*synth));
    ASSERT_EQ(TheSong().current, 1);

    std::thread monitor([this] { frame->View().RefreshLiveDisplays(); });
    monitor.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(List().currentRow(), 2);
    EXPECT_TRUE(Find<QAbstractButton>(bankIds[1])->isChecked()) << "loaded as the edit entry";
    EXPECT_TRUE(Find<CZendariTransportButton>(1958)->ShowsRunning());
    EXPECT_TRUE(Find<CZendariTransportButton>(1957)->ShowsRunning());
    EXPECT_FALSE(Find<CZendariTransportButton>(1561)->ShowsRunning())
        << "the sequencer page's start shows pattern play only";

    QTest::mouseClick(Find<CZendariTransportButton>(1957), Qt::LeftButton);
    RenderFloat(*synth, left.data(), right.data(), 32);
    EXPECT_FALSE(SequencerRunning(*synth));
    std::thread again([this] { frame->View().RefreshLiveDisplays(); });
    again.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Find<CZendariTransportButton>(1958)->ShowsRunning());
}

}  // namespace
}  // namespace zendari::test
