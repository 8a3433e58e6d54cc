// MIDI program changes: the bank 0 rule, the empty-program check, the load,
// and the mark that lets the part's waiting notes play.
#include "MidiProgramChange.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "ApplyOperations.h"
#include "FileSafety.h"
#include "ProgramRequests.h"
#include "SlotIds.h"

namespace zendari {

namespace {

namespace fs = std::filesystem;

bool IsEmptyRecord(const ProgramStore& store, const ProgramRecord& record) {
    return record == store.defaultProgram ||
           std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == 0; });
}

// The entry as a fresh read of the bank file gives it; none when the file
// cannot be read as a bank (the load then reports why).
std::unique_ptr<Bank> ReadBankFile(const ProgramStore& store, const fs::path& path) {
    const auto image = ReadFileImage(path, bankFileBytes, nullptr);
    if (!image || !ReadableBankImage(*image)) return nullptr;
    auto bank = std::make_unique<Bank>();
    ReadBankImage(*image, store.defaultLabels, *bank);
    return bank;
}

// The audio thread may have moved the part to another channel and key range.
void TakeMixerFromEngine(ProgramStore& store, int part) {
    const PartMix& mix = store.data->synth->engine.partMix[part];
    MixerSettings& bytes = store.data->mixerSettings[part];
    for (const int column : {mixChannel, mixKeyLow, mixKeyHigh})
        bytes[column] = static_cast<uint8_t>(mix.I(column));
}

std::string EmptyNews(int part, int bank, int program) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "program %d of bank %d is empty: part %d keeps its sound", program + 1, bank,
                  part + 1);
    return text;
}

}  // namespace

bool IsEmptyProgram(const ProgramStore& store, int part, int bank, int program) {
    if (program < 0 || program >= programsPerBank) return true;
    if (bank == store.bankNumber[part])
        return IsEmptyRecord(store, store.bankCopy[part].records[program]);
    if (bank <= projectBankNumber) return IsEmptyRecord(store, store.projectBank.records[program]);
    const fs::path path = BankFilePath(store.baseFolder, bank);
    std::error_code error;
    if (!fs::exists(path, error) && !error) return true;
    const std::unique_ptr<Bank> read = ReadBankFile(store, path);
    return read && IsEmptyRecord(store, read->records[program]);
}

MidiProgramResult CarryOutProgramRequest(ProgramStore& store, uint32_t request) {
    MidiProgramResult r;
    r.part = RequestPart(request);
    r.bank = RequestBank(request);
    r.program = RequestProgram(request);
    ControlState& control = store.data->synth->control;
    if (r.part >= numParts) {
        FinishProgramRequest(control, request);
        r.change.error = "there is no part " + std::to_string(r.part + 1);
        return r;
    }
    if (r.bank == projectBankNumber && store.bankZeroSelectsGm) r.bank = firstBankFile;
    TakeMixerFromEngine(store, r.part);
    if (IsEmptyProgram(store, r.part, r.bank, r.program)) {
        r.kept = true;
        auto& told = store.emptyProgramTold[static_cast<std::size_t>(r.bank)];
        if (!told.test(static_cast<std::size_t>(r.program))) {
            told.set(static_cast<std::size_t>(r.program));
            r.news = EmptyNews(r.part, r.bank, r.program);
        }
    } else {
        r.change = ProgramChangeFromOutside(store, r.part, r.bank, r.program);
    }
    FinishProgramRequest(control, request);
    return r;
}

}  // namespace zendari
