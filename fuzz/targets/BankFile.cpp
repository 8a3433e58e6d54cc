// Fuzz target: a bank file. The bytes (as they stand, or the compact form of
// StoreRig.h over a whole bank of other content than the starting one) are
// "Bank/ZDBank001.zdb" of the data folder; the user picks bank 1 and a
// program of it for the part being edited (the program is header byte 33
// modulo 128, a byte without meaning), then saves that program back into the
// bank ("Save program as...").
// Checked: an unreadable file is reported and changes nothing; otherwise the
// bank copy is the file read as far as it goes over its previous content,
// the program reaches the engine as finite values, and the rewritten file
// reads back to the same copy.
#include <cstdio>

#include "FileSafety.h"
#include "ProgramNames.h"
#include "StoreRig.h"

namespace zendari::fuzz {

namespace {

constexpr int editedPart = 2;
constexpr int readerPart = 7;  // reads the saved file back
constexpr int bank = 1;
constexpr std::size_t programChoiceByte = 33;

// Part 3 is edited and plays program 5 of bank file 9, whose every byte is
// known, so that what the fuzzed file does not reach shows.
constexpr int startBank = 9;

void ShapeStart(StoreRig& s) {
    ProgramStore& store = *s.store;
    auto known = std::make_unique<Bank>();
    FillPatternedBank(*known, "Kept", 0);
    Check(SaveFileSafely(BankFilePath(s.folder, startBank), BankImage(*known)).Ok(),
          "cannot write the starting bank");
    SwitchEditedPart(store, editedPart);
    Check(SelectBankAndProgram(store, startBank, 5).programChanged, "the starting program");
}

StoreRig& Start() {
    static StoreRig s;
    if (!s.store) {
        BuildStoreRig(s, "BankFile");
        ShapeStart(s);
        KeepStart(s);
    }
    Restart(s);
    return s;
}

// The whole file that a compact input patches: a bank of other content than
// the starting one, in the layout of the input's version.
std::vector<uint8_t> Expanded(std::span<const uint8_t> bytes) {
    if (!IsCompact(bytes)) return {bytes.begin(), bytes.end()};
    static std::array<std::vector<uint8_t>, currentFormatVersion + 1> bases;
    const int layout = std::min(CompactVersion(bytes), currentFormatVersion);
    if (bases[layout].empty()) {
        auto file = std::make_unique<Bank>();
        FillPatternedBank(*file, "File", 50);
        bases[layout] = BankLayoutImage(*file, layout);
    }
    return ExpandCompact(bytes, bases[layout]);
}

// The program selector's texts come from the file itself.
void CheckProgramList(const ProgramStore& store, std::span<const uint8_t> image, int version) {
    const std::vector<std::string> list = ProgramNameList(store, bank);
    Check(list.size() == programsPerBank, "program list size");
    const std::size_t recordBytes = version >= 2 ? programRecordBytes : oldRecordBytes;
    const std::size_t entryBytes =
        nameBytes + recordBytes +
        (version >= currentFormatVersion ? axisLabelBytes + reservedBlockBytes : 0);
    for (int i = 0; i < programsPerBank; ++i) {
        NameField field{};
        const std::size_t at = bankHeaderBytes + i * entryBytes;
        for (std::size_t k = 0; k < nameBytes && at + k < image.size(); ++k)
            field[k] = image[at + k];
        char number[16];
        std::snprintf(number, sizeof number, "%03d ", i + 1);
        Check(list[i] == number + NameText(field), "a program list entry is not the file's name");
    }
}

void CheckUnreadable(StoreRig& s, std::span<const uint8_t> bytes, const ProgramChange& change,
                     const Bank& before, const BankEntry& playing) {
    const ProgramStore& store = *s.store;
    const SoundData& data = *s.rig->data;
    Check(!change.bankChanged && !change.programChanged, "an unreadable bank was selected");
    Check(change.error.find("ZDBank001.zdb") != std::string::npos,
          "an unreadable bank was not reported by name");
    if (bytes.size() > versionOffset)
        Check(change.error.find("version") != std::string::npos,
              "an unknown version was not reported as such");
    Check(store.bankNumber[editedPart] == startBank && store.programNumber[editedPart] == noProgram,
          "an unreadable bank changed the part's bank");
    Check(SameBank(store.bankCopy[editedPart], before), "an unreadable bank changed the copy");
    Check(data.currentProgram[editedPart] == playing.record &&
              data.currentLabels[editedPart] == playing.labels &&
              data.currentReserved[editedPart] == playing.reserved,
          "an unreadable bank changed the sound");
    // Saving into it would replace programs it could not read.
    Check(!SaveProgramAs(*s.store, bank, 0, "Bank", "Program").Ok(),
          "saving into an unreadable bank was reported as done");
    const std::vector<uint8_t> file = WholeFile(BankFilePath(s.folder, bank));
    Check(std::equal(file.begin(), file.end(), bytes.begin(), bytes.end()),
          "an unreadable bank file was changed");
}

// The chosen program reaches the engine, then goes back into the bank file,
// which another part reads to the same copy.
void CheckSelectAndSave(StoreRig& s, int program) {
    ProgramStore& store = *s.store;
    const SoundData& data = *s.rig->data;
    const Bank& copy = store.bankCopy[editedPart];
    Check(store.programNumber[editedPart] == program, "the chosen program was not selected");
    Check(data.currentProgram[editedPart] == copy.records[program] &&
              data.currentLabels[editedPart] == copy.labels[program] &&
              data.currentReserved[editedPart] == copy.reserved[program],
          "the current program is not the bank's entry");
    Check(ProgramNameOf(store, editedPart) == NameText(copy.names[program]), "program name");
    CheckPartValuesFinite(s.rig->synth->engine, editedPart);

    auto loaded = std::make_unique<Bank>(copy);
    const StoreResult saved =
        SaveProgramAs(store, bank, program, NameText(copy.header), NameText(copy.names[program]));
    Check(saved.Ok(), "saving the program back failed");
    Check(store.bankNumber[editedPart] == bank && store.programNumber[editedPart] == program,
          "saving moved the part");
    for (int i = 0; i < programsPerBank; ++i)
        if (i != program)
            Check(copy.names[i] == loaded->names[i] && copy.records[i] == loaded->records[i] &&
                      copy.labels[i] == loaded->labels[i] &&
                      copy.reserved[i] == loaded->reserved[i],
                  "saving one program changed another");
    BankHeader header = loaded->header;
    const NameField bankName = MakeName(NameText(loaded->header));
    std::copy(bankName.begin(), bankName.end(), header.begin());
    header[versionOffset] = currentFormatVersion;
    Check(copy.header == header, "saving changed the header beyond its name and version");
    const std::vector<uint8_t> file = WholeFile(BankFilePath(s.folder, bank));
    Check(file.size() == bankFileBytes && file == BankImage(copy),
          "the saved file is not the bank copy");
    const StoreResult reread = SelectBankForPart(store, readerPart, bank);
    Check(reread.changed && reread.Ok(), "the saved bank cannot be read");
    Check(SameBank(store.bankCopy[readerPart], copy), "the saved bank reads back differently");
}

}  // namespace

void FuzzBankFile(std::span<const uint8_t> input) {
    const std::vector<uint8_t> bytes = Expanded(input);
    StoreRig& s = Start();
    ProgramStore& store = *s.store;
    const fs::path path = BankFilePath(s.folder, bank);
    WriteWholeFile(path, bytes);

    const auto before = std::make_unique<Bank>(store.bankCopy[editedPart]);
    const BankEntry playing{{},
                            s.rig->data->currentProgram[editedPart],
                            s.rig->data->currentLabels[editedPart],
                            s.rig->data->currentReserved[editedPart]};
    const int program = bytes.size() > programChoiceByte ? bytes[programChoiceByte] % 128 : 0;
    const ProgramChange change = SelectBankAndProgram(store, bank, program);

    const bool readable =
        bytes.size() > versionOffset && bytes[versionOffset] <= currentFormatVersion;
    if (!readable) {
        CheckUnreadable(s, bytes, change, *before, playing);
        return;
    }
    const int version = bytes[versionOffset];
    Check(change.bankChanged && store.bankNumber[editedPart] == bank,
          "a readable bank was not selected");
    Check(change.Ok() == (bytes.size() >= BankFileSize(version)),
          "a short bank was not reported, or a whole one was");
    CheckBankRead(bytes, version, *before, store.bankCopy[editedPart], store.defaultLabels);
    const std::vector<uint8_t> file = WholeFile(path);
    Check(std::equal(file.begin(), file.end(), bytes.begin(), bytes.end()),
          "reading a bank changed its file");
    CheckProgramList(store, bytes, version);
    Check(change.programChanged, "the chosen program was not applied");
    CheckSelectAndSave(s, program);
}

}  // namespace zendari::fuzz
