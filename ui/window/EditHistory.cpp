// The undo history: snapshots at the start and the end of each outermost
// edit; their difference, when there is one, is the new step.
#include "EditHistory.h"

#include <algorithm>

#include "ParameterCatalogue.h"
#include "ParameterControlBase.h"

namespace zendari {

CEditHistory::CEditHistory(CEditRelay& relay, CZendariView& view, ProgramStore& store)
    : relay_(relay), access_{store.data, &store, &view, &relay, {}} {
    relay_.SetTarget(this);
}

void CEditHistory::SetPartSwitch(std::function<void(int)> selectPart) {
    access_.selectPart = std::move(selectPart);
}

QString CEditHistory::UndoName() const {
    return CanUndo() ? steps_[index_ - 1].Name() : QString();
}

QString CEditHistory::RedoName() const {
    return CanRedo() ? steps_[index_].Name() : QString();
}

// Counts the nesting; the outermost call alone takes the start state. While undo or redo runs,
// neither this nor EndEdit touches the count, so their pairs stay balanced.
void CEditHistory::BeginEdit(const EditStart& start) {
    if (putting_ || depth_++ > 0) return;
    start_ = start;
    TakeBefore();
}

// The editor now, with the state the control the user changed had before
// (it may show its new state already).
void CEditHistory::TakeBefore() {
    TakeSnapshot(access_, before_);
    if (!start_.control) return;
    const std::vector<CParameterControl*>& controls = relay_.Controls();
    const auto found = std::find(controls.begin(), controls.end(), start_.control);
    if (found == controls.end()) return;
    const std::size_t i = std::size_t(found - controls.begin());
    if (i < before_.controls.size()) before_.controls[i] = start_.before;
    const ParameterBinding& b = start_.control->Binding();
    // The snapshot built this record byte from the control's present position, so it has to be set
    // back along with the control's entry.
    if (b.space == spaceSound && b.index >= 0 && b.index < programRecordBytes)
        before_.sounds[before_.place.part].record[b.index] =
            static_cast<uint8_t>(start_.before.position);
}

void CEditHistory::EndEdit() {
    if (putting_ || depth_ == 0 || --depth_ > 0) return;
    // Passing before_ makes this snapshot read the rows that the first one read, even if the edit
    // selected another pattern.
    TakeSnapshot(access_, after_, &before_);
    EditStep step(start_.name, relay_.Controls(), before_, after_);
    if (step.Empty()) return;
    // The last recorded edit and this one must both allow joining and come from the same control,
    // with nothing left to redo. Joining is refused at the saved position: it leaves index_ as it
    // is, so the changed project would still count as saved.
    const bool joins = start_.joinsNext && lastJoins_ && lastControl_ == start_.control &&
                       start_.control && index_ == StepCount() && cleanIndex_ != index_ &&
                       index_ > 0;
    lastJoins_ = start_.joinsNext;
    lastControl_ = start_.control;
    Push(std::move(step), joins);
}

void CEditHistory::Push(EditStep&& step, bool joins) {
    if (joins) {
        steps_[index_ - 1].Join(std::move(step));
        Changed();
        return;
    }
    // A new edit takes the place of what could be redone.
    if (cleanIndex_ > index_) cleanIndex_ = -1;
    steps_.erase(steps_.begin() + index_, steps_.end());
    steps_.push_back(std::move(step));
    ++index_;
    // Dropping the oldest step moves the positions down by one: with 201 steps, index_ goes from
    // 201 to 200 and a cleanIndex_ of 5 becomes 4. A cleanIndex_ of 0 becomes -1, as undo can no
    // longer reach the saved state.
    if (StepCount() > historyDepth) {
        steps_.pop_front();
        --index_;
        cleanIndex_ = cleanIndex_ > 0 ? cleanIndex_ - 1 : -1;
    }
    Changed();
}

void CEditHistory::ChangedFromOutside(CParameterControl* control) {
    if (putting_) return;
    // A value from outside during an edit is not the user's.
    if (depth_ > 0) {
        const std::vector<CParameterControl*>& controls = relay_.Controls();
        const auto found = std::find(controls.begin(), controls.end(), control);
        if (control && found != controls.end()) {
            const std::size_t i = std::size_t(found - controls.begin());
            if (i < before_.controls.size()) before_.controls[i] = control->State();
        }
    }
    MarkChanged();
}

// The program and the controls it reloaded are not the edit's.
void CEditHistory::ProgramFromOutside() {
    if (!putting_ && depth_ > 0) TakeBefore();
}

void CEditHistory::MarkChanged() {
    // Listeners hear only the turn from unmodified to modified, so a stream of outside values does
    // not refresh the menu for each one.
    const bool was = IsModified();
    changedOutside_ = true;
    if (!was) Changed();
}

// Moves index_ back first, so that steps_[index_] is the step to reverse. putting_ keeps edits
// reported during PutBack from being recorded, and clearing lastJoins_ makes the next edit a step
// of its own. An open edit blocks undo, because its start snapshot would no longer fit.
void CEditHistory::Undo() {
    if (!CanUndo() || depth_ > 0) return;
    putting_ = true;
    --index_;
    steps_[index_].PutBack(access_, true);
    putting_ = false;
    lastJoins_ = false;
    Changed();
}

void CEditHistory::Redo() {
    if (!CanRedo() || depth_ > 0) return;
    putting_ = true;
    steps_[index_].PutBack(access_, false);
    ++index_;
    putting_ = false;
    lastJoins_ = false;
    Changed();
}

// Saved at 3, an edit moves index_ to 4 and undo brings it back to 3, which is unmodified again.
// An outside change is no step, so undo cannot clear it; MarkSaved and Clear do.
bool CEditHistory::IsModified() const {
    return changedOutside_ || index_ != cleanIndex_;
}

void CEditHistory::MarkSaved() {
    cleanIndex_ = index_;
    changedOutside_ = false;
    lastJoins_ = false;
    Changed();
}

void CEditHistory::Clear() {
    steps_.clear();
    index_ = 0;
    cleanIndex_ = 0;
    changedOutside_ = false;
    lastJoins_ = false;
    lastControl_ = nullptr;
    Changed();
}

void CEditHistory::Changed() {
    for (const auto& listener : listeners_) listener();
}

}  // namespace zendari
