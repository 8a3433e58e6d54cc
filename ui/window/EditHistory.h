// The undo history of the window: every edit the user makes (a parameter
// control, a program chosen in the toolbar, a pattern or song edit, a part
// mixer change, an 8D assignment or label) becomes one step, up to
// `historyDepth` steps; Undo and Redo put the editor and the engine back to
// either side of a step. Values from outside (MIDI controllers, the 8D
// morph's glide, MIDI program changes) are no steps: undo and redo put back
// only what the user's own edits changed, and leave the rest as it is.
// Whether the project has unsaved changes follows the history: the step the
// project was saved or loaded at, and any parameter moved from outside
// since (a MIDI program change is playing, and changes nothing of its own).
// User-interface thread only.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "EditRecording.h"
#include "EditSnapshot.h"

namespace zendari {

constexpr int historyDepth = 200;

class CEditHistory final : public EditRecorder {
public:
    // Records what `relay` reports, from now on. Everything given outlives
    // the history; the relay (the main window's) goes first.
    CEditHistory(CEditRelay& relay, CZendariView& view, ProgramStore& store);
    CEditHistory(const CEditHistory&) = delete;
    CEditHistory& operator=(const CEditHistory&) = delete;

    // Selecting the part being edited as the window does, for a step made
    // on another part.
    void SetPartSwitch(std::function<void(int part)> selectPart);
    // Called after every change of the steps or of the unsaved state.
    void AddChangeListener(std::function<void()> listener) {
        listeners_.push_back(std::move(listener));
    }

    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ < static_cast<int>(steps_.size()); }
    // What the next undo or redo puts back ("Filter 1 Cutoff", "Paste").
    QString UndoName() const;
    QString RedoName() const;
    void Undo();
    void Redo();
    int StepCount() const { return static_cast<int>(steps_.size()); }

    bool IsModified() const;
    // A change of the project that is no undo step (its information, a
    // program saved into a bank, values from outside).
    void MarkChanged();
    // The project as it stands is on disk.
    void MarkSaved();
    // A project was loaded: no steps, nothing unsaved.
    void Clear();

    void BeginEdit(const EditStart& start) override;
    void EndEdit() override;
    void ChangedFromOutside(CParameterControl* control) override;
    void ProgramFromOutside() override;

private:
    void TakeBefore();
    void Push(EditStep&& step, bool joins);
    void Changed();

    CEditRelay& relay_;
    EditorAccess access_;
    std::deque<EditStep> steps_;
    int index_ = 0;       // steps before this one are done
    int cleanIndex_ = 0;  // where the project was saved; -1: no longer reachable
    bool changedOutside_ = false;
    int depth_ = 0;         // nested edits open
    bool putting_ = false;  // undo or redo at work: nothing is recorded
    EditStart start_;
    EditorSnapshot before_;
    EditorSnapshot after_;
    bool lastJoins_ = false;  // the newest step takes a following edit of its control
    CParameterControl* lastControl_ = nullptr;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace zendari
