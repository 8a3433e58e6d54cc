// The unit of a value text that shows a bare number: "Hz" for the cutoffs
// and free LFO rates, "s" for the envelope and portamento times, "%" for the
// wave modulation, "semitones" and "cents" for the pitch sliders, "BPM" or
// "%" for the sequencer tempo. Texts that carry their unit ("+3 dB",
// "12 ms", "1.2 k"), forms of their own ("1:3", "+1:02:30", "1/16") and
// numbers without a unit (levels of 0..1, resonances) have none here. The
// unit follows the part's modes where the text does: an untracked coarse
// pitch shows Hz, a fine pitch in ratio mode a factor. User-interface thread.
#pragma once

#include <string_view>

#include "SoundData.h"

namespace zendari {

std::string_view BareValueUnit(const SoundData& data, int part, int space, int index);

// Whether `text` is a bare number: blanks, a sign, digits and a decimal
// point, and nothing else.
bool IsBareNumber(std::string_view text);

}  // namespace zendari
