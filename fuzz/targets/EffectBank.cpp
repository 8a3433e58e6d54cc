// Fuzz target: the effect bank file. The bytes are read as
// "Bank/ZDEffect.zdb" is read; the bank must then give back exactly the
// bytes it covered, names that survive their text conversion, and preset
// choices that leave every reverb and chorus slider inside its range with
// finite engine values.
#include <algorithm>
#include <cmath>

#include "ApplyOperations.h"
#include "EffectBank.h"
#include "FuzzSupport.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "Windows1252.h"

namespace zendari::fuzz {

namespace {

constexpr std::size_t reverbRecordBytes = effectNameBytes + 2 * reverbPresetValues;
constexpr std::size_t chorusRecordBytes = effectNameBytes + 2 * chorusPresetValues;
constexpr std::size_t chorusStart = effectPresetCount * reverbRecordBytes;

// How many leading bytes of an image of `size` bytes the bank holds: all of
// them, except a last byte that is only the first half of a 16-bit value.
std::size_t CoveredBytes(std::size_t size) {
    const std::size_t n = std::min(size, effectBankFileBytes);
    if (n == 0 || n == effectBankFileBytes) return n;
    const std::size_t last = n - 1;
    const std::size_t inRecord =
        last < chorusStart ? last % reverbRecordBytes : (last - chorusStart) % chorusRecordBytes;
    const bool firstHalfOfValue =
        inRecord >= effectNameBytes && (inRecord - effectNameBytes) % 2 == 0;
    return firstHalfOfValue ? n - 1 : n;
}

void CheckNames(const EffectBank& bank, EffectKind kind) {
    const std::vector<std::string> names = PresetNames(bank, kind);
    Check(names.size() == effectPresetCount + 1 && names[0] == "Project", "name list");
    const auto& presets = kind == EffectKind::reverb ? bank.reverb : bank.chorus;
    for (int n = 1; n <= effectPresetCount; ++n) {
        const auto& stored = presets[n - 1].name;
        const auto end = std::find(stored.begin(), stored.end() - 1, 0);
        Check(Utf8ToWindows1252(names[n]) == std::string(stored.begin(), end),
              "a preset name does not convert back to its stored bytes");
    }
}

// Chooses every entry of the selector (and one past the end) and checks the
// sliders the choice moves.
void CheckChoices(Rig& rig, const EffectBank& bank, EffectKind kind) {
    SoundData& data = *rig.data;
    const Engine& engine = rig.synth->engine;
    const int selector = kind == EffectKind::reverb ? globalReverbPreset : globalChorusPreset;
    const int first = PresetFirstIndex(kind);
    for (int n = 0; n <= effectPresetCount + 1; ++n) {
        SetControlPosition(data, spaceGlobal, selector, n);
        const std::span<const uint16_t> values = PresetValues(bank, kind, n);
        for (int k = 0; k < PresetValueCount(kind); ++k) {
            const int index = first + k;
            const int position = *ControlPosition(data, spaceGlobal, index);
            Check(position >= 0 && position <= MaxPosition(spaceGlobal, index),
                  "a preset moved a slider out of its range");
            if (!values.empty())
                Check(position == std::min<int>(values[k], MaxPosition(spaceGlobal, index)),
                      "a preset did not move its slider to its value");
            Check(std::isfinite(engine.globals.F(index)) &&
                      std::isfinite(engine.globalTargets.F(index)),
                  "a preset left a non-finite engine value");
        }
    }
}

}  // namespace

void FuzzEffectBank(std::span<const uint8_t> bytes) {
    EffectBank bank;
    ReadEffectBankImage(bank, bytes);
    const std::vector<uint8_t> image = EffectBankImage(bank);
    Check(image.size() == effectBankFileBytes, "image size");
    const std::size_t covered = CoveredBytes(bytes.size());
    Check(std::equal(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(covered),
                     bytes.begin()),
          "the bank does not give back the bytes it read");
    EffectBank again;
    ReadEffectBankImage(again, image);
    Check(EffectBankImage(again) == image, "reading the bank's own image changed it");

    Rig& rig = FreshRig();
    rig.data->effectBank = &bank;
    for (EffectKind kind : {EffectKind::reverb, EffectKind::chorus}) {
        CheckNames(bank, kind);
        CheckChoices(rig, bank, kind);
    }
    rig.data->effectBank = nullptr;
}

}  // namespace zendari::fuzz
