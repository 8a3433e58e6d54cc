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
// The single notes start at 0.5, 1.5 and 2.5 s and the last is released at 3.3 s, so the chord at
// 3.5 s follows the same 0.2 s gap that separates the singles.
constexpr double chordStart = leadIn + 3.0;
constexpr double chordSeconds = 1.0;
// The pitch is judged after the attack, over the rest of the held note.
constexpr double pitchFrom = 0.2;
constexpr int ampVolumeIndex = 20;

}  // namespace

std::vector<NotePlay> TestPhrase() {
    std::vector<NotePlay> notes;
    const int singles[] = {48, 60, 72};
    for (int i = 0; i < 3; ++i)
        notes.push_back({singles[i], 100, leadIn + i * noteSpacing, noteSeconds});
    for (int key : {60, 64, 67, 72}) notes.push_back({key, 90, chordStart, chordSeconds});
    return notes;
}

double PhraseReleaseSeconds() {
    return chordStart + chordSeconds;
}

// With the default tail of 3.0 s this gives 4.5 + 3.0 + 0.5 = 8.0 s. The last half second leaves
// room to see the level after the expected end of the tail.
double PhraseSeconds(const CompiledProgram& program) {
    return PhraseReleaseSeconds() + program.notes.tailSeconds + 0.5;
}

std::vector<NotePlay> PitchNote(int key) {
    return {{key, 100, leadIn, noteSeconds}};
}

// The sound must come from PitchNote, since the window assumes a single note starting at leadIn.
// It covers 0.7 to 1.3 s, from after the attack until the key is released, about samples 30870 to
// 57330 at 44,100 Hz.
double MeasurePitchCents(const RenderedSound& sound, int key) {
    const std::vector<float> mono = sound.Mono();
    const auto from = static_cast<std::size_t>((leadIn + pitchFrom) * sound.rate);
    const auto to = static_cast<std::size_t>((leadIn + noteSeconds) * sound.rate);
    const double hz = EstimatePitchHz(mono, sound.rate, from, to);
    return hz > 0.0 ? CentsBetween(hz, KeyHz(key)) : NAN;
}

ProgramFigures MeasureProgram(const CompiledProgram& p, int rate, EngineTables* tables) {
    const RenderedSound sound =
        RenderProgram(p.record, p.labels, TestPhrase(), PhraseSeconds(p), rate, tables);
    const std::vector<float> mono = sound.Mono();
    const std::vector<double> blocks = BlockLevelsDb(mono, sound.rate);
    ProgramFigures f;
    f.loudnessDb = GatedLoudnessDb(blocks);
    // The peak is taken from each channel separately, so a peak on one side counts in full and is
    // not changed by mixing to mono.
    f.peak = std::max(PeakOf(sound.left), PeakOf(sound.right));
    f.dc = MeanOf(mono, 0, mono.size());
    // The fall is timed from the level block that holds the last release, 4.5 s into the phrase,
    // converted from seconds to a block index.
    f.fallSeconds =
        FallTimeSeconds(blocks, static_cast<std::size_t>(PhraseReleaseSeconds() / blockSeconds));
    for (int key : pitchKeys) {
        const RenderedSound note =
            RenderProgram(p.record, p.labels, PitchNote(key), pitchNoteSeconds, rate, tables);
        f.pitchCents.push_back(MeasurePitchCents(note, key));
    }
    return f;
}

// Needs the three entries that MeasureProgram puts in pitchCents, printed in the order of
// pitchKeys. The measured fall stands beside the declared tail so that the two can be compared. A
// line too long for the buffer is cut, not overrun.
std::string FiguresLine(const CompiledProgram& p, const ProgramFigures& f) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%3d:%03d %-24s %6.1f dB  peak %5.3f  dc %+8.5f  pitch %+7.1f %+7.1f %+7.1f c  "
                  "fall %5.2f s / %.1f  volume @%d%s",
                  p.bank, p.number, p.name.c_str(), f.loudnessDb, f.peak, f.dc, f.pitchCents[0],
                  f.pitchCents[1], f.pitchCents[2], f.fallSeconds, p.notes.tailSeconds,
                  p.record[ampVolumeIndex], p.notes.pitched ? "" : "  (unpitched)");
    return line;
}

}  // namespace zendari::factory
