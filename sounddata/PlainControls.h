// Plain controls: position holders that stand in for the editor's controls
// where there is no window (command-line tools, tests). One is bound for every
// parameter that has a control, loaded from the records of the part being
// edited, so the registry's positions (the other selector of a modulation
// slot, linked sliders, preset moves) work as in the editor. Outside changes
// are applied at once. User-interface thread.
#pragma once

#include <array>
#include <string_view>

#include "ControlRegistry.h"
#include "TextBuffer.h"

namespace zendari {

class PlainControl final : public ParameterControl, public ValueField {
public:
    void Attach(SoundData& owner, int space, int index, int position);

    int Position() const override { return position_; }
    void SetPosition(int position) override { position_ = position; }
    void PostPosition(int position) override;
    void ShowText(std::string_view text) override { shown_.Set(text); }

    // The last text shown in the control's value field.
    std::string_view ShownText() const { return shown_.View(); }

private:
    SoundData* owner_ = nullptr;
    int space_ = 0;
    int index_ = 0;
    int position_ = 0;
    TextBuffer shown_;
};

struct PlainControlSet {
    std::array<PlainControl, 512> sound;  // spaces 0 and 10
    std::array<PlainControl, 32> mixer;
    std::array<PlainControl, 128> global;
    std::array<std::array<PlainControl, 16>, 5> steps;  // spaces 3, 4, 5, 7, 11
    std::array<PlainControl, 3> single;                 // spaces 6, 8, 9
};

// Binds a plain control for every parameter with a control, at the position
// of the edited part's records (sound, mixer, global) or the default
// (sequencer spaces).
void BindPlainControls(SoundData& data, PlainControlSet& controls);

}  // namespace zendari
