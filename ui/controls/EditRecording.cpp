// The edit relay between the controls and the edit history.
#include "EditRecording.h"

#include <algorithm>

namespace zendari {

// Forwards edit reports to the attached recorder, dropping them while there is none, and keeps the
// list of bound controls.
void CEditRelay::BeginEdit(const EditStart& start) {
    if (target_) target_->BeginEdit(start);
}

void CEditRelay::EndEdit() {
    if (target_) target_->EndEdit();
}

void CEditRelay::ChangedFromOutside(CParameterControl* control) {
    if (target_) target_->ChangedFromOutside(control);
}

void CEditRelay::ProgramFromOutside() {
    if (target_) target_->ProgramFromOutside();
}

void CEditRelay::Track(CParameterControl& control) {
    // A control bound again keeps its first place and is not listed twice, so the list stays in
    // order of first binding.
    if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end())
        controls_.push_back(&control);
}

void CEditRelay::Untrack(CParameterControl& control) {
    std::erase(controls_, &control);
}

}  // namespace zendari
