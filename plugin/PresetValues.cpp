// Preset values from the factory files.
#include "PresetValues.h"

#include <fstream>
#include <iterator>

#include "ProjectFile.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// The offsets chain through the project file: a bank image comes first, then the part numbers, the
// mixer block and the global block, so a changed size moves everything behind it.
constexpr std::size_t projectMixerOffset = bankFileBytes + projectPartNumbersBytes;
constexpr std::size_t projectGlobalOffset = projectMixerOffset + projectMixerBytes;

// A file that cannot be opened gives an empty vector, not an error; callers find out from the
// size.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Program record `program` of a version-4 bank image (the project bank too).
std::span<const uint8_t> Record(const std::vector<uint8_t>& bank, int program) {
    const std::size_t at = bankHeaderBytes + bankEntryBytes * program + nameBytes;
    // The size test comes first, so an empty image is never indexed. The empty span tells callers
    // to keep the defaults.
    if (bank.size() < at + programRecordBytes || bank[versionOffset] != currentFormatVersion) return {};
    // The result is a view into `bank`, which must outlive it.
    return std::span(bank).subspan(at, programRecordBytes);
}

std::vector<uint8_t> BankBytes(const std::filesystem::path& folder, int bank) {
    char name[32];
    std::snprintf(name, sizeof name, "ZDBank%03d.zdb", bank);
    return FileBytes(folder / "Bank" / name);
}

// The values of the template `project` with `program` on part 1 (the
// catalogue's defaults for part 1 when `program` is empty).
std::vector<float> Values(const std::vector<uint8_t>& project, std::span<const uint8_t> program,
                          std::span<const HostParameter> parameters) {
    // The global block lies behind the mixer block, so this one length test covers both; a shorter
    // file leaves both on the defaults.
    const bool haveProject = project.size() >= projectGlobalOffset + globalSlotCount;
    std::vector<float> values;
    for (const HostParameter& h : parameters) {
        double value = h.defaultValue;
        if (h.space == spaceSound && !program.empty()) {
            value = HostValueOfPosition(h, program[h.index]);
        } else if (h.space == spaceMorphAxis) {
            // The template's parts play its project-bank programs 1..12.
            const std::span<const uint8_t> record =
                h.part == 0 ? program : Record(project, h.part);
            // The stored byte is scaled by 128: 64 becomes 0.5 and 128 becomes 1.0.
            if (!record.empty()) value = record[slotMorphTarget + h.index] / 128.0;
        } else if (h.space == spaceMixer && haveProject) {
            value = HostValueOfPosition(h, project[projectMixerOffset + partMixWords * h.part + h.index]);
        } else if (h.space == spaceGlobal && haveProject) {
            value = HostValueOfPosition(h, project[projectGlobalOffset + h.index]);
        }
        // One value is pushed per parameter, found or not, so the result keeps the order of
        // `parameters`.
        values.push_back(static_cast<float>(value));
    }
    return values;
}

}  // namespace

std::vector<float> TemplateHostValues(const PluginPlaces& places,
                                      std::span<const HostParameter> parameters) {
    const std::filesystem::path folder = PluginDataFolder(places);
    const std::vector<uint8_t> project = FileBytes(folder / "Project" / "new.zdp");
    // Part 1's program: a project-bank entry or a program of a bank file.
    std::vector<uint8_t> bank;
    int program = -1;
    // Part 1's bank number and program are the two bytes right after the bank image.
    if (project.size() >= bankFileBytes + 2) {
        const int bankNumber = project[bankFileBytes];
        program = project[bankFileBytes + 1];
        bank = bankNumber == 0 ? project : BankBytes(folder, bankNumber);
    }
    // `program` is still -1 when the project was too short, and a stored byte can exceed the bank;
    // either way part 1 falls back to the defaults.
    const std::span<const uint8_t> record =
        program >= 0 && program < programsPerBank ? Record(bank, program) : std::span<const uint8_t>();
    return Values(project, record, parameters);
}

std::vector<float> PresetHostValues(const PluginPlaces& places,
                                    std::span<const HostParameter> parameters, int preset) {
    const std::filesystem::path folder = PluginDataFolder(places);
    const std::vector<uint8_t> project = FileBytes(folder / "Project" / "new.zdp");
    // Bank files count from 1, with 128 presets each: preset 130 is program 2 of bank 2.
    const std::vector<uint8_t> bank = BankBytes(folder, preset / 128 + 1);
    return Values(project, Record(bank, preset % 128), parameters);
}

}  // namespace zendari
