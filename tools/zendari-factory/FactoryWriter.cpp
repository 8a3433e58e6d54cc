// Bank and effect bank images through the store's own file layouts.
#include "FactoryWriter.h"

#include <memory>

#include "BankFile.h"
#include "EffectBank.h"
#include "FileSafety.h"

namespace zendari::factory {

namespace {

// A failure is added to the list instead of ending the work, so the remaining banks are still
// written.
void Save(const std::filesystem::path& path, const std::vector<uint8_t>& image,
          std::vector<std::string>& problems) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const SaveResult saved = SaveFileSafely(path, image);
    if (!saved.Ok()) problems.push_back(saved.error);
}

// The qualified type is the store's preset and the plain one is the compiler's. The loop stops at
// the shorter list, so values beyond the compiled positions stay as they were; a preset number
// that no source defines has no positions and changes no value.
void FillPreset(zendari::EffectPreset& to, const EffectPreset& from) {
    to.name = MakeName(from.name);
    for (std::size_t i = 0; i < from.positions.size() && i < to.values.size(); ++i)
        to.values[i] = static_cast<uint16_t>(from.positions[i]);
}

}  // namespace

std::vector<std::string> WriteBanks(const FactoryContent& content,
                                    const std::filesystem::path& folder) {
    std::vector<std::string> problems;
    for (const CompiledBank& compiled : content.banks) {
        auto bank = std::make_unique<Bank>();
        // The bank is filled with default programs first, and the loop then replaces only the
        // slots in use. Reversing the two steps would lose the compiled programs.
        MakeNewBank(*bank, DefaultProgram(), DefaultLabels());
        const NameField name = MakeName(compiled.name);
        std::copy(name.begin(), name.end(), bank->header.begin());
        for (int n = 0; n < bankSize; ++n) {
            // Zero is a valid index, the first compiled program, so only a negative value marks a
            // free slot.
            if (compiled.programs[n] < 0) continue;
            const CompiledProgram& p = content.programs[compiled.programs[n]];
            SetEntry(*bank, n, {MakeName(p.name), p.record, p.labels, p.reserved});
        }
        Save(BankFilePath(folder, compiled.number), BankImage(*bank), problems);
    }
    return problems;
}

// Writes one file with all 24 reverb and 24 chorus presets, whether or not the sources define
// them.
std::vector<std::string> WriteEffectBank(const FactoryContent& content,
                                         const std::filesystem::path& folder) {
    EffectBank bank;
    for (int n = 0; n < presetCount; ++n) {
        FillPreset(bank.reverb[n], content.effects.reverb[n]);
        FillPreset(bank.chorus[n], content.effects.chorus[n]);
    }
    std::vector<std::string> problems;
    Save(EffectBankPath(folder), EffectBankImage(bank), problems);
    return problems;
}

}  // namespace zendari::factory
