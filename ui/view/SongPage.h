// The "Song" page (dialog 187, "Song sequencer"): the song list, the entry to
// insert or to write into the selected entry (pattern group, bank and pattern,
// "Repeats"), "Insert >>", "<< Delete", "Edit >>", the part-mute buttons
// "01".."12" of the current entry, and song start and stop. The list follows
// the playing song from the snapshots the monitor pass posts, while this page
// or the sequencer page is shown. User-interface thread.
#pragma once

#include <array>
#include <vector>

#include "CParameterPage.h"
#include "EngineDimensions.h"
#include "SequencerDisplay.h"

class QSpinBox;
class QToolButton;

namespace zendari {

class CSongList;
class CZendariGroupButtons;
class CZendariTransportButton;

class CSongPage final : public CSequencerFollower {
public:
    CSongPage(CParameterPage& page, const ControlContext& context);

    // The list, the edit entry and the part buttons from the song data.
    void Reload() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildEntry();
    void BuildPartButtons();
    void BuildTransport();
    // The user selects a line: it becomes the current and the edit entry.
    void ChooseLine(int line);
    void Insert();
    void Delete();
    void Edit();
    void TogglePart(int partButton);
    void ShowEditEntry();
    void ShowPartMutes();
    // Puts the list's selection on the current entry's line, scrolled into view,
    // without choosing the entry again.
    void ShowCurrentLine();
    void ShowLive(const SequencerDisplay& display) override;
    bool PagesShown() const;

    CParameterPage& page_;
    ControlContext context_;
    CSongList* list_ = nullptr;
    std::vector<CZendariGroupButtons*> rows_;
    QSpinBox* repeats_ = nullptr;
    std::array<QToolButton*, numParts> partButtons_{};
    CZendariTransportButton* start_ = nullptr;
    CZendariTransportButton* stop_ = nullptr;
    int shownCurrent_ = -1;  // the song's current entry the list last followed
};

}  // namespace zendari
