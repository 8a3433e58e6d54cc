// General MIDI figures of a pitched program, as a General MIDI player is
// judged: the velocity span (gated loudness of key 60 at velocity 127 less
// that at velocity 20, each note alone) and, at keys 36 to 84, how far the
// fundamental lies below the strongest of the first six harmonics (0 dB when
// it is the strongest), measured over the first half second of a note.
// Levels in dB. Single thread.
#pragma once

#include <array>
#include <string>

#include "FactoryContent.h"

namespace zendari::factory {

constexpr std::array<int, 5> fundamentalKeys = {36, 48, 60, 72, 84};
constexpr int softVelocity = 20;
constexpr int loudVelocity = 127;

struct GmFigures {
    double velocitySpanDb = 0.0;
    std::array<double, fundamentalKeys.size()> fundamentalDb{};
};

GmFigures MeasureGmFigures(const CompiledProgram& program, int rate, EngineTables* tables);

// One line: name, velocity span, fundamental at each key.
std::string GmFiguresLine(const CompiledProgram& program, const GmFigures& f);

}  // namespace zendari::factory
