// The test phrase and its figures.
#include "Audition.h"

#include <cmath>
#include <cstdio>

#include "SoundMeasures.h"

namespace zendari::factory {

namespace {

// The mixer's levels glide up from silence when an instrument is made, so
// the phrase starts after half a second.
constexpr double leadIn = 0.5;
constexpr double noteSeconds = 0.8;
constexpr double noteSpacing = 1.0;
constexpr double chordStart = leadIn + 3.0;
constexpr double chordSeconds = 1.0;
// The pitch is judged after the attack, over the rest of the held note.
constexpr double pitchFrom = 0.2;

}  // namespace

std::vector<NotePlay> TestPhrase() {
    std::vector<NotePlay> notes;
    const int singles[phraseSingleNotes] = {48, 60, 72};
    for (int i = 0; i < phraseSingleNotes; ++i)
        notes.push_back({singles[i], 100, leadIn + i * noteSpacing, noteSeconds});
    for (int key : {60, 64, 67, 72}) notes.push_back({key, 90, chordStart, chordSeconds});
    return notes;
}

double PhraseReleaseSeconds() {
    return chordStart + chordSeconds;
}

double PhraseSeconds(const CompiledProgram& program) {
    return PhraseReleaseSeconds() + program.tailSeconds + 0.5;
}

ProgramFigures MeasureProgram(const RenderedSound& sound) {
    const std::vector<float> mono = sound.Mono();
    const std::vector<double> blocks = BlockLevelsDb(mono, sound.rate);
    ProgramFigures f;
    f.loudnessDb = GatedLoudnessDb(blocks);
    f.peak = std::max(PeakOf(sound.left), PeakOf(sound.right));
    f.dc = MeanOf(mono, 0, mono.size());
    const std::vector<NotePlay> phrase = TestPhrase();
    for (int i = 0; i < phraseSingleNotes; ++i) {
        const NotePlay& n = phrase[i];
        const auto from = static_cast<std::size_t>((n.startSeconds + pitchFrom) * sound.rate);
        const auto to = static_cast<std::size_t>((n.startSeconds + n.durationSeconds) * sound.rate);
        const double hz = EstimatePitchHz(mono, sound.rate, from, to);
        f.pitchCents.push_back(hz > 0.0 ? CentsBetween(hz, KeyHz(n.key)) : NAN);
    }
    f.fallSeconds =
        FallTimeSeconds(blocks, static_cast<std::size_t>(PhraseReleaseSeconds() / blockSeconds));
    return f;
}

std::string FiguresLine(const CompiledProgram& p, const ProgramFigures& f) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%3d:%03d %-24s %6.1f dB  peak %5.3f  dc %+8.5f  pitch %+7.1f %+7.1f %+7.1f c  "
                  "fall %5.2f s / %.1f%s",
                  p.bank, p.number, p.name.c_str(), f.loudnessDb, f.peak, f.dc, f.pitchCents[0],
                  f.pitchCents[1], f.pitchCents[2], f.fallSeconds, p.tailSeconds,
                  p.pitched ? "" : "  (unpitched)");
    return line;
}

}  // namespace zendari::factory
