// Reading and writing the project file, field by field in file order.
#include "ProjectFile.h"

#include "FileMessages.h"

namespace zendari {

namespace {

// Lower limit, inclusive: version byte 1 is refused and 2 is accepted.
constexpr int firstProjectVersion = 2;
// Fills the tail between the 4-byte sample rate and the carried blocks: 4 + 1020 + 1024 = 2048,
// which is projectTailBytes. ReadTail skips as many bytes as ProjectImage writes.
constexpr int tailZeroBytes = 1020;

// Why an image cannot be read as a project, or an empty text.
std::string Unreadable(std::span<const uint8_t> image) {
    // The version byte itself must be present, hence "<=": with the version at byte 32, an image
    // of 32 bytes is refused and one of 33 goes on to the version check.
    if (image.size() <= versionOffset) return "too short for a project file";
    const int version = image[versionOffset];
    if (version < firstProjectVersion || version > currentFormatVersion)
        return Join("unknown project format version ", std::to_string(version));
    return {};
}

void ReadProjectBank(ByteReader& in, ProgramStore& store) {
    Bank& bank = store.projectBank;
    in.Read(bank.header.data(), bank.header.size());
    // The layout of the entries depends on the version, so the header has to be read before them.
    ReadBankEntries(in, bank.header[versionOffset], store.defaultLabels, bank);
}

// Takes two bytes per part, bank then program. When the image ends, the parts not reached keep
// their numbers.
void ReadPartNumbers(ByteReader& in, ProgramStore& store, const std::string& name,
                     ProjectLoad& load) {
    for (int p = 0; p < numParts; ++p) {
        uint8_t bank = 0, program = 0;
        if (!in.Byte(bank)) return;
        // Without this, a part that already has this bank number would be left unchanged by
        // SelectBankForPart, and a part on bank 0 would keep the copy of the previous project
        // bank. It also leaves noBank behind when the selection fails, which the test before the
        // program selection relies on.
        store.bankNumber[p] = noBank;
        // A problem does not always mean failure: a short bank file is reported but still
        // selected. That is why the program selection below compares bank numbers and does not ask
        // Ok().
        if (const StoreResult selected = SelectBankForPart(store, p, bank); !selected.Ok())
            load.problems.push_back(
                Join(name, ", part ", std::to_string(p + 1), ": ", selected.error));
        if (!in.Byte(program)) return;
        // A bank that could not be read gives no program: the part keeps its sound.
        if (store.bankNumber[p] == bank) SelectProgramForPart(store, p, program, true);
    }
}

void ReadSettings(ByteReader& in, SoundData& data) {
    for (MixerSettings& mixer : data.mixerSettings) in.Read(mixer.data(), mixer.size());
    in.Read(data.globalSettings.data(), data.globalSettings.size());
}

void ReadTail(ByteReader& in, ProgramStore& store, ProjectLoad& load) {
    // The tail is taken whole or not at all. With fewer than 2048 bytes left, the sample rate
    // stays unset and the store keeps its carried blocks.
    if (in.Remaining() < projectTailBytes) return;
    uint32_t rate = 0;
    in.U32Be(rate);
    load.sampleRate = static_cast<int>(rate);
    in.Skip(tailZeroBytes);
    in.Read(store.projectTailBlocks.data(), store.projectTailBlocks.size());
}

// Every part onto the project bank: entry p becomes part p's program.
void MovePartsOntoProjectBank(ProgramStore& store) {
    SoundData& data = *store.data;
    // The name comes from the bank copy but the sound from SoundData, so edits not yet saved to a
    // bank are included. For example, the part at index 2 playing program 40 puts names[40] and
    // its current program into entry 2. This loop must finish before the next one, which
    // overwrites the bank copies and needs all the new entries in place.
    for (int p = 0; p < numParts; ++p) {
        BankEntry entry{};
        if (const int program = store.programNumber[p]; program >= 0)
            entry = {store.bankCopy[p].names[program], data.currentProgram[p],
                     data.currentLabels[p], data.currentReserved[p]};
        SetEntry(store.projectBank, p, entry);
    }
    // The parts now play project-bank programs, so their bank copies are the
    // project bank, as after selecting it.
    for (int p = 0; p < numParts; ++p) {
        CopyPrograms(store.projectBank, store.bankCopy[p]);
        store.bankNumber[p] = projectBankNumber;
        store.programNumber[p] = p;
    }
}

}  // namespace

std::size_t ProjectFileSize(int version) {
    // Versions differ only in the size of the project bank, so the current bank size is exchanged
    // for that of the version.
    return projectFileBytes - bankFileBytes + BankFileSize(version);
}

ProjectLoad LoadProjectFile(ProgramStore& store, const std::filesystem::path& path) {
    std::string error;
    const auto image = ReadFileImage(path, projectFileBytes, &error);
    if (!image) {
        ProjectLoad load;
        load.problems.push_back(error);
        return load;
    }
    return LoadProjectImage(store, *image, QuotedPath(path));
}

ProjectLoad LoadProjectImage(ProgramStore& store, std::span<const uint8_t> image,
                             const std::string& name) {
    ProjectLoad load;
    // Checked before the store is touched; from here on a short image replaces only what it
    // reaches.
    if (const std::string why = Unreadable(image); !why.empty()) {
        load.problems.push_back(Join("cannot read ", name, ": ", why));
        return load;
    }
    load.loaded = true;
    SoundData& data = *store.data;
    // A part whose bank cannot be read keeps its bank copy, and would otherwise go on showing
    // program names from before the load.
    for (Bank& copy : store.bankCopy) copy.names = {};
    // One reader runs through the image, so the calls below must stay in file order. The project
    // bank also has to come before the part numbers, because selecting bank 0 copies it.
    ByteReader in(image);
    ReadProjectBank(in, store);
    ReadPartNumbers(in, store, name, load);
    ReadSettings(in, data);
    LoadSequencerData(data.synth->sequencerData, in);
    ReadTail(in, store, load);
    // Measured against the file's own version, so a complete version 2 file is not reported as
    // short.
    if (const std::size_t expected = ProjectFileSize(image[versionOffset]); image.size() < expected)
        load.problems.push_back(Join(name, " ends after ", std::to_string(image.size()), " of ",
                                     std::to_string(expected),
                                     " bytes; what it does not hold is left as it was"));
    return load;
}

std::vector<uint8_t> ProjectImage(const ProgramStore& store) {
    const SoundData& data = *store.data;
    // The project bank has the layout of a bank file.
    std::vector<uint8_t> image = BankImage(store.projectBank);
    image.reserve(projectFileBytes);
    ByteWriter out(image);
    // From here the writes mirror the reads in LoadProjectImage, field by field; a change to one
    // side needs the same change in the other.
    for (int p = 0; p < numParts; ++p) {
        out.Byte(static_cast<uint8_t>(store.bankNumber[p]));
        out.Byte(static_cast<uint8_t>(store.programNumber[p]));
    }
    for (const MixerSettings& mixer : data.mixerSettings) out.Bytes(mixer.data(), mixer.size());
    out.Bytes(data.globalSettings.data(), data.globalSettings.size());
    SaveSequencerData(data.synth->sequencerData, out);
    out.U32Be(static_cast<uint32_t>(data.synth->engine.sampleRate));
    out.Zeros(tailZeroBytes);
    out.Bytes(store.projectTailBlocks.data(), store.projectTailBlocks.size());
    return image;
}

SaveResult WriteProjectFile(ProgramStore& store, const std::filesystem::path& path) {
    // The parts are moved onto the project bank before the write starts, so they refer to it even
    // when the write fails.
    return SaveFileSafely(path, StoreProjectImage(store));
}

std::vector<uint8_t> StoreProjectImage(ProgramStore& store) {
    // Must come first: the move below copies the current programs, and the edited part's is up to
    // date only after this.
    StoreEditor(store, store.data->editedPart);
    if (store.editor) store.editor->StoreSettings();
    MovePartsOntoProjectBank(store);
    // The header may still carry the version of an older file that was loaded. The image is
    // written in the current layout, so the next load has to find the current version.
    store.projectBank.header[versionOffset] = currentFormatVersion;
    return ProjectImage(store);
}

}  // namespace zendari
