// Judging programs by ear and by measure: the test phrase (three single
// notes, then a four-note chord) rendered for one program, with the figures
// the bank tests check: gated loudness, peak, DC offset and the time the
// sound takes to fall 60 dB after the last key is released; and the pitch of
// each of three keys, each played alone on a fresh instrument so that no
// release of an earlier note sounds under it. Single thread.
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
// The keys whose pitch is measured, and one of them played alone.
constexpr int pitchKeys[] = {48, 59, 69};
constexpr int pitchKeyCount = 3;
std::vector<NotePlay> PitchNote(int key);
constexpr double pitchNoteSeconds = 1.4;
// The pitch of a rendered PitchNote, in cents from its key; NaN when no
// periodicity is found.
double MeasurePitchCents(const RenderedSound& sound, int key);

struct ProgramFigures {
    double loudnessDb = 0.0;
    double peak = 0.0;
    double dc = 0.0;
    std::vector<double> pitchCents;  // per pitch key: the estimate against the key, NaN when none
    double fallSeconds = 0.0;        // after the last release; negative when it does not fall
};

// The phrase's figures and the pitches of the keys, each rendered here.
ProgramFigures MeasureProgram(const CompiledProgram& program, int rate, EngineTables* tables);
// The phrase plus the program's tail.
double PhraseSeconds(const CompiledProgram& program);

// One line: name, loudness, peak, dc, pitch errors, fall time.
std::string FiguresLine(const CompiledProgram& program, const ProgramFigures& f);

}  // namespace zendari::factory
