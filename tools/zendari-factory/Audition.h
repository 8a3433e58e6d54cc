// Judging programs by ear and by measure: the test phrase (three single
// notes an octave apart, then a four-note chord) rendered for one program,
// with the figures the bank tests check: gated loudness, peak, DC offset,
// the pitch of each single note against its key and the time the sound takes
// to fall 60 dB after the last key is released. Single thread.
#pragma once

#include <string>
#include <vector>

#include "FactoryContent.h"
#include "ProgramRender.h"

namespace zendari::factory {

// The phrase of the bank tests and the audition mode.
std::vector<NotePlay> TestPhrase();
// When the last key of the phrase is released, in seconds.
double PhraseReleaseSeconds();
// The single notes of the phrase (the first three entries).
constexpr int phraseSingleNotes = 3;

struct ProgramFigures {
    double loudnessDb = 0.0;
    double peak = 0.0;
    double dc = 0.0;
    std::vector<double> pitchCents;  // per single note: the estimate against the key, NaN when none
    double fallSeconds = 0.0;        // after the last release; negative when it does not fall
};

ProgramFigures MeasureProgram(const RenderedSound& sound);
// The phrase plus the program's tail.
double PhraseSeconds(const CompiledProgram& program);

// One line: name, loudness, peak, dc, pitch errors, fall time.
std::string FiguresLine(const CompiledProgram& program, const ProgramFigures& f);

}  // namespace zendari::factory
