// Velocity span and fundamental strength of a program.
#include "GmFigures.h"

#include <algorithm>
#include <cstdio>

#include "ProgramRender.h"
#include "SoundMeasures.h"

namespace zendari::factory {

namespace {

// As in the test phrase: the mixer's levels glide up from silence first.
constexpr double leadIn = 0.5;
constexpr double noteSeconds = 0.6;
// The note ends at 0.5 + 0.6 = 1.1 s, so the render keeps 0.2 s of its release.
constexpr double renderSeconds = 1.3;
constexpr double harmonicsFrom = 0.03;  // after the onset's first transient
// Measured from the onset, and below noteSeconds, so the harmonics are judged while the key is
// still held.
constexpr double harmonicsTo = 0.5;
constexpr int harmonicCount = 6;
constexpr int velocityKey = 60;

RenderedSound RenderNote(const CompiledProgram& p, int key, int velocity, int rate,
                         EngineTables* tables) {
    const NotePlay note{key, velocity, leadIn, noteSeconds};
    return RenderProgram(p.record, p.labels, std::span(&note, 1), renderSeconds, rate, tables);
}

double Loudness(const RenderedSound& sound) {
    return GatedLoudnessDb(BlockLevelsDb(sound.Mono(), sound.rate));
}

// Measures the first six harmonics between 0.53 and 1.0 s of the render and returns the
// fundamental's level relative to the strongest. The result is 0 when the fundamental itself is
// strongest and negative otherwise: -18 dB against -12 dB gives -6.
double FundamentalBelowStrongest(const RenderedSound& sound, int key) {
    const std::vector<float> mono = sound.Mono();
    const auto from = static_cast<std::size_t>((leadIn + harmonicsFrom) * sound.rate);
    const auto to = static_cast<std::size_t>((leadIn + harmonicsTo) * sound.rate);
    // Both start at a very low level, so that the first measured harmonic normally replaces them.
    double strongest = -200.0, fundamental = -200.0;
    for (int h = 1; h <= harmonicCount; ++h) {
        const double level = ToneLevelDb(mono, sound.rate, from, to, h * KeyHz(key));
        if (h == 1) fundamental = level;
        strongest = std::max(strongest, level);
    }
    return fundamental - strongest;
}

}  // namespace

// Each figure comes from notes rendered separately, so no note sounds under another. The span is
// the loud note's level minus the soft one's: -20 dB and -32 dB give 12 dB.
GmFigures MeasureGmFigures(const CompiledProgram& p, int rate, EngineTables* tables) {
    GmFigures f;
    f.velocitySpanDb = Loudness(RenderNote(p, velocityKey, loudVelocity, rate, tables)) -
                       Loudness(RenderNote(p, velocityKey, softVelocity, rate, tables));
    for (std::size_t i = 0; i < fundamentalKeys.size(); ++i)
        f.fundamentalDb[i] = FundamentalBelowStrongest(
            RenderNote(p, fundamentalKeys[i], loudVelocity, rate, tables), fundamentalKeys[i]);
    return f;
}

std::string GmFiguresLine(const CompiledProgram& p, const GmFigures& f) {
    char line[256];
    int n = std::snprintf(line, sizeof line, "%3d:%03d %-24s velocity span %5.1f dB  fundamental",
                          p.bank, p.number, p.name.c_str(), f.velocitySpanDb);
    // snprintf returns the length the full text would have had, which can exceed the buffer.
    // Testing n before each step stops the loop then, and on an error, before the remaining size
    // could wrap round to a huge value.
    for (std::size_t i = 0; i < fundamentalKeys.size() && n > 0 && n < int(sizeof line); ++i)
        n += std::snprintf(line + n, sizeof line - std::size_t(n), " %d:%+5.1f", fundamentalKeys[i],
                           f.fundamentalDb[i]);
    return line;
}

}  // namespace zendari::factory
