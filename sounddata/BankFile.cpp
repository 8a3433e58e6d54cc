// Bank records, the conversions of old record layouts, and the bank file
// image in both directions.
#include "BankFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zendari {

namespace {

constexpr int modSlots = 20;
constexpr int amountByte1 = 36;
constexpr int destinationByte1 = 85;
constexpr int amountCentre = 64;

// The modulation destinations of the frequency class (filter cutoffs and
// shifts, formant frequencies), whose amount scale changed in version 3.
constexpr uint8_t frequencyDestinations[] = {13, 15, 31, 32, 33, 41, 43};

// Version-0 layout: new bytes first..first+count-1 take old bytes from..,
// applied in this order (byte 60 first takes old byte 15, then old byte 42).
struct ByteMove {
    int first;
    int from;
    int count;
};
constexpr ByteMove version0Moves[] = {
    {1, 1, 14},    {16, 16, 6},    {60, 15, 1},    {36, 22, 2},    {38, 24, 8},
    {46, 32, 6},   {56, 38, 7},    {65, 53, 3},    {68, 56, 8},    {76, 64, 5},
    {85, 69, 3},   {88, 72, 8},    {96, 80, 5},    {105, 85, 3},   {108, 88, 8},
    {116, 96, 5},  {125, 101, 3},  {128, 104, 8},  {136, 112, 5},  {145, 117, 3},
    {148, 120, 8}, {156, 128, 77}, {237, 205, 19}, {260, 224, 11}, {272, 236, 6},
};

std::size_t RecordBytesOf(int version) {
    return version >= 2 ? programRecordBytes : oldRecordBytes;
}

std::size_t EntryBytesOf(int version) {
    std::size_t bytes = nameBytes + RecordBytesOf(version);
    if (version >= currentFormatVersion) bytes += axisLabelBytes + reservedBlockBytes;
    return bytes;
}

}  // namespace

BankEntry EntryOf(const Bank& bank, int program) {
    return {bank.names[program], bank.records[program], bank.labels[program],
            bank.reserved[program]};
}

void SetEntry(Bank& bank, int program, const BankEntry& entry) {
    bank.names[program] = entry.name;
    bank.records[program] = entry.record;
    bank.labels[program] = entry.labels;
    bank.reserved[program] = entry.reserved;
}

void CopyPrograms(const Bank& from, Bank& to) {
    to.names = from.names;
    to.records = from.records;
    to.labels = from.labels;
    to.reserved = from.reserved;
}

std::filesystem::path BankFilePath(const std::filesystem::path& base, int bank) {
    char name[24];
    std::snprintf(name, sizeof name, "ZDBank%03d.zdb", bank);
    return base / "Bank" / name;
}

void ConvertAmounts(ProgramRecord& record) {
    for (int k = 0; k < modSlots; ++k) {
        const uint8_t destination = record[destinationByte1 + k];
        if (std::find(std::begin(frequencyDestinations), std::end(frequencyDestinations),
                      destination) == std::end(frequencyDestinations))
            continue;
        uint8_t& amount = record[amountByte1 + k];
        const double root = std::sqrt(std::abs(amountCentre - amount) / double(amountCentre));
        const double moved = amount > amountCentre ? amountCentre + amountCentre * root
                                                   : amountCentre - amountCentre * root;
        amount = static_cast<uint8_t>(moved);
    }
}

ProgramRecord ConvertVersion0(std::span<const uint8_t, oldRecordBytes> old) {
    ProgramRecord record{};
    for (const ByteMove& m : version0Moves)
        std::copy_n(old.begin() + m.from, m.count, record.begin() + m.first);
    return record;
}

namespace {

// The entry's record (and, from version 4 on, labels and reserved block) of
// `version` from `in`, as far as the image goes; the record is cleared first
// (its first 512 bytes for versions 0 and 1). Versions 0..2 are converted
// and, like version 3, get the default labels and a zero reserved block.
void ReadEntryBody(ByteReader& in, int version, const AxisLabels& defaultLabels, BankEntry& entry) {
    const std::size_t recordBytes = RecordBytesOf(version);
    std::fill_n(entry.record.begin(), recordBytes, uint8_t{0});
    if (version == 0) {
        std::array<uint8_t, oldRecordBytes> old{};
        in.Read(old.data(), old.size());
        const ProgramRecord converted = ConvertVersion0(old);
        std::copy_n(converted.begin(), oldRecordBytes, entry.record.begin());
    } else {
        in.Read(entry.record.data(), recordBytes);
    }
    if (version < 3) ConvertAmounts(entry.record);
    if (version < currentFormatVersion) {
        entry.labels = defaultLabels;
        entry.reserved = ReservedBlock{};
        return;
    }
    in.Read(entry.labels.data(), entry.labels.size());
    // A label holds at most 15 characters, whatever the file's field holds.
    for (int k = 1; k <= axisLabelCount; ++k) entry.labels[axisLabelSize * k - 1] = 0;
    in.Read(entry.reserved.data(), entry.reserved.size());
}

}  // namespace

void ReadBankEntries(ByteReader& in, int version, const AxisLabels& defaultLabels, Bank& bank) {
    for (int i = 0; i < programsPerBank && !in.AtEnd(); ++i) {
        in.Read(bank.names[i].data(), nameBytes);
        // A name holds at most 31 characters, whatever the file's field holds.
        bank.names[i][nameBytes - 1] = 0;
        if (in.AtEnd()) break;
        BankEntry entry = EntryOf(bank, i);
        ReadEntryBody(in, version, defaultLabels, entry);
        SetEntry(bank, i, entry);
    }
}

bool ReadableBankImage(std::span<const uint8_t> image) {
    return image.size() > versionOffset && image[versionOffset] <= currentFormatVersion;
}

std::size_t BankFileSize(int version) {
    return bankHeaderBytes + programsPerBank * EntryBytesOf(version);
}

BankRead ReadBankImage(std::span<const uint8_t> image, const AxisLabels& defaultLabels,
                       Bank& bank) {
    BankRead result;
    if (!ReadableBankImage(image)) return result;
    result.version = image[versionOffset];
    result.complete = image.size() >= BankFileSize(result.version);
    ByteReader in(image);
    in.Read(bank.header.data(), bank.header.size());
    ReadBankEntries(in, result.version, defaultLabels, bank);
    return result;
}

std::vector<uint8_t> BankImage(const Bank& bank) {
    std::vector<uint8_t> image;
    image.reserve(bankFileBytes);
    ByteWriter out(image);
    BankHeader header = bank.header;
    header[versionOffset] = currentFormatVersion;
    out.Bytes(header.data(), header.size());
    for (int i = 0; i < programsPerBank; ++i) {
        out.Bytes(bank.names[i].data(), nameBytes);
        out.Bytes(bank.records[i].data(), programRecordBytes);
        out.Bytes(bank.labels[i].data(), axisLabelBytes);
        out.Bytes(bank.reserved[i].data(), reservedBlockBytes);
    }
    return image;
}

void MakeNewBank(Bank& bank, const ProgramRecord& defaultProgram, const AxisLabels& defaultLabels) {
    bank.header = BankHeader{};
    const NameField bankName = MakeName("new bank");
    std::copy(bankName.begin(), bankName.end(), bank.header.begin());
    bank.header[versionOffset] = currentFormatVersion;
    const BankEntry entry{MakeName("new program"), defaultProgram, defaultLabels, ReservedBlock{}};
    for (int i = 0; i < programsPerBank; ++i) SetEntry(bank, i, entry);
}

}  // namespace zendari
