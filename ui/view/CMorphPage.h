// The "8D Access" page (dialog 181): the pad in the middle with each
// quadrant's pair of label fields beside it (quadrant 1 above, 2 to the
// right, 3 below, 4 to the left), the "Speed" and "Volume" sliders of its
// page table and the amplifier meter (1959). It shows and edits the part's
// axis positions, assignments and labels (the program store loads them
// from the program and stores them back), moves the assigned parameters
// and redraws the pad on each live-display pass, owns the morph's side of
// the sliders' context menus and keeps every slider's range marker in step
// with the assignments. User-interface thread.
#pragma once

#include <QWidget>
#include <array>

#include "CMorphMenuActions.h"
#include "ControlContext.h"
#include "SlotIds.h"

class QGridLayout;

namespace zendari {

class CMorphLabelField;
class CMorphPad;
class CParameterPage;
class CZendariSlider;

// Control ids of the page's own fields.
constexpr int morphLabelFirstId = 1980;  // 1980..1987: "Morph 1-X" .. "Morph 4-Y"
constexpr int morphSpeedId = 1988;
constexpr int morphVolumeId = 1989;
constexpr int morphPadId = 1990;
constexpr int morphMeterId = 1959;

class CMorphPage final : public QWidget {
public:
    CMorphPage(const ControlContext& context, QWidget* parent = nullptr);

    // The page's table of sliders, loaded and stored with the other pages.
    CParameterPage& TablePage() const { return *table_; }
    CMorphPad& Pad() const { return *pad_; }
    CMorphLabelField& LabelField(int axis) const { return *labels_.at(std::size_t(axis)); }
    // The morph's side of the context menus; the controller map attaches its
    // learn and forget with SetLearnActions.
    CMorphMenuActions& MenuActions() { return actions_; }

    // The part being edited as its axes were loaded: the label fields, the
    // range markers and the pad.
    void ShowMorph();
    // Every slider of the window marks the axis that carries its parameter
    // in the part being edited, or shows no marker.
    void RefreshRangeMarkers();
    // The live-display pass: the assigned parameters follow the current
    // positions, the pad shows them.
    void ShowLivePositions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pad with each quadrant's pair of label fields around it.
    QGridLayout* BuildPadArea();
    void FollowVolume();

    ControlContext context_;
    CParameterPage* table_;
    CMorphPad* pad_;
    std::array<CMorphLabelField*, morphAxisCount> labels_{};
    CZendariSlider* volume_ = nullptr;
    CMorphMenuActions actions_;
};

}  // namespace zendari
