// The sequencer page: its table (tempo, key mode, key function) and its
// extension (the step columns, the pattern selector, the part's switches and
// the transport). The steps take the page's height; the other groups share a
// strip beneath them.
#include "SequencerPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "EditRecording.h"
#include "PageTables.h"
#include "ParameterCatalogue.h"
#include "ParameterControlBase.h"
#include "SequencerButtons.h"
#include "SequencerPatternRows.h"
#include "SequencerRuntime.h"
#include "SoundData.h"
#include "StepGrid.h"
#include "UiEvents.h"

namespace zendari {

namespace {

using K = PageControlKind;

// Builds the sequencer page's widgets and keeps them in step with the sound data and the running
// sequencer. The page table names MakeSequencerPage, which creates the extension; its constructor
// fills the groups and ends with a first Reload. Clicks write to the sound data or request a
// transport action. Snapshots arrive in ShowLive, which keeps the latest in shown_, so the
// position can be redrawn later without a new one. Messages to the frame are seen in eventFilter
// and refresh the step display, one selector row or everything.
enum Group { steps = 0, pattern = 1, tempoKeys = 2, playing = 3 };

// The strip under the steps: the pattern selection; tempo and keys; the
// part's switches beside the transport.
constexpr GroupRow groups[] = {
    {"Steps", 0, 0, 6, 12},
    {"Pattern", 6, 0, 1, 4},
    {"Tempo and keys", 6, 4, 1, 4},
    {"Sequencer", 6, 8, 1, 4},
};

// `group` is an index into groups, so the Group constants and that table must keep the same order.
constexpr Place At(int group, int row, int column, int rowSpan = 1) {
    return {group, row, column, rowSpan, 1};
}

// The column after the space is fixed at 0, so the space alone tells these rows apart. Only
// sliders get tick and page steps; selectors get 0 for both.
constexpr ControlRow SequencerRow(int id, PageControlKind kind, const char* name, int space,
                                  int range, int defaultPosition, const char* label, Place place) {
    ControlRow row{id, kind, name, space, 0, range, defaultPosition};
    row.tickFrequency = kind == K::slider ? 32 : 0;
    row.pageSize = kind == K::slider ? 8 : 0;
    row.label = label;
    row.place = place;
    return row;
}

constexpr int tempoSliderId = 1384;
constexpr int keyModeId = 1413;
constexpr int keyFunctionId = 1414;
constexpr int tempoOffsetBpm = 295;  // the tempo position of a linked part: 295 - bpm

constexpr ControlRow controls[] = {
    SequencerRow(tempoSliderId, K::slider, "Sequencer Tempo", spaceSeqTempo, 255, 194, nullptr,
                 At(tempoKeys, 0, 0, 3)),
    SequencerRow(keyModeId, K::selector, "Key mode", spaceKeyMode, 1, 0, "Key mode",
                 At(tempoKeys, 0, 1)),
    SequencerRow(keyFunctionId, K::selector, "Key function", spaceKeyFunction, 4, 0, "Key function",
                 At(tempoKeys, 1, 1)),
};

constexpr int groupIds[] = {1534, 1536, 1538, 1539};
constexpr int bankIds[] = {1540, 1541, 1542, 1543, 1544, 1545, 1546, 1547};
constexpr int numberIds[] = {1548, 1549, 1550, 1551, 1552, 1553, 1554, 1555};
constexpr int measureIds[] = {1556, 1557, 1558, 1559};

// ShowRow casts a row's index to PatternSelector, so the order here must follow the values of that
// enum.
const PatternRowSpec selectorRows[] = {
    {PatternSelector::group, "Group", groupIds},
    {PatternSelector::bank, "Bank", bankIds},
    {PatternSelector::number, "Pattern", numberIds},
    {PatternSelector::measure, "Measure", measureIds},
};

constexpr int sequencerOnId = 1451;
constexpr int restartWithPart1Id = 1457;
constexpr int ownTempoId = 1453;  // ticked: the tempo link is off
constexpr int startId = 1561;
constexpr int stopId = 1560;

CPageExtension* MakeSequencerPage(CParameterPage& page, const ControlContext& context) {
    return new CSequencerPage(page, context);
}

const PageTable sequencerPage{"Sequencer", 115, groups, controls, {}, MakeSequencerPage};

// The switch goes into column 0, which leaves column 1 of the same rows to the transport. The id
// becomes the object name, for example "ctl1451", and the grid's parent widget owns the box.
QCheckBox* AddSwitch(QGridLayout& grid, int row, int id, const QString& caption,
                     const QString& tip) {
    auto* box = new QCheckBox(caption, grid.parentWidget());
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    box->setToolTip(tip);
    grid.addWidget(box, row, 0);
    return box;
}

}  // namespace

const PageTable& SequencerPageTable() {
    return sequencerPage;
}

// The step grid, selector rows, switches and transport must all exist before the closing Reload,
// which uses them without null checks.
CSequencerPage::CSequencerPage(CParameterPage& page, const ControlContext& context)
    : CSequencerFollower(&page), page_(page), context_(context) {
    grid_ = new CStepGrid(context_, page_.GroupGrid(steps).parentWidget());
    QGridLayout& stepsGrid = page_.GroupGrid(steps);
    stepsGrid.addWidget(grid_, 0, 0);
    // The step columns take the group's height (their sliders grow with a
    // taller window) instead of keeping to its top.
    for (int r = 0; r < stepsGrid.rowCount(); ++r) stepsGrid.setRowStretch(r, r == 0 ? 1 : 0);
    // A changed selection reloads the whole page and not just its row, because the steps and the
    // title depend on it too.
    rows_ =
        AddPatternRows(page_.GroupGrid(pattern), 0, selectorRows, CaptionPlace::beside, context_,
                       [this](PatternSelector, int, bool changed) {
                           if (changed) Reload();
                       })
            .rows;
    BuildSwitches();
    BuildTransport();
    // The key selectors take the group's spare width, and stay together at
    // its top while the tempo slider takes its height.
    QGridLayout& tempoGrid = page_.GroupGrid(tempoKeys);
    tempoGrid.setColumnStretch(0, 0);
    tempoGrid.setRowStretch(0, 0);
    // The selectors sit in rows 0 and 1 and the slider spans rows 0 to 2, so stretching row 2 puts
    // the spare height below the selectors.
    tempoGrid.setRowStretch(2, 1);
    // The key selectors show their longest entry whole. In "Arpeggiate" the
    // note fields show transpositions instead of notes.
    for (int id : {keyModeId, keyFunctionId}) {
        CParameterControl* control = page_.Control(id);
        auto* box = control ? qobject_cast<QComboBox*>(&control->Widget()) : nullptr;
        if (!box) continue;
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The size hint is read after the policy is set, since the policy decides whether the hint
        // covers the entries.
        box->setMinimumWidth(box->sizeHint().width());
        // QComboBox emits activated only for a choice by the user, so showing a value from the
        // data does not trigger this grid reload.
        if (id == keyFunctionId)
            connect(box, &QComboBox::activated, this, [this] { grid_->Reload(); });
    }
    if (context_.frame) context_.frame->installEventFilter(this);
    Reload();
}

void CSequencerPage::BuildSwitches() {
    QGridLayout& grid = page_.GroupGrid(playing);
    sequencerOn_ = AddSwitch(grid, 0, sequencerOnId, QStringLiteral("Sequencer on"),
                             QStringLiteral("The part plays its steps while the sequencer runs"));
    restartWithPart1_ =
        AddSwitch(grid, 1, restartWithPart1Id, QStringLiteral("Restart with part 1"),
                  QStringLiteral("The part restarts its pattern whenever part 1 starts one"));
    ownTempo_ = AddSwitch(grid, 2, ownTempoId, QStringLiteral("Own tempo"),
                          QStringLiteral("The part runs at its own share of the common tempo"));
    // The edited part is looked up at each click, not when the switches are built, so the write
    // goes to the part shown now. The EditScope is a named local so that it lasts until the switch
    // is written.
    const auto store = [this](SequencerSwitch which, bool on) {
        const EditScope edit(context_.edits, QStringLiteral("Sequencer switch"));
        SoundData& sound = *context_.data;
        SetSequencerSwitch(sound, sound.editedPart, which, on);
    };
    // The switches use clicked, which setChecked does not emit, so ShowSwitches can update them
    // without storing the values back.
    connect(sequencerOn_, &QCheckBox::clicked, this,
            [store](bool on) { store(SequencerSwitch::sequencerOn, on); });
    connect(restartWithPart1_, &QCheckBox::clicked, this,
            [store](bool on) { store(SequencerSwitch::restartWithPart1, on); });
    connect(ownTempo_, &QCheckBox::clicked, this, [this, store](bool on) {
        // The link moves the tempo position: to the common tempo, or to 100 %.
        store(SequencerSwitch::tempoLink, !on);
        // Read again after the store, so the slider shows the position that the link change left.
        if (CParameterControl* tempoSlider = page_.Control(tempoSliderId))
            ShowSequencerValue(*tempoSlider);
    });
}

void CSequencerPage::BuildTransport() {
    QGridLayout& grid = page_.GroupGrid(playing);
    QWidget* box = grid.parentWidget();
    start_ = CreateTransportButton(TransportKind::start, startId,
                                   QStringLiteral("Start the sequencer from the first step"), box);
    stop_ = CreateTransportButton(TransportKind::stop, stopId,
                                  QStringLiteral("Stop the sequencer and its notes"), box);
    position_ = new QLabel(PositionText(0), box);
    position_->setObjectName(QStringLiteral("sequencerPosition"));
    position_->setToolTip(QStringLiteral("Bar, beat and tick the part being edited has played"));
    // A fixed-width font keeps the text from shifting as its digits change.
    position_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    position_->setAlignment(Qt::AlignCenter);
    grid.addWidget(start_, 0, 1);
    grid.addWidget(stop_, 1, 1);
    grid.addWidget(position_, 2, 1);
    connect(start_, &QToolButton::clicked, this, [this] {
        RequestTransport(*context_.data->synth, Transport::startPattern);
        // The posted message comes back through eventFilter, which calls Reload. Without a frame
        // there is nothing to post to, so the page reloads directly.
        if (!PostSequencerReload(context_.frame)) Reload();
    });
    connect(stop_, &QToolButton::clicked, this,
            [this] { RequestTransport(*context_.data->synth, Transport::stopPattern); });
}

void CSequencerPage::Reload() {
    for (const ControlRow& row : controls)
        if (CParameterControl* control = page_.Control(row.id)) ShowSequencerValue(*control);
    grid_->Reload();
    // ShowRow also refreshes the title, so Reload needs no call of its own for it.
    for (const CZendariGroupButtons* row : rows_) ShowRow(row->Row());
    ShowSwitches();
    ShowStepDisplay();
}

// Finds only the step grid's controls; this class reaches the tempo and key controls through
// page_.Control.
CParameterControl* CSequencerPage::Control(int id) const {
    return grid_->Control(id);
}

void CSequencerPage::ShowRow(int row) {
    // The index can come from a message's value, so one outside the rows is ignored.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_[row]->SetValue(SelectedValue(*context_.data, static_cast<PatternSelector>(row)));
    ShowTitle();
}

void CSequencerPage::ShowSwitches() {
    const SoundData& sound = *context_.data;
    const PartSequence& ps = sound.synth->sequencerData.parts[sound.editedPart];
    sequencerOn_->setChecked(SharedLoad(ps.sequencerOn) != 0);
    restartWithPart1_->setChecked(SharedLoad(ps.restartWithPart1) != 0);
    // The box shows the inverse of the stored word: a link of 0 means ticked, matching the !on
    // that its click handler stores.
    ownTempo_->setChecked(SharedLoad(ps.tempoLink) == 0);
}

// The steps' group names the pattern and measure they show, as the song list
// writes a pattern.
void CSequencerPage::ShowTitle() {
    const SoundData& sound = *context_.data;
    const int32_t code = EditedPattern(sound, sound.editedPart);
    // Group, number and measure count from 0 and are shown from 1, while the bank becomes a
    // letter. Values 0, 2 and 4 with measure 1 read "Steps of pattern 1 C 5, measure 2".
    const QString title = QStringLiteral("Steps of pattern %1 %2 %3, measure %4")
                              .arg(PatternValue(code, PatternSelector::group) + 1)
                              .arg(QChar(u'A' + PatternValue(code, PatternSelector::bank)))
                              .arg(PatternValue(code, PatternSelector::number) + 1)
                              .arg(SelectedValue(sound, PatternSelector::measure) + 1);
    if (auto* box = qobject_cast<QGroupBox*>(page_.GroupGrid(steps).parentWidget()))
        box->setTitle(title);
}

void CSequencerPage::ShowStepDisplay() {
    // Uses the last snapshot, which holds every part, so a change of the edited part can be shown
    // at once. Before the first snapshot the defaults apply: not running, pattern -1, position 0.
    const PartPosition& p = shown_.parts[context_.data->editedPart];
    grid_->ShowPlaying({shown_.running, p.pattern, p.noteStep, p.controlStep});
    position_->setText(PositionText(p.units));
}

void CSequencerPage::ShowLive(const SequencerDisplay& display) {
    // Stored first, because ShowStepDisplay and Reload below read shown_ and not the argument.
    shown_ = display;
    SoundData& sound = *context_.data;
    const PartSequence& ps = sound.synth->sequencerData.parts[sound.editedPart];
    // Only a part linked to the common tempo follows the external clock here; a part with its own
    // tempo keeps its slider position.
    if (display.externalSync && SharedLoad(ps.tempoLink) != 0) {
        if (CParameterControl* tempoSlider = page_.Control(tempoSliderId)) {
            const SequencerReadOnlyScope readOnly(sound);
            // A faster clock gives a lower position: 120 bpm gives 295 - 120 = 175, and the
            // measured range of 40 to 295 bpm maps to 255 down to 0.
            tempoSlider->SetPosition(tempoOffsetBpm - display.externalBpm);
            tempoSlider->Apply();
        }
    }
    ShowStepDisplay();
    // These buttons stand for pattern play, so while the song runs they get false, the same as
    // when stopped.
    const bool patternMode = display.running && !display.songMode;
    start_->ShowRunning(patternMode);
    stop_->ShowRunning(patternMode);
    // The snapshot holds neither the step data nor the selector values, so a pattern switch needs
    // a full read of the sound data.
    if (display.patternSwitched) Reload();
}

// The main window's sequencer messages; they go on to the window as well.
bool CSequencerPage::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == EventType(UiMessage::stepDisplay)) {
        ShowStepDisplay();
    } else if (type == EventType(UiMessage::sequencerValue)) {
        // The value is the index of the selector row to show again; the other rows and the steps
        // stay as they are.
        if (const auto* value = dynamic_cast<const ValueEvent*>(event)) ShowRow(value->Value());
    } else if (type == EventType(UiMessage::sequencerRefresh)) {
        Reload();
    }
    return false;
}

}  // namespace zendari
