// Filter per-part decoding and coefficient handoff.
#include "Filters.h"

namespace zendari {

FilterPartParams ReadFilterPartParams(const PartSlotArray&, int) { return {}; }

void FilterHandoff(Engine&, int, int) {}

}  // namespace zendari
