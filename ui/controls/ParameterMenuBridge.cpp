// Learn and forget through the control registry's addresses.
#include "ParameterMenuBridge.h"

#include "ControllerMap.h"
#include "ParameterControlBase.h"

namespace zendari {

// Passes the menu target's control to the controller map's functions. The bridge stores no
// answers, so each query reads the map and registry as they are now.
ParameterMenuState CParameterMenuBridge::StateFor(const ContextTarget& target) const {
    ParameterMenuState state;
    state.learnEnabled = FindControl(data_, target.control).has_value();
    state.forgetEnabled = HasAssignment(map_, data_, target.control);
    return state;
}

void CParameterMenuBridge::Learn(const ContextTarget& target) {
    ArmLearn(map_, data_, target.control);
}

void CParameterMenuBridge::Forget(const ContextTarget& target) {
    // Unqualified, the name would find this member instead.
    zendari::Forget(map_, data_, target.control);
}

}  // namespace zendari
