// The effect bank: 24 named reverb presets (positions of global indices
// 11..16) and 24 named chorus presets (18..22), in "Bank/ZDEffect.zdb" below
// the data folder: 2,064 bytes, the reverb presets (32-byte name, six 16-bit
// values) then the chorus presets (name, five values), least significant
// byte first. User-interface thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileSafety.h"
#include "NameField.h"

namespace zendari {

struct SoundData;

enum class EffectKind { reverb, chorus };

constexpr int effectPresetCount = 24;
constexpr int effectNameBytes = nameBytes;
constexpr int reverbPresetValues = 6;
constexpr int chorusPresetValues = 5;
constexpr std::size_t effectBankFileBytes =
    effectPresetCount * (effectNameBytes + 2 * reverbPresetValues) +
    effectPresetCount * (effectNameBytes + 2 * chorusPresetValues);

struct EffectPreset {
    // As stored: Windows-1252, zero-terminated, at most 31 characters.
    NameField name{};
    // Slider positions; a chorus preset uses the first five.
    std::array<uint16_t, reverbPresetValues> values{};
};

struct EffectBank {
    std::array<EffectPreset, effectPresetCount> reverb{};
    std::array<EffectPreset, effectPresetCount> chorus{};
    // The file exists but could not be read: it is never replaced, so the
    // presets it may hold are not lost.
    bool fileUnreadable = false;
};

// The first global index a preset moves (11 or 18) and how many it moves.
int PresetFirstIndex(EffectKind kind);
int PresetValueCount(EffectKind kind);

std::filesystem::path EffectBankPath(const std::filesystem::path& dataFolder);

// Empties the bank, then reads the file. A missing file is created with
// empty presets; a short file fills the presets it covers; a file that
// exists but cannot be read is left alone. Returns what went wrong (a read
// or create failure), or an empty text.
std::string LoadEffectBank(EffectBank& bank, const std::filesystem::path& dataFolder);
// Writes the whole bank (create or replace). A failure leaves the old file
// as it was; a file that could not be read at loading is not replaced.
SaveResult WriteEffectBank(const EffectBank& bank, const std::filesystem::path& dataFolder);

// The file layout in memory: reading fills what the image covers and leaves
// the rest as it was; the image of a bank is always effectBankFileBytes long.
void ReadEffectBankImage(EffectBank& bank, std::span<const uint8_t> image);
std::vector<uint8_t> EffectBankImage(const EffectBank& bank);

// Entry n of a preset selector as UTF-8: "Project" for 0, the name of
// preset n for 1..24, an empty text otherwise.
std::string PresetName(const EffectBank& bank, EffectKind kind, int n);
// "Project" followed by the 24 preset names.
std::vector<std::string> PresetNames(const EffectBank& bank, EffectKind kind);
// The six (reverb) or five (chorus) positions of preset n (1..24); empty for
// any other n.
std::span<const uint16_t> PresetValues(const EffectBank& bank, EffectKind kind, int n);

// "Save preset": the current positions of the reverb or chorus sliders (the
// bound controls', else the project's stored bytes) and `name` (UTF-8, cut
// to 31 Windows-1252 characters) go into preset `slot` (1..24) and the file
// is written. When the write fails the preset keeps its old contents.
SaveResult SavePreset(EffectBank& bank, const SoundData& data, EffectKind kind, int slot,
                      std::string_view name, const std::filesystem::path& dataFolder);

}  // namespace zendari
