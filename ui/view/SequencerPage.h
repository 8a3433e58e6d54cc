// The "Sequencer" page (dialog 115): one measure of 16 steps of the pattern
// the part being edited edits, the pattern selection, tempo, key mode and key
// function, the part's sequencer switches, start and stop with the position
// played. The tempo and key controls are the page's table; the rest is this
// extension. It follows the running sequencer from the snapshots the monitor
// pass posts, and the main window's sequencer messages (step display, a
// selector row, full reload). User-interface thread.
#pragma once

#include <vector>

#include "CParameterPage.h"
#include "SequencerDisplay.h"

class QCheckBox;
class QLabel;

namespace zendari {

class CStepGrid;
class CZendariGroupButtons;
class CZendariTransportButton;

class CSequencerPage final : public CSequencerFollower {
public:
    CSequencerPage(CParameterPage& page, const ControlContext& context);

    // Every control from the data of the part being edited.
    void Reload() override;
    CParameterControl* Control(int id) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSwitches();
    void BuildTransport();
    void ShowRow(int row);
    void ShowSwitches();
    void ShowTitle();
    void ShowStepDisplay();
    void ShowLive(const SequencerDisplay& display) override;

    CParameterPage& page_;
    ControlContext context_;
    CStepGrid* grid_ = nullptr;
    std::vector<CZendariGroupButtons*> rows_;
    QCheckBox* sequencerOn_ = nullptr;
    QCheckBox* restartWithPart1_ = nullptr;
    QCheckBox* ownTempo_ = nullptr;
    CZendariTransportButton* start_ = nullptr;
    CZendariTransportButton* stop_ = nullptr;
    QLabel* position_ = nullptr;
    SequencerDisplay shown_;
};

}  // namespace zendari
