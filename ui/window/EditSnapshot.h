// What the editor holds, as an undo step sees it: the states of the
// parameter controls (sound controls of the part being edited, the part
// mixer and the global settings), each part's bank, program and program
// records, each part's sequencer settings and the four rows of the pattern
// it edits, the song's entries, and the 8D assignments and labels of the
// part being edited. A step is the difference of two snapshots, and puts
// either side back. Which pattern and song line are being edited, and the
// 8D pads' positions, are where the user is, not what was edited: they
// belong to no step. User-interface thread.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "EditRecording.h"
#include "ProgramStore.h"
#include "SequencerData.h"
#include "SlotIds.h"

namespace zendari {

class CZendariView;

constexpr int morphEntryWords = 64;  // the part's slots 416..479

struct PartSound {
    int bank = noBank;
    int program = noProgram;
    ProgramRecord record{};
    AxisLabels labels{};
    ReservedBlock reserved{};
};

// keyFunction, keyMode, restartWithPart1, tempoLink, sequencerOn,
// tempoPosition.
using SequencerSettings = std::array<int32_t, 6>;

struct EditedRows {
    int32_t firstRow = 0;  // the pattern code
    std::array<PatternRow, measuresPerPattern> rows{};
};

struct SongEntries {
    std::array<SongEntry, songCapacity> entries{};
    int32_t length = 0;
};

struct MorphAssignments {
    std::array<uint32_t, morphEntryWords> entries{};
    std::array<uint8_t, morphAxisCount * axisLabelSize> labels{};
    bool operator==(const MorphAssignments&) const = default;
};

// Where the user was editing: the part and its pattern and measure.
struct EditPlace {
    int part = 0;
    std::array<int32_t, 4> pattern{};  // group, bank, number, measure
};

struct EditorSnapshot {
    EditPlace place;
    std::vector<ControlSetting> controls;  // parallel to the tracked controls
    std::array<PartSound, numParts> sounds{};
    std::array<SequencerSettings, numParts> settings{};
    std::array<EditedRows, numParts> rows{};
    SongEntries song;
    MorphAssignments morph;
};

// What a step needs to read and put back the editor.
struct EditorAccess {
    SoundData* data = nullptr;
    ProgramStore* store = nullptr;
    CZendariView* view = nullptr;
    const CEditRelay* relay = nullptr;
    std::function<void(int part)> selectPart;  // as the window selects a part
};

// The controls tracked by the relay, then the rest; the edited part's
// program as its controls hold it. The rows are those of the patterns the parts edit, or with
// `rowsAt` the rows that snapshot holds (an edit may move to another pattern).
void TakeSnapshot(const EditorAccess& access, EditorSnapshot& snapshot,
                  const EditorSnapshot* rowsAt = nullptr);

class EditStep {
public:
    // The difference of two snapshots of the tracked `controls`.
    EditStep(const QString& name, const std::vector<CParameterControl*>& controls,
             const EditorSnapshot& before, const EditorSnapshot& after);

    const QString& Name() const { return name_; }
    bool Empty() const;
    // Takes `later`, the step that followed this one, into this one: this
    // step's before, the later step's after.
    void Join(EditStep&& later);
    // The editor as it was before (undo) or after (redo) the step.
    void PutBack(const EditorAccess& access, bool toBefore) const;

private:
    template <typename Key, typename T>
    struct Change {
        Key key;  // the control, the part, or the part and row
        T before;
        T after;
    };
    struct RowKey {
        int part;
        int row;
        bool operator==(const RowKey&) const = default;
    };
    // Whether the step changed the part it was made on (its sound, its 8D
    // state, its sequencer), so that putting it back selects that part.
    bool TouchesEditedPart() const;
    void PutBackControls(bool toBefore, bool soundsReloaded) const;
    void PutBackSequencer(const EditorAccess& access, bool toBefore) const;

    QString name_;
    EditPlace place_;
    std::vector<Change<CParameterControl*, ControlSetting>> controls_;
    std::vector<Change<int, PartSound>> sounds_;
    std::vector<Change<int, SequencerSettings>> settings_;
    std::vector<Change<RowKey, PatternRow>> rows_;
    std::unique_ptr<std::array<SongEntries, 2>> song_;  // before, after; null: unchanged
    std::unique_ptr<std::array<MorphAssignments, 2>> morph_;
};

}  // namespace zendari
