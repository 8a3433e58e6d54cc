// The instrument the compiler works on: a whole synthesizer with a plain
// control bound for every parameter, so that every setting of a source goes
// through the editor's own edit path and every value is matched against the
// text the control shows at each of its positions (at 44,100 Hz, the rate
// that the times and delays of the sources are written for). Single thread.
#pragma once

#include <string_view>

#include "Instrument.h"
#include "ParameterNames.h"
#include "ValueMatch.h"

namespace zendari::factory {

constexpr int referenceRate = 44100;

class Workbench {
public:
    Workbench();

    SoundData& Data() { return *instrument_.data; }
    Synth& Synthesizer() { return *instrument_.synth; }
    ProgramStore& Store() { return *instrument_.programs; }
    const ParameterNames& Names() const { return names_; }

    // Makes `part` the part being edited, its controls showing its records.
    void Edit(int part);
    // Puts a program into the part being edited: its record and labels
    // become the current program, the controls and the 8D page show it and
    // it is applied.
    void LoadProgram(const ProgramRecord& record, const AxisLabels& labels);
    // The current program as the editor stores it: every control's
    // position, the 8D positions and assignments, the axis labels.
    void CaptureProgram(ProgramRecord& record, AxisLabels& labels);

    // The position at which the control of (space, index) of the part being
    // edited shows `value`; switches take "on"/"off", selectors their entry
    // names, sliders that show no text their value 0..max (max - position).
    MatchResult PositionFor(int space, int index, std::string_view value);
    // Sets the parameter of the part being edited as its control would.
    void Set(int space, int index, int position);
    // Both: false with the reason in `error` when the value does not match.
    bool SetByValue(int space, int index, std::string_view value, std::string& error);

private:
    std::vector<ShownValue> ShownTexts(int space, int index);

    Instrument instrument_;
    ParameterNames names_;
};

}  // namespace zendari::factory
