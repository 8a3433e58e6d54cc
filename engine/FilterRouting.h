// The fixed internal routing of a filter type: the numerator middle
// coefficients k1 and k2 of its two sections, the signal the second section
// reads and the signal added to its output. Written into the part's slots
// when "Filter 1 Type" / "Filter 2 type" is applied; the same for every voice.
#pragma once

#include "Engine.h"

namespace zendari {

// `filter` 0 for Filter 1 (slots 231, 232, 251, 252), 1 for Filter 2 (235,
// 236, 258, 259). Types outside 0..7 write nothing.
void WriteFilterTypeRouting(PartSlotArray& slots, int filter, int type);

}  // namespace zendari
