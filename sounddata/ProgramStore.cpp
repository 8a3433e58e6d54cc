// Bank and program selection, saving a program into a bank, and switching
// the part being edited.
#include "ProgramStore.h"

#include <memory>
#include <system_error>

#include "FileMessages.h"
#include "FileSafety.h"
#include "MorphProgram.h"
#include "PlainEditor.h"
#include "StoredInstrument.h"

namespace zendari {

namespace {

namespace fs = std::filesystem;

bool ValidPart(int part) {
    return part >= 0 && part < numParts;
}
bool ValidProgram(int program) {
    return program >= 0 && program < programsPerBank;
}

void ReloadEditor(ProgramStore& store, bool suppressed) {
    if (store.editor) store.editor->ReloadProgram(suppressed);
}

// A missing bank file is created as a fresh bank and becomes the part's copy.
StoreResult CreateBank(ProgramStore& store, int part, const fs::path& path) {
    // Built apart from the part's copy, which is replaced only once the file has been written.
    auto fresh = std::make_unique<Bank>();
    MakeNewBank(*fresh, store.defaultProgram, store.defaultLabels);
    std::error_code ignored;
    // The result can be ignored because without the folder the save below fails and supplies the
    // message.
    fs::create_directories(path.parent_path(), ignored);
    if (const SaveResult saved = SaveFileSafely(path, BankImage(*fresh)); !saved.Ok()) {
        store.programNumber[part] = noProgram;
        return {false, saved.error};
    }
    store.bankCopy[part] = *fresh;
    return {true, {}};
}

StoreResult ReadBank(ProgramStore& store, int part, const fs::path& path) {
    std::string error;
    const auto image = ReadFileImage(path, bankFileBytes, &error);
    // The image is checked before ReadBankImage writes into the part's copy, so an unreadable file
    // leaves that copy as it was.
    if (image && !ReadableBankImage(*image)) {
        error = image->size() <= versionOffset
                    ? Join("cannot read ", QuotedPath(path), ": too short for a bank file")
                    : Join("cannot read ", QuotedPath(path), ": unknown bank format version ",
                           std::to_string((*image)[versionOffset]));
    }
    // The later use of *image depends on this test: ReadFileImage must fill `error` whenever it
    // returns no image.
    if (!error.empty()) {
        store.programNumber[part] = noProgram;
        return {false, error};
    }
    // A short file still counts as a changed bank, but with a message. Callers must therefore not
    // take a non-empty error for failure.
    const BankRead read = ReadBankImage(*image, store.defaultLabels, store.bankCopy[part]);
    if (read.complete) return {true, {}};
    return {true, Join(QuotedPath(path), " ends after ", std::to_string(image->size()), " of ",
                       std::to_string(BankFileSize(read.version)),
                       " bytes; the programs it does not hold are left as they were")};
}

}  // namespace

// Brings the part's current program and labels up to date with the controls. The controls show the
// part being edited, so call this before editedPart changes.
void StoreEditor(ProgramStore& store, int part) {
    if (!ValidPart(part)) return;
    SoundData& data = *store.data;
    if (store.editor)
        store.editor->StoreProgram(part);
    else
        StoreBoundControls(data, part);
    // Comes second so that the morph bytes in the record are taken from the part's slots, whatever
    // the controls stored there.
    StoreMorph(data, part, data.currentProgram[part], data.currentLabels[part]);
}

// Must run before the other functions, which use store.data unchecked. The store keeps only a
// pointer, so `data` has to outlive it.
void InitProgramStore(ProgramStore& store, SoundData& data, std::filesystem::path baseFolder) {
    store.data = &data;
    store.baseFolder = std::move(baseFolder);
    store.bankNumber.fill(noBank);
    store.programNumber.fill(noProgram);
    store.defaultProgram = DefaultProgram();
    store.defaultLabels = DefaultLabels();
}

// The default program is the built-in one overlaid with what the bound controls and part 0's morph
// hold. Bytes without a control keep their built-in value. It expects part 0 to be the part being
// edited.
void CaptureDefaults(ProgramStore& store) {
    SoundData& data = *store.data;
    data.currentProgram[0] = DefaultProgram();
    data.currentLabels[0] = DefaultLabels();
    StoreEditor(store, 0);
    store.defaultProgram = data.currentProgram[0];
    store.defaultLabels = data.currentLabels[0];
    const BankEntry entry{MakeName("new program"), store.defaultProgram, store.defaultLabels,
                          ReservedBlock{}};
    for (int i = 0; i < programsPerBank; ++i) SetEntry(store.projectBank, i, entry);
    for (int p = 1; p < numParts; ++p) data.currentProgram[p] = data.currentProgram[0];
}

// Fills the part's bank copy and leaves its current program alone, so the sound stays until a
// program is selected. If the bank cannot be had, the bank number keeps its old value. Since an
// already selected bank also reports no change, callers compare bankNumber with the bank they
// asked for to see whether it worked.
StoreResult SelectBankForPart(ProgramStore& store, int part, int bank) {
    if (!ValidPart(part)) return {false, Join("there is no part ", std::to_string(part))};
    if (bank == store.bankNumber[part]) return {};
    if (bank > lastBankFile) return {false, Join("there is no bank ", std::to_string(bank))};
    StoreResult result;
    if (bank <= projectBankNumber) {
        // The part gets a copy of its own; later saves into the project bank by another part do
        // not reach it until the bank is selected anew.
        CopyPrograms(store.projectBank, store.bankCopy[part]);
        result.changed = true;
    } else {
        // Only where nothing at all is, so that a broken link or anything
        // else in the bank's place is reported, never replaced.
        const fs::path path = BankFilePath(store.baseFolder, bank);
        result = FileMissing(path) ? CreateBank(store, part, path) : ReadBank(store, part, path);
        if (!result.changed) return result;
    }
    store.bankNumber[part] = bank;
    // The old number would point at a different program in the new bank. Clearing it also lets the
    // same number be selected again: program 5 of bank 1, then program 5 of bank 2, is a real
    // change.
    store.programNumber[part] = noProgram;
    return result;
}

StoreResult SelectBank(ProgramStore& store, int bank) {
    return SelectBankForPart(store, store.data->editedPart, bank);
}

// Only copies the program into the part's current records. The caller still has to apply it or
// reload the editor. Selecting the same program again does nothing unless evenIfSame is set, so
// edits made since are kept.
bool SelectProgramForPart(ProgramStore& store, int part, int program, bool evenIfSame) {
    if (!ValidPart(part) || !ValidProgram(program)) return false;
    if (!evenIfSame && program == store.programNumber[part]) return false;
    const Bank& bank = store.bankCopy[part];
    SoundData& data = *store.data;
    data.currentProgram[part] = bank.records[program];
    data.currentLabels[part] = bank.labels[program];
    data.currentReserved[part] = bank.reserved[program];
    store.programNumber[part] = program;
    return true;
}

bool SelectProgram(ProgramStore& store, int program) {
    return SelectProgramForPart(store, store.data->editedPart, program);
}

StoreResult SaveProgramAs(ProgramStore& store, int bank, int program, std::string_view bankName,
                          std::string_view programName) {
    if (!ValidProgram(program))
        return {false, Join("there is no program ", std::to_string(program))};
    SoundData& data = *store.data;
    const int part = data.editedPart;
    if (bank < projectBankNumber) bank = projectBankNumber;
    // The entry below is built from the current records, so the control positions must be in them
    // first.
    StoreEditor(store, part);
    // A bank file that cannot be read is not overwritten with a copy that
    // does not hold its programs.
    if (const StoreResult selected = SelectBankForPart(store, part, bank);
        store.bankNumber[part] != bank)
        return selected;

    const BankEntry entry{MakeName(programName), data.currentProgram[part],
                          data.currentLabels[part], data.currentReserved[part]};
    // One entry of the copy is replaced, and for a bank file the whole copy is then written, which
    // is why it must hold that bank's other programs.
    Bank& copy = store.bankCopy[part];
    SetEntry(copy, program, entry);
    StoreResult result{true, {}};
    if (bank == projectBankNumber) {
        SetEntry(store.projectBank, program, entry);
    } else {
        const NameField name = MakeName(bankName);
        std::copy(name.begin(), name.end(), copy.header.begin());
        // Set after the name is copied; a bank read in an older format is saved marked as the
        // current one.
        copy.header[versionOffset] = currentFormatVersion;
        // `changed` stays true if the write fails: the part's copy already holds the program, and
        // only the error tells that the file does not.
        result.error = SaveFileSafely(BankFilePath(store.baseFolder, bank), BankImage(copy)).error;
    }
    store.programNumber[part] = program;
    return result;
}

const ProgramRecord& CurrentProgram(const ProgramStore& store, int part) {
    return store.data->currentProgram[part];
}

const AxisLabels& CurrentLabels(const ProgramStore& store, int part) {
    return store.data->currentLabels[part];
}

std::string ProgramNameOf(const ProgramStore& store, int part) {
    if (!ValidPart(part) || !ValidProgram(store.programNumber[part])) return {};
    return NameText(store.bankCopy[part].names[store.programNumber[part]]);
}

// A part that has not yet selected a bank is shown with the first bank file.
int ShownBank(const ProgramStore& store, int part) {
    return store.bankNumber[part] < 0 ? firstBankFile : store.bankNumber[part];
}

// The order matters: the old part is stored while the controls still show it, then editedPart
// moves, then the new part's bank, morph and controls are loaded.
PartSwitch SwitchEditedPart(ProgramStore& store, int part) {
    PartSwitch result;
    if (!ValidPart(part)) return result;
    SoundData& data = *store.data;
    StoreEditor(store, data.editedPart);
    data.editedPart = part;
    result.bankShown = ShownBank(store, part);
    result.error = SelectBankForPart(store, part, result.bankShown).error;
    // Without a program, the bank's first program becomes the part's sound,
    // but only from a bank that was read: a part whose bank file cannot be
    // read keeps the sound it has.
    const bool suppressed = store.programNumber[part] >= 0 || store.bankNumber[part] < 0;
    if (!suppressed) SelectProgramForPart(store, part, 0);
    // Needs editedPart set already, since the label texts are loaded only for the part being
    // edited.
    LoadMorph(data, part, data.currentProgram[part], data.currentLabels[part]);
    ReloadEditor(store, suppressed);
    return result;
}

// An invalid program number still leaves the bank selected; programChanged then stays false
// without an error.
ProgramChange SelectBankAndProgram(ProgramStore& store, int bank, int program) {
    const int part = store.data->editedPart;
    ProgramChange change;
    const StoreResult selected = SelectBankForPart(store, part, bank);
    change.bankChanged = selected.changed;
    change.error = selected.error;
    if (store.bankNumber[part] != bank) return change;
    // The next MIDI program change asks for the bank the user chose.
    if (change.bankChanged)
        store.data->synth->control.pendingBank.store(bank, std::memory_order_relaxed);
    if (SelectProgramForPart(store, part, program)) {
        ApplyStoredProgram(*store.data, part);
        // ApplyStoredProgram has already applied the sound, so the controls only move and produce
        // their texts.
        ReloadEditor(store, true);
        change.programChanged = true;
    }
    return change;
}

// Unlike SelectBankAndProgram, this takes any part, loads the program even if it is already
// selected, which discards edits, reports an invalid program and leaves pendingBank alone.
ProgramChange LoadProgram(ProgramStore& store, int part, int bank, int program) {
    ProgramChange change;
    if (!ValidPart(part)) {
        change.error = Join("there is no part ", std::to_string(part));
        return change;
    }
    const StoreResult selected = SelectBankForPart(store, part, bank);
    change.bankChanged = selected.changed;
    change.error = selected.error;
    if (store.bankNumber[part] != bank) return change;
    if (!SelectProgramForPart(store, part, program, true)) {
        // The bank change stands even so, and this message replaces one about a short bank file.
        change.error = Join("there is no program ", std::to_string(program));
        return change;
    }
    change.programChanged = true;
    ApplyStoredProgram(*store.data, part);
    // The controls show only the part being edited, so another part's load must not move them.
    if (part == store.data->editedPart) ReloadEditor(store, true);
    return change;
}

// A repeated change to the same program therefore keeps the edits of the part being edited but
// reloads any other part.
ProgramChange ProgramChangeFromOutside(ProgramStore& store, int part, int bank, int program) {
    if (part == store.data->editedPart) return SelectBankAndProgram(store, bank, program);
    return LoadProgram(store, part, bank, program);
}

}  // namespace zendari
