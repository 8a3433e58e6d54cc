// The texts of the bank and program selectors: "Project bank" and the 128
// bank files by the names in their headers, the programs of a bank by number
// and name. Names are single-byte text (Windows-1252). User-interface thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ProgramStore.h"

namespace zendari {

// 129 entries: "Project bank", then "%03d %s" of each bank file's number and
// name, or "%03d (empty bank)" when the file does not exist.
std::vector<std::string> BankNameList(const ProgramStore& store);

// Bank 0: 12 entries "%03d %s" (1..12, project-bank entries 0..11). A bank
// file: 128 entries "%03d %s" read from the file, "%03d " when it does not
// exist (or does not reach the entry).
std::vector<std::string> ProgramNameList(const ProgramStore& store, int bank);

// 128 entries "%03d %s" from the part's bank copy.
std::vector<std::string> BankCopyNameList(const ProgramStore& store, int part);

// The text a "Save program in ..." name field starts with: a list entry
// without its number, "Project bank" whole.
std::string DialogNameOf(std::string_view entry);

}  // namespace zendari
