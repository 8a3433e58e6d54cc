// The song page: its table holds only the groups; the list, the entry
// editor, the part buttons and the transport are this extension. The page's
// pattern rows show the song's edit entry, which a choice of pattern here or
// on the sequencer page fills, so "Insert >>" inserts what the rows show.
#include "SongPage.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "EditRecording.h"
#include "PageTables.h"
#include "SequencerButtons.h"
#include "SequencerData.h"
#include "SequencerPatternRows.h"
#include "SequencerRuntime.h"
#include "SongEdit.h"
#include "SongList.h"
#include "SoundData.h"
#include "UiEvents.h"

namespace zendari {

namespace {

// Fills the song page's four groups with the list, the edit entry, the part buttons and the
// transport, and keeps them in step with the stored song. User actions change the song through the
// Song functions and then redraw what they touched; where the edited pattern may have moved, they
// also post a sequencer reload. In the other direction ShowLive follows the playing song from
// display snapshots, and an event filter on the frame refills the edit entry after a pattern
// choice. shownCurrent_ remembers the entry last followed, so that ShowLive can tell a move from a
// repeat. Entry n of the song stands on list line n + 1.
enum Group { entry = 0, songList = 1, transport = 2, partMute = 3 };

// The entry being edited on the left, its way into the list ("Insert >>")
// and out of it ("<< Delete") beside the list; the part buttons under the
// list, whose current entry they change.
constexpr GroupRow groups[] = {
    {"Entry", 0, 0, 8, 3},
    {"Song sequencer", 0, 3, 8, 9},
    {"Song transport", 8, 0, 1, 3},
    {"Part mute", 8, 3, 1, 9},
};

// An id's place in its array is the value its button stands for: 1925 at index 2 is group 3.
// Reordering the ids would change what the buttons select.
constexpr int groupIds[] = {1923, 1924, 1925, 1926};
constexpr int bankIds[] = {1927, 1928, 1929, 1930, 1931, 1932, 1933, 1934};
constexpr int numberIds[] = {1935, 1936, 1937, 1938, 1939, 1940, 1941, 1942};

// The specs hold spans into the id arrays above, so those arrays need static lifetime. PatternRows
// returns its rows in this same order.
const PatternRowSpec selectorRows[] = {
    {PatternSelector::group, "Group", groupIds},
    {PatternSelector::bank, "Bank", bankIds},
    {PatternSelector::number, "Pattern", numberIds},
};

constexpr int repeatsId = 1943;
constexpr int insertId = 1921;
constexpr int deleteId = 1922;
constexpr int editId = 1945;
constexpr std::array<int, numParts> partButtonIds = {1944, 1946, 1947, 1948, 1949, 1950,
                                                     1951, 1952, 1953, 1954, 1955, 1956};
constexpr int stopId = 1957;
constexpr int startId = 1958;
constexpr int maxRepeats = 255;

CPageExtension* MakeSongPage(CParameterPage& page, const ControlContext& context) {
    return new CSongPage(page, context);
}

const PageTable songPage{"Song", 187, groups, {}, {}, MakeSongPage};

QPushButton* AddButton(const QString& caption, int id, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    button->setToolTip(tip);
    return button;
}

Song& SongOf(const ControlContext& context) {
    return context.data->synth->sequencerData.song;
}

// The stored length is clamped before use, because ShowPartMutes relies on it to keep its index
// within song.entries. A stored -1 counts as an empty song.
int Length(const Song& song) {
    return std::clamp(SharedLoad(song.length), 0, songMaxLength);
}

}  // namespace

const PageTable& SongPageTable() {
    return songPage;
}

CSongPage::CSongPage(CParameterPage& page, const ControlContext& context)
    : CSequencerFollower(&page), page_(page), context_(context) {
    // The Group constants are positions in the groups table, so the enum and the table must keep
    // the same order.
    QGridLayout& listGrid = page_.GroupGrid(songList);
    list_ = new CSongList(listGrid.parentWidget());
    listGrid.addWidget(list_, 0, 0);
    list_->SetLineChosenHandler([this](int line) { ChooseLine(line); });
    BuildEntry();
    BuildPartButtons();
    BuildTransport();
    // The filter lets this page see pattern choices made on the sequencer page too. The frame may
    // be null, and then the page works without it.
    if (context_.frame) context_.frame->installEventFilter(this);
    // Comes last because it writes to the list, the selector rows, the repeats box and the part
    // buttons, which must all exist by then.
    Reload();
}

void CSongPage::BuildEntry() {
    QGridLayout& grid = page_.GroupGrid(entry);
    QWidget* box = grid.parentWidget();
    // Captions above their buttons: the list beside takes the width.
    const PatternRows added =
        AddPatternRows(grid, 0, selectorRows, CaptionPlace::above, context_,
                       [this](PatternSelector, int, bool changed) {
                           SoundData& sound = *context_.data;
                           // SelectPattern has already run, so EditedPattern returns the new
                           // choice. The entry's own repeats are passed back in, since the call
                           // sets pattern and repeats together.
                           SetSongEditEntry(sound, EditedPattern(sound, sound.editedPart),
                                            SharedLoad(SongOf(context_).edit.repeats));
                           if (changed) PostSequencerReload(context_.frame);
                       });
    rows_ = added.rows;
    // Three captioned rows use grid rows 0 to 5, so the repeats go on row 6, the action buttons on
    // row 7, and row 8 takes the spare height.
    const int next = added.nextRow;
    grid.addWidget(new QLabel(QStringLiteral("Repeats"), box), next, 0);
    repeats_ = new QSpinBox(box);
    repeats_->setObjectName(QStringLiteral("ctl%1").arg(repeatsId));
    repeats_->setRange(0, maxRepeats);
    repeats_->setToolTip(QStringLiteral("Repeats of the entry to insert"));
    grid.addWidget(repeats_, next, 1, Qt::AlignLeft);
    // The mirror of the pattern handler: the pattern code is read back unchanged and the repeats
    // are new. ShowEditEntry blocks this signal while it fills the box.
    connect(repeats_, &QSpinBox::valueChanged, this, [this](int repeats) {
        SetSongEditEntry(*context_.data, SharedLoad(SongOf(context_).edit.patternCode), repeats);
    });

    auto* actions = new QWidget(box);
    auto* line = new QVBoxLayout(actions);
    line->setContentsMargins(0, 6, 0, 0);
    QPushButton* insert =
        AddButton(QStringLiteral("Insert >>"), insertId,
                  QStringLiteral("Insert the entry after the selected line"), actions);
    QPushButton* edit =
        AddButton(QStringLiteral("Edit >>"), editId,
                  QStringLiteral("Give the current entry this pattern and repeats"), actions);
    QPushButton* remove = AddButton(QStringLiteral("<< Delete"), deleteId,
                                    QStringLiteral("Delete the selected entry"), actions);
    for (QPushButton* button : {insert, edit, remove}) line->addWidget(button);
    grid.addWidget(actions, next + 1, 0, 1, 2);
    grid.setRowStretch(next + 2, 1);
    connect(insert, &QPushButton::clicked, this, [this] { Insert(); });
    connect(edit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(remove, &QPushButton::clicked, this, [this] { Delete(); });
}

void CSongPage::BuildPartButtons() {
    QGridLayout& grid = page_.GroupGrid(partMute);
    for (int p = 0; p < numParts; ++p) {
        auto* button = new QToolButton(grid.parentWidget());
        button->setText(QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0')));
        button->setObjectName(QStringLiteral("ctl%1").arg(partButtonIds[p]));
        button->setToolTip(QStringLiteral("Mute or play part %1 in the current entry").arg(p + 1));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        grid.addWidget(button, 0, p);
        grid.setColumnStretch(p, 1);
        partButtons_[p] = button;
        // Parts count from 0 in this loop and in partButtons_, but TogglePart takes them from 1.
        // The clicked signal is used because setChecked does not emit it, so ShowPartMutes cannot
        // set off a toggle.
        connect(button, &QToolButton::clicked, this, [this, p] { TogglePart(p + 1); });
    }
}

void CSongPage::BuildTransport() {
    QGridLayout& grid = page_.GroupGrid(transport);
    QWidget* box = grid.parentWidget();
    start_ = CreateTransportButton(TransportKind::start, startId,
                                   QStringLiteral("Play the song from its current entry"), box);
    stop_ = CreateTransportButton(TransportKind::stop, stopId,
                                  QStringLiteral("Stop the song and its notes"), box);
    grid.addWidget(start_, 0, 0);
    grid.addWidget(stop_, 0, 1);
    // The buttons post a request and leave their own look alone; ShowLive lights them once a
    // snapshot reports the song as running.
    connect(start_, &QToolButton::clicked, this,
            [this] { RequestTransport(*context_.data->synth, Transport::startSong); });
    connect(stop_, &QToolButton::clicked, this,
            [this] { RequestTransport(*context_.data->synth, Transport::stopSong); });
}

// The list is rebuilt first, since ShowCurrentLine needs the new lines to select one of them.
void CSongPage::Reload() {
    list_->Rebuild(SongOf(context_));
    ShowCurrentLine();
    ShowEditEntry();
    ShowPartMutes();
}

void CSongPage::ShowCurrentLine() {
    const Song& song = SongOf(context_);
    const int length = Length(song);
    shownCurrent_ = SharedLoad(song.current);
    list_->SelectLine(length == 0 ? 0 : std::clamp(shownCurrent_ + 1, 0, length + 1));
}

void CSongPage::ChooseLine(int line) {
    if (!SongSelect(*context_.data, line)) return;
    // Noted here so that a snapshot reporting this same entry is not taken for a move and selected
    // a second time.
    shownCurrent_ = SharedLoad(SongOf(context_).current);
    ShowEditEntry();
    ShowPartMutes();
    PostSequencerReload(context_.frame);
}

void CSongPage::Insert() {
    // The scope lasts until the method returns, so the song change made below falls inside it.
    // Delete, Edit and TogglePart open theirs first for the same reason.
    const EditScope edit(context_.edits, QStringLiteral("Insert song entry"));
    // A negative selected line is raised to 0, the line ahead of the first entry.
    const SongChange change = SongInsert(*context_.data, std::max(list_->SelectedLine(), 0));
    if (!change.message.empty()) {
        // A message ends the insert before anything is redrawn. The text is passed with its
        // length, so it need not end in a null character.
        QMessageBox::warning(
            &page_, QString(),
            QString::fromUtf8(change.message.data(), qsizetype(change.message.size())));
        return;
    }
    if (!change.changed) return;
    list_->Rebuild(SongOf(context_));
    ShowCurrentLine();
    ShowEditEntry();
    ShowPartMutes();
    PostSequencerReload(context_.frame);
}

void CSongPage::Delete() {
    const EditScope edit(context_.edits, QStringLiteral("Delete song entry"));
    const SongChange change = SongDelete(*context_.data, list_->SelectedLine());
    if (!change.changed) return;
    list_->Rebuild(SongOf(context_));
    // The line to select comes from SongDelete's result and not from the current entry, as
    // ShowCurrentLine would take it. For that reason shownCurrent_ has to be brought up to date
    // separately.
    list_->SelectLine(change.selectedLine);
    shownCurrent_ = SharedLoad(SongOf(context_).current);
    ShowEditEntry();
    ShowPartMutes();
    PostSequencerReload(context_.frame);
}

void CSongPage::Edit() {
    const EditScope edit(context_.edits, QStringLiteral("Edit song entry"));
    if (!SongEdit(*context_.data)) return;
    // Editing neither adds nor removes entries, so redrawing the current entry's line is enough
    // and the list need not be rebuilt. The edit entry is the source here and keeps its display.
    const int line = SharedLoad(SongOf(context_).current) + 1;
    list_->RedrawLine(SongOf(context_), line);
    list_->SelectLine(line);
    ShowPartMutes();
}

void CSongPage::TogglePart(int partButton) {
    const EditScope edit(context_.edits, QStringLiteral("Song part mute"));
    if (SongTogglePart(*context_.data, partButton)) {
        const int line = SharedLoad(SongOf(context_).current) + 1;
        list_->RedrawLine(SongOf(context_), line);
        list_->SelectLine(line);
    }
    // Runs even if nothing was toggled: the click has already flipped the checkable button, and
    // this sets it back to what the song holds.
    ShowPartMutes();
}

void CSongPage::ShowEditEntry() {
    const SongEntry& edit = SongOf(context_).edit;
    const int32_t code = SharedLoad(edit.patternCode);
    // Row() returns the selector that AddPatternRows gave the row, so each row picks its own part
    // of the code whatever its position.
    for (CZendariGroupButtons* row : rows_)
        row->SetValue(PatternValue(code, static_cast<PatternSelector>(row->Row())));
    // Without the blocker setValue would emit valueChanged, and showing the entry would write it
    // back to the song.
    const QSignalBlocker quiet(repeats_);
    repeats_->setValue(SharedLoad(edit.repeats));
}

// A button is down while its part is muted in the current entry.
void CSongPage::ShowPartMutes() {
    const Song& song = SongOf(context_);
    const int current = SharedLoad(song.current);
    const bool valid = current >= 0 && current < Length(song);
    // A set bit means that the part plays. With a mask of 5, parts 1 and 3 are up and the others
    // down. If there is no valid current entry, all bits are taken as set and no button is down.
    const int32_t mask = valid ? SharedLoad(song.entries[current].playMask) : ~0;
    for (int p = 0; p < numParts; ++p) partButtons_[p]->setChecked((mask >> p & 1) == 0);
}

void CSongPage::ShowLive(const SequencerDisplay& display) {
    const bool songMode = display.running && display.songMode;
    start_->ShowRunning(songMode);
    stop_->ShowRunning(songMode);
    // The transport buttons are updated before this check, so they stay right on hidden pages.
    // While the pages are hidden shownCurrent_ keeps its old value, so the first snapshot after
    // one is shown still counts as a move and the list catches up.
    if (display.songCurrent == shownCurrent_ || !PagesShown()) return;
    const Song& song = SongOf(context_);
    const int length = Length(song);
    shownCurrent_ = display.songCurrent;
    const int line = length == 0 ? 0 : std::clamp(shownCurrent_ + 1, 0, length + 1);
    list_->SelectLine(line);
    // Moving the list's selection does not choose the entry, so the song is told separately. The
    // edit entry and the sequencer follow if SongSelect reports success; the part buttons are
    // refreshed either way.
    if (SongSelect(*context_.data, line)) {
        ShowEditEntry();
        PostSequencerReload(context_.frame);
    }
    ShowPartMutes();
}

// This page, or the sequencer page beside it among the tabs.
bool CSongPage::PagesShown() const {
    if (page_.isVisible()) return true;
    const QWidget* tabs = page_.parentWidget();
    // The sequencer page is found by its object name, "page" and its dialog number, among the
    // direct children of this page's parent. Without a parent or a match it counts as not shown.
    const auto* sequencer =
        tabs ? tabs->findChild<QWidget*>(QStringLiteral("page%1").arg(SequencerPageTable().dialog),
                                         Qt::FindDirectChildrenOnly)
             : nullptr;
    return sequencer && sequencer->isVisible();
}

// A pattern chosen on either page fills the edit entry's pattern. The
// message goes on to the main window as well.
bool CSongPage::eventFilter(QObject*, QEvent* event) {
    if (event->type() != EventType(UiMessage::songValue)) return false;
    const auto* value = dynamic_cast<const ValueEvent*>(event);
    // This page has three rows, so values 0 to 2 pass. Other values, and events of another class,
    // leave the edit entry alone.
    if (!value || value->Value() < 0 || value->Value() >= static_cast<int>(rows_.size()))
        return false;
    SoundData& sound = *context_.data;
    SetSongEditEntry(sound, EditedPattern(sound, sound.editedPart),
                     SharedLoad(SongOf(context_).edit.repeats));
    ShowEditEntry();
    return false;
}

}  // namespace zendari
