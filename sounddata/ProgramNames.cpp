// Selector texts of banks and programs.
#include "ProgramNames.h"

#include <cstdio>

#include "FileSafety.h"

namespace zendari {

namespace {

// The selector lists only this many entries of the project bank, although the bank has room for
// programsPerBank.
constexpr int projectBankPrograms = numParts;

// The prefix is three digits, a space and the zero byte, so 7 gives "007 " and 128 gives "128 ",
// both well within the buffer.
std::string Numbered(int number, const std::string& name) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d ", number);
    return prefix + name;
}

// The entry names of a bank file's image, empty where the image ends.
std::vector<std::string> FileProgramNames(std::span<const uint8_t> image) {
    std::vector<std::string> names(programsPerBank);
    // The version byte decides the entry size, so an image that ends before it gives 128 empty
    // names.
    if (image.size() <= versionOffset) return names;
    const int version = image[versionOffset];
    // An entry is a name, a record and, from the current format on, labels and a reserved block.
    // Versions below 2 have the shorter record. A wrong size here would shift every name after the
    // first.
    const std::size_t recordBytes = version >= 2 ? programRecordBytes : oldRecordBytes;
    const std::size_t extraBytes =
        version >= currentFormatVersion ? axisLabelBytes + reservedBlockBytes : 0;
    ByteReader in(image);
    in.Skip(bankHeaderBytes);
    for (std::string& name : names) {
        // Cleared for each entry, so no text of the previous name can carry over.
        NameField field{};
        in.Read(field.data(), field.size());
        name = NameText(field);
        in.Skip(recordBytes + extraBytes);
    }
    return names;
}

}  // namespace

std::vector<std::string> BankNameList(const ProgramStore& store) {
    std::vector<std::string> list{"Project bank"};
    for (int bank = firstBankFile; bank <= lastBankFile; ++bank) {
        // Only the name at the start of each file is requested, not the whole bank.
        const auto header = ReadFileImage(BankFilePath(store.baseFolder, bank), nameBytes);
        list.push_back(header ? Numbered(bank, NameText(*header)) : Numbered(bank, "(empty bank)"));
    }
    return list;
}

std::vector<std::string> ProgramNameList(const ProgramStore& store, int bank) {
    std::vector<std::string> list;
    if (bank <= projectBankNumber) {
        for (int i = 0; i < projectBankPrograms; ++i)
            list.push_back(Numbered(i + 1, NameText(store.projectBank.names[i])));
        return list;
    }
    const auto image = ReadFileImage(BankFilePath(store.baseFolder, bank), bankFileBytes);
    // Without a file there are still 128 empty names, so the position in the list remains the
    // program number.
    const std::vector<std::string> names =
        image ? FileProgramNames(*image) : std::vector<std::string>(programsPerBank);
    for (int i = 0; i < programsPerBank; ++i) list.push_back(Numbered(i + 1, names[i]));
    return list;
}

std::vector<std::string> BankCopyNameList(const ProgramStore& store, int part) {
    std::vector<std::string> list;
    for (int i = 0; i < programsPerBank; ++i)
        list.push_back(Numbered(i + 1, NameText(store.bankCopy[part].names[i])));
    return list;
}

// The number and its space take four characters: "005 Bass" gives "Bass" and "012 " gives an empty
// text. "Project bank" has no number and would be cut to "ect bank", hence the test before it.
std::string DialogNameOf(std::string_view entry) {
    if (entry == "Project bank" || entry.size() < 4) return std::string(entry);
    return std::string(entry.substr(4));
}

}  // namespace zendari
