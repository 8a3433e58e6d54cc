// Menu state and commands of the morph, with learn and forget passed on.
#include "CMorphMenuActions.h"

#include "MorphAssign.h"
#include "ParameterCatalogue.h"

namespace zendari {

// Joins two sources behind one menu interface: learn and forget pass to learn_ when one is
// attached, while the morph side is answered from data_ and its assignments are followed by
// assigned_.
CMorphMenuActions::CMorphMenuActions(SoundData& data, std::function<void()> assigned)
    : data_(data), assigned_(std::move(assigned)) {}

ParameterMenuState CMorphMenuActions::StateFor(const ContextTarget& target) const {
    // learn_ fills the state first; the morph fields are then overwritten, and outside spaceSound
    // no axis is marked.
    ParameterMenuState state = learn_ ? learn_->StateFor(target) : ParameterMenuState{};
    state.morphEnabled = target.space == spaceSound;
    for (int axis = 0; axis < morphAxes; ++axis)
        state.axisCarries[axis] =
            state.morphEnabled && AxisCarries(data_, axis, target.space, target.index);
    return state;
}

void CMorphMenuActions::Learn(const ContextTarget& target) {
    if (learn_) learn_->Learn(target);
}

void CMorphMenuActions::Forget(const ContextTarget& target) {
    if (learn_) learn_->Forget(target);
}

void CMorphMenuActions::AssignMorph(const ContextTarget& target, int axis,
                                    MorphOperation operation) {
    if (target.space != spaceSound) return;
    Assign(data_, operation, axis, {target.space, target.index, target.value, target.range});
    // Called last, so it sees the new assignment.
    if (assigned_) assigned_();
}

}  // namespace zendari
