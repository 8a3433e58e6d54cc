// Formant per-part decoding and coefficient handoff.
#include "Formant.h"

namespace zendari {

FormantPartParams ReadFormantPartParams(const PartSlotArray&) { return {}; }

void FormantHandoff(Engine&, int, int) {}

}  // namespace zendari
