// Banks of 128 programs and their file form. A bank file is a 1024-byte
// header (name, format version at byte 32) and 128 entries of name, program
// record, axis labels and reserved block; versions 0 and 1 hold 512-byte
// records, versions 0 to 3 no labels or reserved blocks, and older records
// are converted to the current layout on reading. Bank files live at
// Bank/ZDBank%03d.zdb (bank 1..128) below the data folder. User-interface thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ByteStream.h"
#include "NameField.h"
#include "SoundData.h"

namespace zendari {

constexpr int programsPerBank = 128;
constexpr int firstBankFile = 1;
constexpr int lastBankFile = 128;
constexpr int bankHeaderBytes = 1024;
constexpr int versionOffset = 32;
constexpr int currentFormatVersion = 4;
constexpr int oldRecordBytes = 512;  // versions 0 and 1
constexpr std::size_t bankEntryBytes =
    nameBytes + programRecordBytes + axisLabelBytes + reservedBlockBytes;
constexpr std::size_t bankFileBytes = bankHeaderBytes + programsPerBank * bankEntryBytes;
static_assert(bankFileBytes == 168960);

using BankHeader = std::array<uint8_t, bankHeaderBytes>;

// A bank in memory: a part's copy of a bank file, or the project bank.
struct Bank {
    BankHeader header{};
    std::array<NameField, programsPerBank> names{};
    std::array<ProgramRecord, programsPerBank> records{};
    std::array<AxisLabels, programsPerBank> labels{};
    std::array<ReservedBlock, programsPerBank> reserved{};
};

// One entry of a bank: what a part's current program holds, and its name.
struct BankEntry {
    NameField name{};
    ProgramRecord record{};
    AxisLabels labels{};
    ReservedBlock reserved{};
};

BankEntry EntryOf(const Bank& bank, int program);
void SetEntry(Bank& bank, int program, const BankEntry& entry);
// Names, records, labels and reserved blocks, not the header.
void CopyPrograms(const Bank& from, Bank& to);

// "Bank/ZDBank007.zdb" below `base`.
std::filesystem::path BankFilePath(const std::filesystem::path& base, int bank);

// The modulation amounts of a record written before version 3: slots aimed
// at a frequency destination move from the linear to the square-root scale.
void ConvertAmounts(ProgramRecord& record);

// A record of version 0 (512 bytes of the first layout) in the current layout.
ProgramRecord ConvertVersion0(std::span<const uint8_t, oldRecordBytes> old);

// Reads the 128 entries that follow a header of `version` (0..4) from `in`
// into `bank`, as far as the image goes: an entry's record is cleared first
// (its first 512 bytes for versions 0 and 1) and what the image does not
// reach keeps its previous content. Versions 0..2 are converted and, like
// version 3, get the default labels and a zero reserved block. Names and
// labels end in their zero byte whatever the image holds.
void ReadBankEntries(ByteReader& in, int version, const AxisLabels& defaultLabels, Bank& bank);

// What reading a bank image did.
struct BankRead {
    int version = -1;
    bool complete = false;  // the image held every byte of its version's layout
};

// Whether an image can be read as a bank at all: its version byte is there
// and is 0..4.
bool ReadableBankImage(std::span<const uint8_t> image);
// Reads a readable image into `bank` as far as it goes: what the image does
// not reach keeps its previous content.
BankRead ReadBankImage(std::span<const uint8_t> image, const AxisLabels& defaultLabels, Bank& bank);
// Expected size of a bank file of `version`.
std::size_t BankFileSize(int version);

// The version-4 file image of a bank (its header with version byte 4).
std::vector<uint8_t> BankImage(const Bank& bank);

// A fresh bank: header "new bank", version 4; every entry "new program" with
// the default program and labels and a zero reserved block.
void MakeNewBank(Bank& bank, const ProgramRecord& defaultProgram, const AxisLabels& defaultLabels);

}  // namespace zendari
