// Setting a parameter of a part the way an editor control would: the byte is
// stored in the part's records and applied, through the bound control when
// the editor shows that part (so the registry holds the new position), else
// directly. Used by the command-line tools. User-interface thread.
#pragma once

#include <string_view>

#include "SoundData.h"

namespace zendari {

// Returns the applied text (produced only when the editor shows the part, or
// for global settings). Space 2 ignores `part`.
std::string_view EditParameter(SoundData& data, int part, int space, int index, int position);

}  // namespace zendari
