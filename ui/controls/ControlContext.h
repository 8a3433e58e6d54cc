// What a parameter control needs around it: the sound-data store it applies
// to, the main window's router for its context menus, the receiver of the
// messages the sequencer buttons post, and the relay its user edits are
// reported to (EditRecording). Also the small interface through which
// the "MIDI Learn", "MIDI Forget" and "8D Morph" commands reach the
// controller map and the morph. User-interface thread.
#pragma once

#include <array>

#include "MorphAssign.h"

class QObject;

namespace zendari {

struct SoundData;
class CParameterControl;
class CEditRelay;

// Command numbers of the context menus.
namespace command {
constexpr int midiLearn = 32896;
constexpr int midiForget = 33149;
constexpr int morphFirst = 32898;  // + 5 * axis + operation
constexpr int morphLast = 32937;
constexpr int morphParameterList = 32938;
constexpr int destinationFirst = 32939;
constexpr int sourceFirst = 33021;
constexpr int inputFirst = 33042;
constexpr int arpKeyFirst = 33059;
constexpr int noteTimeFirst = 33070;
constexpr int voicesFirst = 33088;
constexpr int voicesLast = 33105;
constexpr int chordFirst = 32807;
}  // namespace command

constexpr int morphAxes = 8;        // "8D Morph  1 X" .. "8D Morph  4 Y"
constexpr int morphOperations = 5;  // MorphOperation upper .. clear

// The control that opened a context menu, taken when the menu opens.
struct ContextTarget {
    CParameterControl* control = nullptr;
    int space = -1;
    int index = -1;
    int value = 0;  // the parameter's value (a slider's is its range minus its position)
    int range = 0;
    bool allSteps = false;  // Ctrl was held: the choice goes to every step
};

// How the controller map and the morph want menu 183 shown for a target.
struct ParameterMenuState {
    bool learnEnabled = false;
    bool forgetEnabled = false;
    bool morphEnabled = false;
    std::array<bool, morphAxes> axisCarries{};  // check mark: the axis holds the parameter
};

// Carried out by the controller map (learn, forget) and the morph (assign).
class ParameterMenuActions {
public:
    virtual ~ParameterMenuActions() = default;
    virtual ParameterMenuState StateFor(const ContextTarget& target) const = 0;
    virtual void Learn(const ContextTarget& target) = 0;
    virtual void Forget(const ContextTarget& target) = 0;
    virtual void AssignMorph(const ContextTarget& target, int axis, MorphOperation operation) = 0;
};

// The main window's side of the context menus: a control registers itself
// before its menu opens, and the chosen command comes back through here.
class ContextMenuRouter {
public:
    virtual ~ContextMenuRouter() = default;
    virtual void RegisterContextTarget(const ContextTarget& target) = 0;
    virtual ParameterMenuState MenuStateForTarget() const = 0;
    virtual void RouteContextCommand(int command) = 0;
};

struct ControlContext {
    SoundData* data = nullptr;
    ContextMenuRouter* router = nullptr;  // none: commands go straight to the control
    QObject* frame = nullptr;             // receiver of the sequencer buttons' messages
    CEditRelay* edits = nullptr;          // where user edits are reported; none: not recorded
};

}  // namespace zendari
