// The 8D page. Its "Volume" slider is the second control of "AMP Volume":
// the amplifier page's slider, bound later, is the one the registry reaches,
// so this one follows it whenever it may differ (shown, each live pass) and
// moves it on every user change, and both store the same byte.
#include "CMorphPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "CMorphLabelField.h"
#include "CMorphPad.h"
#include "CParameterPage.h"
#include "CZendariMeter.h"
#include "CZendariSlider.h"
#include "ContextMenus.h"
#include "EditRecording.h"
#include "MorphAssign.h"
#include "MorphProgram.h"
#include "PageTables.h"
#include "ParameterCatalogue.h"
#include "SoundData.h"

namespace zendari {

namespace {

constexpr int morphTab = 0;
constexpr int ampVolume = 20;
constexpr int labelFieldChars = 13;  // room for a 15-character label of average letters

// Grid cells around the pad (row, column) of quadrants 1..4, and whether the
// quadrant's two fields stand side by side.
struct PairPlace {
    int row;
    int column;
    bool sideBySide;
};
constexpr PairPlace pairPlaces[padQuadrants] = {
    {0, 1, true}, {1, 2, false}, {2, 1, true}, {1, 0, false}};

}  // namespace

CMorphPage::CMorphPage(const ControlContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      table_(new CParameterPage(PageTableForTab(morphTab), context, this)),
      pad_(new CMorphPad(*context.data, this)),
      actions_(*context.data, [this] { RefreshRangeMarkers(); }) {
    setObjectName(QStringLiteral("page181"));
    table_->setObjectName(QStringLiteral("page181sliders"));
    pad_->setObjectName(QStringLiteral("ctl%1").arg(morphPadId));
    // The pads move the morph, whose moves come from outside: no undo step,
    // but the project has changed.
    pad_->SetMovedHandler([this] {
        if (context_.edits) context_.edits->ChangedFromOutside(nullptr);
    });
    // The two sliders keep to their width; the pad takes the rest.
    for (CValueField* field : table_->findChildren<CValueField*>())
        field->setMaximumWidth(
            field->fontMetrics().horizontalAdvance(QStringLiteral("-100.00 dB")));
    table_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    auto* meter = new CZendariMeter(this);
    meter->setObjectName(QStringLiteral("ctl%1").arg(morphMeterId));
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    auto* padColumn = new QVBoxLayout;
    padColumn->addStretch(1);
    padColumn->addLayout(BuildPadArea());
    padColumn->addStretch(1);
    page->addLayout(padColumn, 1);
    page->addWidget(table_, 0);
    page->addWidget(meter, 0);

    volume_ = dynamic_cast<CZendariSlider*>(table_->Control(morphVolumeId));
    connect(volume_, &QSlider::valueChanged, this, [this] {
        if (ControlFor(*context_.data, spaceSound, ampVolume) != volume_)
            SetControlPosition(*context_.data, spaceSound, ampVolume, volume_->Position());
    });
}

QGridLayout* CMorphPage::BuildPadArea() {
    auto* area = new QGridLayout;
    area->addWidget(pad_, 1, 1);
    area->setColumnStretch(1, 1);
    for (int q = 0; q < padQuadrants; ++q) {
        const PairPlace& place = pairPlaces[q];
        auto* pair = new QWidget(this);
        QBoxLayout* box = place.sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(pair))
                                           : new QVBoxLayout(pair);
        box->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            const int axis = 2 * q + i;
            auto* field = new CMorphLabelField(context_, axis, pair);
            field->setObjectName(QStringLiteral("ctl%1").arg(morphLabelFirstId + axis));
            field->setFixedWidth(field->fontMetrics().averageCharWidth() * labelFieldChars);
            auto* caption = new QLabel(MorphAxisName(axis), pair);
            caption->setBuddy(field);
            auto* cell = new QHBoxLayout;
            cell->addWidget(caption);
            cell->addWidget(field);
            box->addLayout(cell);
            labels_[axis] = field;
        }
        area->addWidget(pair, place.row, place.column,
                        place.sideBySide ? Qt::AlignHCenter : Qt::AlignVCenter);
    }
    return area;
}

void CMorphPage::ShowMorph() {
    for (CMorphLabelField* field : labels_) field->ShowLabel();
    RefreshRangeMarkers();
    pad_->update();
}

void CMorphPage::RefreshRangeMarkers() {
    const SoundData& sound = *context_.data;
    for (CZendariSlider* slider : window()->findChildren<CZendariSlider*>()) {
        const ParameterBinding& b = slider->Binding();
        const auto mark = slider->IsBound() && b.space == spaceSound && b.part < 0
                              ? MorphMarkOf(sound, b.space, b.index)
                              : std::nullopt;
        if (mark)
            slider->SetMorphRange(mark->axis, mark->lower, mark->upper);
        else if (slider->HasMorphRange())
            slider->ClearMorphRange();
    }
}

void CMorphPage::ShowLivePositions() {
    MorphRefresh(*context_.data);
    FollowVolume();
    pad_->update();
}

void CMorphPage::showEvent(QShowEvent* event) {
    FollowVolume();
    QWidget::showEvent(event);
}

void CMorphPage::FollowVolume() {
    const ParameterControl* reached = ControlFor(*context_.data, spaceSound, ampVolume);
    if (!reached || reached == volume_ || reached->Position() == volume_->Position()) return;
    volume_->SetPosition(reached->Position());
    volume_->Apply();
}

}  // namespace zendari
