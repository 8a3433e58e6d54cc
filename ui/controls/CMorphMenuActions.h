// The morph's side of a slider's context menu: the check marks on the axes
// that carry the slider's parameter and the five assignment commands of each
// "8D Morph" sub-menu, after which the sliders' range markers are redrawn.
// "MIDI Learn" and "MIDI Forget" belong to the controller map: an object
// that serves them can be attached here, so that the main window keeps one
// ParameterMenuActions that serves both; without one they stay disabled.
// User-interface thread.
#pragma once

#include <functional>

#include "ControlContext.h"

namespace zendari {

class CMorphMenuActions final : public ParameterMenuActions {
public:
    // `assigned` runs after every assignment command (the range markers).
    CMorphMenuActions(SoundData& data, std::function<void()> assigned);

    // The controller map's learn and forget (null: none).
    void SetLearnActions(ParameterMenuActions* learn) { learn_ = learn; }

    ParameterMenuState StateFor(const ContextTarget& target) const override;
    void Learn(const ContextTarget& target) override;
    void Forget(const ContextTarget& target) override;
    void AssignMorph(const ContextTarget& target, int axis, MorphOperation operation) override;

private:
    SoundData& data_;
    std::function<void()> assigned_;
    ParameterMenuActions* learn_ = nullptr;
};

}  // namespace zendari
