// The editor view. The meters are found by their control ids on the visible
// page; the pages that hold them are filled in later work.
#include "CZendariView.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CKeyboardStrip.h"
#include "CMorphPage.h"
#include "CParameterPage.h"
#include "CZendariMeter.h"
#include "ControllerMap.h"
#include "LiveLevels.h"
#include "MorphProgram.h"
#include "SequencerDisplay.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "UiEvents.h"

namespace zendari {

namespace {

constexpr int morphTab = 0;
constexpr int formantTab = 3;
constexpr int filterAmpTab = 4;
constexpr int sequencerTab = 7;
constexpr int songTab = 8;
constexpr int partMixerTab = 9;
// The level field doubles as an index into a part's levels, so the master sides take negative
// values that no index can have. currentPart is also -1 but sits in the part field, so the two
// never meet.
constexpr int masterLeft = -1;
constexpr int masterRight = -2;
constexpr int currentPart = -1;

// Which level each meter image control shows: a part (or the current part)
// and its level, or a master side.
struct MeterRow {
    int tab;
    int id;
    int part;
    int level;
};

// The order here is shared with meters_: the constructor pushes one entry per row, and
// ShowLiveDisplays uses the same index for both.
constexpr MeterRow meterRows[] = {
    {partMixerTab, 1893, 0, levelPart},
    {partMixerTab, 1895, 1, levelPart},
    {partMixerTab, 1897, 2, levelPart},
    {partMixerTab, 1899, 3, levelPart},
    {partMixerTab, 1901, 4, levelPart},
    {partMixerTab, 1903, 5, levelPart},
    {partMixerTab, 1905, 6, levelPart},
    {partMixerTab, 1907, 7, levelPart},
    {partMixerTab, 1910, 8, levelPart},
    {partMixerTab, 1912, 9, levelPart},
    {partMixerTab, 1914, 10, levelPart},
    {partMixerTab, 1916, 11, levelPart},
    {partMixerTab, 1889, currentPart, masterLeft},
    {partMixerTab, 1891, currentPart, masterRight},
    {morphTab, 1959, currentPart, levelAmp},
    {filterAmpTab, 1898, currentPart, levelFilter1},
    {filterAmpTab, 1900, currentPart, levelAmp},
    {formantTab, 1896, currentPart, levelFilter2},
};

// The master rows must be sorted out first, since their negative level would index outside the
// part's array; their part field is not read. With part 5 edited, the row for 1898 reads
// levels.part[5][levelFilter1], while the row for 1895 reads part 1 whichever part is edited.
float LevelFor(const MeterRow& row, const LiveLevels& levels, int editedPart) {
    if (row.level == masterLeft) return levels.masterLeft;
    if (row.level == masterRight) return levels.masterRight;
    const int part = row.part == currentPart ? editedPart : row.part;
    return levels.part[part][row.level];
}

// A page in a scroll area of its own, so that the tab bar stays in view
// while a page taller or wider than the window scrolls; the area draws
// nothing itself, the page keeps the tab pane's look.
QScrollArea* ScrolledPage(QWidget& page) {
    auto* area = new QScrollArea;
    area->setObjectName(page.objectName() + QStringLiteral("Area"));
    // Lets the page grow with the viewport and stop shrinking at its minimum size, where the
    // scroll bars take over; otherwise its standing sliders would not follow the window.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(&page);
    // Must come after setWidget, which turns the page's background filling on.
    page.setAutoFillBackground(false);
    return area;
}

}  // namespace

CZendariView::CZendariView(const ControlContext& context, QWidget* parent)
    : QWidget(parent), context_(context), tabs_(new QTabWidget(this)) {
    tabs_->setObjectName(QStringLiteral("ctl1000"));
    tabs_->setDocumentMode(false);
    keyboard_ = new CKeyboardStrip(*context_.data, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_, 1);
    layout->addWidget(keyboard_);

    // Creation order and tab order are separate: pages_ is filled by tab number in whatever order
    // the pages are built, and the next loop adds the tabs from 0 upwards.
    const int* order = PageCreationOrder();
    for (int i = 0; i < tabCount; ++i) {
        const int tab = order[i];
        if (tab == morphTab) {
            morphPage_ = new CMorphPage(context_, tabs_);
            // The inner table page goes into pages_, so the loops over all pages reach its
            // controls too; the scroll area below gets the outer morph page instead.
            pages_[tab] = &morphPage_->TablePage();
        } else {
            pages_[tab] = new CParameterPage(PageTableForTab(tab), context_, tabs_);
        }
    }
    for (int tab = 0; tab < tabCount; ++tab) {
        QWidget* page = tab == morphTab ? static_cast<QWidget*>(morphPage_) : pages_[tab];
        pageAreas_[tab] = ScrolledPage(*page);
        tabs_->addTab(pageAreas_[tab], pages_[tab]->Title());
    }
    // Every page keeps at least the room the largest one needs, as pages of
    // one tab control do, so that a short window shortens no page's sliders
    // below that: it scrolls instead.
    QSize room;
    // The maximum is taken per dimension and completed before any page receives it: hints of
    // 600x400 and 500x450 give every page 600x450.
    for (QScrollArea* area : pageAreas_) room = room.expandedTo(area->widget()->minimumSizeHint());
    for (QScrollArea* area : pageAreas_) area->widget()->setMinimumSize(room);
    tabs_->setCurrentIndex(morphTab);
    // A meter that is not found is kept as null, so that later entries stay aligned with their
    // rows.
    for (const MeterRow& row : meterRows)
        meters_.push_back(
            tabs_->widget(row.tab)->findChild<CZendariMeter*>(QStringLiteral("ctl%1").arg(row.id)));

    StorePages();
    RefreshPartFlags(true);
}

CParameterControl* CZendariView::Control(int id) const {
    for (const CParameterPage* page : pages_)
        if (CParameterControl* control = page->Control(id)) return control;
    return nullptr;
}

void CZendariView::SelectTab(int tab) {
    if (tab >= 0 && tab < tabCount) tabs_->setCurrentIndex(tab);
}

ProjectLoad CZendariView::LoadProject(const std::filesystem::path& path) {
    if (!store_) return {};
    // Copied before OpenProject is handed session_, so that FinishLoad can put the old session
    // back when nothing was loaded.
    const ProjectSession before = session_;
    return FinishLoad(OpenProject(*store_, session_, path), before);
}

ProjectLoad CZendariView::LoadNewProject() {
    if (!store_) return {};
    const ProjectSession before = session_;
    return FinishLoad(NewProject(*store_, session_), before);
}

ProjectLoad CZendariView::LoadProjectImage(std::span<const uint8_t> image, const std::string& name) {
    if (!store_) return {};
    const ProjectSession before = session_;
    return FinishLoad(OpenProjectImage(*store_, image, name), before);
}

// The flags are refreshed in full even after a failed load, without relying on the mask shown
// before.
ProjectLoad CZendariView::FinishLoad(const ProjectLoad& load, const ProjectSession& before) {
    if (!load.loaded) session_ = before;
    RefreshPartFlags(true);
    return load;
}

void CZendariView::RefreshPages() {
    SoundData& sound = *context_.data;
    const int part = sound.editedPart;
    // Comes before ReloadControls, whose last step shows the morph state loaded here.
    LoadMorph(sound, part, sound.currentProgram[part], sound.currentLabels[part]);
    ReloadControls();
}

void CZendariView::StorePages() {
    StoreControls();
    SoundData& sound = *context_.data;
    const int part = sound.editedPart;
    StoreMorph(sound, part, sound.currentProgram[part], sound.currentLabels[part]);
}

void CZendariView::ReloadControls() {
    // Two passes over all pages: every program control stands at its new position before the first
    // one applies. In a single loop, the first page would apply while later pages still showed the
    // previous program.
    for (CParameterPage* page : pages_) page->ShowRecordPositions();
    for (CParameterPage* page : pages_) page->LoadFromRecords();
    morphPage_->ShowMorph();
}

void CZendariView::StoreControls() const {
    for (const CParameterPage* page : pages_) page->StoreToRecords();
}

void CZendariView::ShowProgramName(int part, const QString& name) {
    ShowPartProgramName(*pages_[partMixerTab], part, name);
}

void CZendariView::RefreshPartFlags(bool all) {
    const SoundData& sound = *context_.data;
    const uint32_t mask = sound.synth->engine.partSlots[sound.editedPart].U(slotSkipMask);
    // XOR leaves the bits that differ from what is shown, even if the edited part has changed
    // since: mask 0110 against shown 0011 gives 0101, so bit 2 is greyed and bit 0 enabled.
    const uint32_t changed = all ? ~0u : mask ^ shownSkipMask_;
    shownSkipMask_ = mask;
    if (changed == 0) return;
    for (CParameterPage* page : pages_) page->UpdatePartFlags(mask, changed);
}

void CZendariView::RefreshLiveDisplays() {
    Engine& engine = context_.data->synth->engine;
    if (engine.running.load(std::memory_order_acquire) == 0) return;
    PostSequencerDisplay(*context_.data->synth,
                         {pages_[sequencerTab]->Extension(), pages_[songTab]->Extension()});
    // Qt's event queue takes ownership of the event, hence the plain new, and delivers it to
    // event() on the view's own thread.
    QCoreApplication::postEvent(this, new LiveDisplayEvent(TakeLiveLevels(engine)));
}

bool CZendariView::event(QEvent* event) {
    if (event->type() == EventType(UiMessage::liveDisplays)) {
        // The cast relies on the type number alone, so only a LiveDisplayEvent may be sent under
        // this type.
        ShowLiveDisplays(static_cast<LiveDisplayEvent*>(event)->Levels());
        return true;
    }
    return QWidget::event(event);
}

void CZendariView::ShowLiveDisplays(const LiveLevels& levels) {
    const int shownTab = tabs_->currentIndex();
    for (std::size_t i = 0; i < std::size(meterRows); ++i) {
        const MeterRow& row = meterRows[i];
        // Meters on hidden tabs are skipped and keep their last image until a pass finds their tab
        // in front.
        if (row.tab != shownTab || !meters_[i]) continue;
        meters_[i]->SetImage(MeterImage(LevelFor(row, levels, context_.data->editedPart)));
    }
    morphPage_->ShowLivePositions();
    if (controllerMap_) DrainControllerValues(*controllerMap_, *context_.data);
    // Runs after the controller moves are drained, so a skip mask changed by one of them shows in
    // the same pass; false keeps the pass cheap when no bit differs.
    RefreshPartFlags(false);
}

}  // namespace zendari
