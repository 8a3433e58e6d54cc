// What each parameter does, in a sentence for the musician, found by the
// parameter's name (the name its control shows as tooltip). One entry serves
// a whole family of numbered parameters ("EG # Attack time" for EG 1..4).
// Used by context help. Any thread (constant data).
#pragma once

#include <QString>

namespace zendari {

// The sentence for the parameter called `name`, or empty when there is none.
QString ParameterPurpose(const QString& name);

}  // namespace zendari
