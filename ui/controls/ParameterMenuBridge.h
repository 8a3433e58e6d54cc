// The controller map's side of the controls' context menus: "MIDI Learn" is
// enabled on every registered control and arms the map with it (the next
// learnable controller takes it), "MIDI Forget" is enabled while some
// controller moves the control and clears every such controller. Attached to
// the 8D page's menu actions, so the window's one ParameterMenuActions serves
// the morph and the map. User-interface thread.
#pragma once

#include "ControlContext.h"

namespace zendari {

struct ControllerMap;

class CParameterMenuBridge final : public ParameterMenuActions {
public:
    // `map` and `data` outlive the bridge.
    CParameterMenuBridge(ControllerMap& map, SoundData& data) : map_(map), data_(data) {}

    ParameterMenuState StateFor(const ContextTarget& target) const override;
    void Learn(const ContextTarget& target) override;
    void Forget(const ContextTarget& target) override;
    // The morph's commands are not the map's.
    void AssignMorph(const ContextTarget&, int, MorphOperation) override {}

private:
    ControllerMap& map_;
    SoundData& data_;
};

}  // namespace zendari
