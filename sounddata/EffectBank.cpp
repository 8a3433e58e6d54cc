// Effect bank: the file layout, loading with its missing and short file
// rules, the selector names and values, and storing the current sliders
// into a preset.
#include "EffectBank.h"

#include <algorithm>

#include "ByteStream.h"
#include "ControlRegistry.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "Windows1252.h"

namespace zendari {

namespace {

constexpr const char* projectEntry = "Project";

// A view into the bank, not a copy, so it must not outlive the bank.
std::span<const EffectPreset> Presets(const EffectBank& bank, EffectKind kind) {
    return kind == EffectKind::reverb ? std::span<const EffectPreset>(bank.reverb)
                                      : std::span<const EffectPreset>(bank.chorus);
}

std::span<EffectPreset> Presets(EffectBank& bank, EffectKind kind) {
    return kind == EffectKind::reverb ? std::span<EffectPreset>(bank.reverb)
                                      : std::span<EffectPreset>(bank.chorus);
}

// Presets count from 1, as entry 0 of a selector is the project; callers subtract 1 for the array
// only after this check.
bool ValidSlot(int n) {
    return n >= 1 && n <= effectPresetCount;
}

// The reader keeps its position between calls, so the chorus presets start where the reverb ones
// ended. With a valueCount of 5 the sixth value of a preset is left untouched.
void ReadPresets(ByteReader& in, std::span<EffectPreset> presets, int valueCount) {
    for (EffectPreset& preset : presets) {
        in.Read(preset.name.data(), preset.name.size());
        for (int k = 0; k < valueCount; ++k) in.U16Le(preset.values[k]);
    }
}

// Must mirror ReadPresets field for field, or saved banks would read back shifted.
void WritePresets(ByteWriter& out, std::span<const EffectPreset> presets, int valueCount) {
    for (const EffectPreset& preset : presets) {
        out.Bytes(preset.name.data(), preset.name.size());
        for (int k = 0; k < valueCount; ++k) out.U16Le(preset.values[k]);
    }
}

// What a preset slider shows now: its control's position, or the project's
// stored byte when no control is bound.
uint16_t CurrentPosition(const SoundData& data, int index) {
    // This tests whether there is a position, not its value, so a slider at 0 does not fall back
    // to the stored byte.
    if (const auto position = ControlPosition(data, spaceGlobal, index))
        return static_cast<uint16_t>(*position);
    return data.globalSettings[index];
}

}  // namespace

// Together with PresetValueCount this gives a run of consecutive indices: value k of a preset
// belongs to index first + k, so chorus value 4 is index 22.
int PresetFirstIndex(EffectKind kind) {
    return kind == EffectKind::reverb ? globalReverbPredelay : globalChorusSpeed;
}

int PresetValueCount(EffectKind kind) {
    return kind == EffectKind::reverb ? reverbPresetValues : chorusPresetValues;
}

std::filesystem::path EffectBankPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "Bank" / "ZDEffect.zdb";
}

// The reverb block takes 24 * (32 + 12) = 1,056 bytes and the chorus block 24 * (32 + 10) = 1,008.
// An image of just 1,056 bytes thus fills the reverb presets and leaves the chorus ones alone.
void ReadEffectBankImage(EffectBank& bank, std::span<const uint8_t> image) {
    ByteReader in(image);
    ReadPresets(in, bank.reverb, reverbPresetValues);
    ReadPresets(in, bank.chorus, chorusPresetValues);
}

std::vector<uint8_t> EffectBankImage(const EffectBank& bank) {
    std::vector<uint8_t> image;
    image.reserve(effectBankFileBytes);
    ByteWriter out(image);
    WritePresets(out, bank.reverb, reverbPresetValues);
    WritePresets(out, bank.chorus, chorusPresetValues);
    return image;
}

std::string LoadEffectBank(EffectBank& bank, const std::filesystem::path& dataFolder) {
    // Also clears fileUnreadable from an earlier load; otherwise creating a missing file below
    // would be refused.
    bank = EffectBank{};
    const std::filesystem::path path = EffectBankPath(dataFolder);
    if (FileMissing(path)) return WriteEffectBank(bank, dataFolder).error;
    std::string error;
    // The size is a limit, not a demand: a shorter file gives a shorter image without an error,
    // and bytes past the limit are not read.
    const auto image = ReadFileImage(path, effectBankFileBytes, &error);
    if (!image) {
        // From here on SaveDataFile refuses to write this bank, until a later load resets the
        // flag.
        bank.fileUnreadable = true;
        return error;
    }
    ReadEffectBankImage(bank, *image);
    return {};
}

SaveResult WriteEffectBank(const EffectBank& bank, const std::filesystem::path& dataFolder) {
    return SaveDataFile(EffectBankPath(dataFolder), EffectBankImage(bank), bank.fileUnreadable);
}

std::string PresetName(const EffectBank& bank, EffectKind kind, int n) {
    if (n == 0) return projectEntry;
    if (!ValidSlot(n)) return {};
    return Windows1252ToUtf8(NameText(Presets(bank, kind)[n - 1].name));
}

// The place in the list equals the n that PresetName and PresetValues take, which is why "Project"
// comes first.
std::vector<std::string> PresetNames(const EffectBank& bank, EffectKind kind) {
    std::vector<std::string> names;
    for (int n = 0; n <= effectPresetCount; ++n) names.push_back(PresetName(bank, kind, n));
    return names;
}

// The result points into the bank, so a later load or SavePreset changes what it shows. The array
// has six places for both kinds; a chorus preset's view is cut to five.
std::span<const uint16_t> PresetValues(const EffectBank& bank, EffectKind kind, int n) {
    if (!ValidSlot(n)) return {};
    return std::span<const uint16_t>(Presets(bank, kind)[n - 1].values)
        .first(static_cast<std::size_t>(PresetValueCount(kind)));
}

SaveResult SavePreset(EffectBank& bank, const SoundData& data, EffectKind kind, int slot,
                      std::string_view name, const std::filesystem::path& dataFolder) {
    if (!ValidSlot(slot)) return {"there is no preset " + std::to_string(slot) + " to save into"};
    EffectPreset& preset = Presets(bank, kind)[slot - 1];
    // The file is written from the bank as a whole, so the preset has to change in memory first;
    // this copy undoes that when the write fails and keeps the bank in step with the old file.
    const EffectPreset old = preset;
    preset.name = MakeName(Utf8ToWindows1252(name));
    for (int k = 0; k < PresetValueCount(kind); ++k)
        preset.values[k] = CurrentPosition(data, PresetFirstIndex(kind) + k);
    SaveResult result = WriteEffectBank(bank, dataFolder);
    if (!result.Ok()) preset = old;
    return result;
}

}  // namespace zendari
