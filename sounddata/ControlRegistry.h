// The control registry: which editor control shows each parameter address,
// so that changes that do not come from a control (MIDI controllers, the 8D
// morph, preset choices, linked parameters) reach the control that shows the
// parameter. Controls are reached through a small interface that knows no
// toolkit; the Qt editor and the plain position holders of the command-line
// tools both implement it. User-interface thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zendari {

struct SoundData;

// What the registry needs of an editor control.
class ParameterControl {
public:
    virtual ~ParameterControl() = default;
    // The control's current position.
    virtual int Position() const = 0;
    // Moves the control without applying anything.
    virtual void SetPosition(int position) = 0;
    // A change from outside for the part being edited. A windowed control
    // posts it to itself and applies it later, in arrival order; a plain one
    // may apply it at once (SetControlPosition).
    virtual void PostPosition(int position) = 0;
};

// The text box under a control that shows its value text.
class ValueField {
public:
    virtual ~ValueField() = default;
    virtual void ShowText(std::string_view text) = 0;
};

struct RegistryEntry {
    ParameterControl* control = nullptr;
    ValueField* field = nullptr;
    int space = -1;  // the space bound (0 or 10 share the sound entries)
};

// Per space an array indexed by parameter index: 512 for spaces 0 and 10
// (the axis fields live at 299..306), 32 for the mixer, 128 for the globals,
// 16 for each per-step sequencer space and one each for spaces 6, 8 and 9.
struct ControlRegistry {
    std::array<RegistryEntry, 512> sound{};
    std::array<RegistryEntry, 32> mixer{};
    std::array<RegistryEntry, 128> global{};
    std::array<std::array<RegistryEntry, 16>, 5> steps{};  // spaces 3, 4, 5, 7, 11
    std::array<RegistryEntry, 3> single{};                 // spaces 6, 8, 9
};

struct ParameterAddress {
    int space = 0;
    int index = 0;
};

// A later binding for the same address replaces the earlier one; a space code
// above 11 or an index outside the space's array does nothing. The value
// field is kept for spaces 0..3 only.
void BindControl(SoundData& data, int space, int index, ParameterControl* control,
                 ValueField* field);
ParameterControl* ControlFor(const SoundData& data, int space, int index);
// The control re-reads its position and re-applies it with text.
void RefreshControl(SoundData& data, int space, int index);
// Moves the control and re-applies it with text.
void SetControlPosition(SoundData& data, int space, int index, int position);
// A value from outside (MIDI controller, 8D morph) for part `part`: sliders
// go to max - v, switches on for v >= 64, selectors to entry v, source,
// destination and input selectors to trunc(v * max / 127) with max 20, 54,
// 15; an axis field sets the part's axis target to v / 127. Nothing happens
// when no control is bound.
void SetFromOutside(SoundData& data, int part, int space, int index, int value);
// The bound control's position, or nothing when none is bound.
std::optional<int> ControlPosition(const SoundData& data, int space, int index);
std::optional<ParameterAddress> FindControl(const SoundData& data, const ParameterControl* control);
// The parameter's name (the control's tooltip).
std::string LabelOf(const SoundData& data, int space, int index);

}  // namespace zendari
