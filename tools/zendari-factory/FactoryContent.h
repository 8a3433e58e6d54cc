// What the factory sources compile to, in memory: programs (each with its
// record, axis labels and the notes the bank tests need), the banks that
// number them, the reverb and chorus presets of the effect bank, and the
// names of the projects (which are compiled into their files).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"
#include "SoundData.h"

namespace zendari::factory {

constexpr int bankSize = 128;
constexpr int presetCount = 24;
constexpr int reverbPresetValues = 6;  // global indices 11..16
constexpr int chorusPresetValues = 5;  // global indices 18..22
constexpr double defaultTailSeconds = 3.0;

// How a program is heard: whether it sounds at the played key, and how long
// after the key is released it takes to fall silent (at 44,100 Hz).
struct ProgramNotes {
    bool pitched = true;
    double tailSeconds = defaultTailSeconds;
};

struct CompiledProgram {
    std::string name;
    SourcePlace at;
    int bank = 0;    // 1..128, or 0 for a program outside the banks
    int number = 0;  // 1..128 in its bank
    ProgramRecord record{};
    AxisLabels labels{};
    ReservedBlock reserved{};
    ProgramNotes notes;
};

struct CompiledBank {
    int number = 0;
    std::string name;
    SourcePlace at;
    std::array<int, bankSize> programs{};  // index into FactoryContent::programs, -1 for none
};

struct EffectPreset {
    std::string name;
    std::vector<int> positions;  // of global indices 11..16 (reverb) or 18..22 (chorus)
};

struct CompiledEffects {
    std::array<EffectPreset, presetCount> reverb;
    std::array<EffectPreset, presetCount> chorus;
};

// A project is compiled straight into its file, Project/<name>.zdp.
struct CompiledProject {
    std::string name;
    SourcePlace at;
};

struct FactoryContent {
    std::vector<CompiledProgram> programs;
    std::vector<CompiledBank> banks;
    CompiledEffects effects;
    std::vector<CompiledProject> projects;

    const CompiledProgram* FindProgram(std::string_view name) const;
    const CompiledBank* FindBank(int number) const;
    const CompiledProject* FindProject(std::string_view name) const;
};

}  // namespace zendari::factory
