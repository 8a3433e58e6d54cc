// The 8D morph: loading a part's axes from and storing them into a program
// record and its axis labels (whenever a program is loaded into or stored
// from a part), the axis label texts of the part being edited, and the
// periodic application that moves every assigned parameter of the part
// being edited as the current positions glide. Record bytes 299..306 and
// 307..314 hold trunc(128 x position) of the target and current positions,
// bytes 416..671 the 64 entries most significant byte first.
// User-interface thread.
#pragma once

#include <string>
#include <string_view>

#include "SoundData.h"

namespace zendari {

constexpr int axisLabelChars = axisLabelSize - 1;  // at most 15 characters

// Target and current positions (byte / 128, kept to 0..1) and the
// assignments into `part`'s slots; for the part being edited the labels
// into the editor's label texts. The loaded current positions count as
// applied: the record's parameter bytes already hold what the morph set.
void LoadMorph(SoundData& data, int part, const ProgramRecord& record, const AxisLabels& labels);
// The inverse: positions as trunc(128 x position), entries most significant
// byte first; for the part being edited the label texts (at most 15
// characters, zero-filled), another part's labels are left as they are.
void StoreMorph(const SoundData& data, int part, ProgramRecord& record, AxisLabels& labels);

// The label text of axis k as the label field shows it, and an edit of it
// (cut to 15 characters).
std::string AxisLabelText(const SoundData& data, int axis);
void SetAxisLabelText(SoundData& data, int axis, std::string_view text);

// The editor's periodic refresh: for each axis whose current position x has
// moved by 0.001 or more since it was last applied, every entry of the axis
// sends its parameter, from outside, the value
// trunc((x + 0.003) x upper + (1 - x) x lower), kept to the values the
// parameter's control takes (0..max for a slider, 0..255 else). An entry
// whose parameter has no control applies nothing.
void MorphRefresh(SoundData& data);
// The same for any part (a plug-in applies the axes of every part).
void MorphRefreshPart(SoundData& data, int part);

// Target and current position of axis k of the part being edited at once,
// and the axes counted as not yet applied, so that the next refresh sets
// every assigned parameter (the command-line tools' starting positions).
void SetMorphPosition(SoundData& data, int axis, double position);
// Only the target: the current position glides there at the morph speed.
void SetMorphTarget(SoundData& data, int axis, double position);

}  // namespace zendari
