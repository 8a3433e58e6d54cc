// Effect presets: each value matched against the global setting's texts.
#include "EffectCompiler.h"

#include "ParameterCatalogue.h"

namespace zendari::factory {

namespace {

constexpr int firstReverbIndex = 11;
constexpr int firstChorusIndex = 18;

// Builds a full list of default positions first, then lets the unit's lines replace them, so a
// preset has a value for each setting even when it names none. When a setting is named twice, the
// later line wins.
EffectPreset CompilePreset(const SourceUnit& unit, Workbench& bench, Diagnostics& d) {
    const bool reverb = unit.kind == UnitKind::reverb;
    const int first = reverb ? firstReverbIndex : firstChorusIndex;
    const int count = reverb ? reverbPresetValues : chorusPresetValues;
    EffectPreset preset{unit.name, {}};
    for (int i = 0; i < count; ++i)
        preset.positions.push_back(DefaultPosition(spaceGlobal, first + i));
    for (const SourceLine& line : unit.lines) {
        // A global setting outside this preset's own range is refused, which also keeps the index
        // below inside the list: for a reverb, global index 13 is stored at 13 - 11 = 2.
        const auto address = bench.Names().Global(line.key);
        if (!line.hasValue || !address || address->index < first ||
            address->index >= first + count) {
            d.Error(line.at, std::string(reverb ? "a reverb" : "a chorus") +
                                 " preset sets only its own settings: \"" + line.key + "\"");
            continue;
        }
        const MatchResult m = bench.PositionFor(spaceGlobal, address->index, line.value);
        if (!m.Ok())
            d.Error(line.at, line.key + ": " + m.error);
        else
            preset.positions[address->index - first] = m.position;
    }
    return preset;
}

}  // namespace

void CompileEffects(const SourceSet& set, Workbench& bench, FactoryContent& content,
                    Diagnostics& d) {
    std::array<bool, presetCount> reverbSeen{}, chorusSeen{};
    for (const SourceUnit& u : set.units) {
        if (u.kind != UnitKind::reverb && u.kind != UnitKind::chorus) continue;
        const bool reverb = u.kind == UnitKind::reverb;
        // The parser admits only preset numbers 1 to 24, so number - 1 fits these arrays. Reverb
        // and chorus are numbered independently.
        bool& seen = (reverb ? reverbSeen : chorusSeen)[u.number - 1];
        // The first preset with a number is kept; a duplicate is reported and its lines are not
        // compiled.
        if (seen) {
            d.Error(u.at, "a second preset numbered " + std::to_string(u.number));
            continue;
        }
        seen = true;
        (reverb ? content.effects.reverb : content.effects.chorus)[u.number - 1] =
            CompilePreset(u, bench, d);
    }
}

}  // namespace zendari::factory
