// The factory source format: plain text files that describe programs, banks,
// effect presets and projects by the parameters' catalogue names and the
// values the editor shows. This module only splits the text into units (one
// per header line: bank, program, reverb, chorus, project) and their
// "key = value" lines; the compilers give the lines their meaning.
// Full-line comments start with '#'. Single thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"

namespace zendari::factory {

constexpr int nameLimit = 31;  // names are 32-byte zero-terminated fields

struct SourceLine {
    SourcePlace at;
    std::string key;    // the text before '=' (or the whole line), trimmed
    std::string value;  // the text after '=', trimmed
    bool hasValue = false;
};

enum class UnitKind { program, reverb, chorus, project };

struct SourceUnit {
    UnitKind kind = UnitKind::program;
    SourcePlace at;
    std::string name;
    int number = 0;  // 1-based number in its bank or preset list; 0 for loose programs
    int bank = 0;    // the bank of a numbered program (1..128); 0 for none
    std::vector<SourceLine> lines;
};

struct BankHeader {
    SourcePlace at;
    int number = 0;
    std::string name;
};

struct SourceSet {
    std::vector<SourceUnit> units;
    std::vector<BankHeader> banks;
};

// Adds the units of one file. A "bank N "Name"" line makes the numbered
// programs that follow (up to the next bank line or the end of the file)
// members of bank N.
void ParseSource(std::string_view text, const std::string& fileName, SourceSet& set,
                 Diagnostics& diagnostics);

// Reads and parses a file; an unreadable file is an error at line 0.
void ParseSourceFile(const std::string& path, SourceSet& set, Diagnostics& diagnostics);

// Text helpers shared by the compilers.
std::string_view Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
// The text in double quotes (built piece by piece: joining a literal to a
// temporary string trips g++ 12's false -Wrestrict warning at -O3).
std::string Quoted(std::string_view text);
bool ParseWholeInt(std::string_view text, int& value);
// A name of printable ASCII characters, at most `limit` long.
bool IsPlainName(std::string_view text, std::size_t limit);

}  // namespace zendari::factory
