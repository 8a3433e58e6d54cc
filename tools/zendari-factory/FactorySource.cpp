// Splitting a source into units and lines: headers are recognised by their
// keyword and a quoted name; everything else is a line of the current unit.
#include "FactorySource.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace zendari::factory {

namespace {

constexpr int lastBank = 128;
constexpr int lastProgram = 128;
// These limits must agree with bankSize and presetCount in FactoryContent.h: the effect compiler
// uses number - 1 as an array index without checking it again.
constexpr int lastPreset = 24;

struct Header {
    bool found = false;
    std::string keyword;
    bool hasNumber = false;
    int number = 0;
    std::string name;
};

// "keyword [N] "name"" with nothing after the closing quote.
Header ReadHeader(std::string_view line) {
    Header h;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return h;
    h.keyword = std::string(line.substr(0, space));
    std::string_view rest = Trim(line.substr(space));
    const std::size_t quote = rest.find('"');
    // The size test refuses a lone quote that would otherwise serve as both the opening and the
    // closing one.
    if (quote == std::string_view::npos || rest.back() != '"' || rest.size() < quote + 2) return h;
    const std::string_view number = Trim(rest.substr(0, quote));
    if (!number.empty()) {
        if (!ParseWholeInt(number, h.number)) return h;
        h.hasNumber = true;
    }
    h.name = std::string(rest.substr(quote + 1, rest.size() - quote - 2));
    if (h.name.find('"') != std::string::npos) return h;
    h.found = true;
    return h;
}

bool IsHeaderKeyword(std::string_view word) {
    return word == "bank" || word == "program" || word == "reverb" || word == "chorus" ||
           word == "project";
}

// Made anew for each file, so neither the current bank nor an open unit carries over into the next
// file.
struct ParseState {
    const std::string& file;
    SourceSet& set;
    Diagnostics& diagnostics;
    int bank = 0;
    bool inUnit = false;
};

// Only reports: parsing goes on with the bad name so that later faults are found in the same run.
void CheckName(ParseState& s, const SourcePlace& at, const std::string& name) {
    if (name.empty() || !IsPlainName(name, nameLimit))
        s.diagnostics.Error(at, "a name must be 1 to 31 plain ASCII characters: \"" + name + "\"");
}

bool InRange(ParseState& s, const SourcePlace& at, const Header& h, int last, const char* what) {
    if (h.number >= 1 && h.number <= last) return true;
    s.diagnostics.Error(at, std::string(what) + " number " + std::to_string(h.number) +
                                " is outside 1.." + std::to_string(last));
    return false;
}

void StartUnit(ParseState& s, const SourcePlace& at, const Header& h) {
    CheckName(s, at, h.name);
    if (h.keyword == "bank") {
        if (!h.hasNumber) return s.diagnostics.Error(at, "a bank needs a number: bank N \"Name\"");
        if (!InRange(s, at, h, lastBank, "bank")) return;
        s.bank = h.number;
        // A bank takes no settings of its own, so a setting placed between the bank line and the
        // next unit is reported.
        s.inUnit = false;
        s.set.banks.push_back({at, h.number, h.name});
        return;
    }
    SourceUnit unit;
    unit.at = at;
    unit.name = h.name;
    if (h.keyword == "program") {
        unit.kind = UnitKind::program;
        // A program without a number stays outside the banks, with bank and number 0, even when it
        // follows a bank line.
        if (h.hasNumber) {
            if (s.bank == 0)
                s.diagnostics.Error(at, "a numbered program needs a bank line before it");
            if (!InRange(s, at, h, lastProgram, "program")) return;
            unit.number = h.number;
            unit.bank = s.bank;
        }
    } else if (h.keyword == "reverb" || h.keyword == "chorus") {
        unit.kind = h.keyword == "reverb" ? UnitKind::reverb : UnitKind::chorus;
        if (!h.hasNumber) return s.diagnostics.Error(at, "a preset needs a number 1..24");
        if (!InRange(s, at, h, lastPreset, "preset")) return;
        unit.number = h.number;
    } else {
        unit.kind = UnitKind::project;
        if (h.hasNumber) s.diagnostics.Error(at, "a project has no number");
    }
    s.set.units.push_back(std::move(unit));
    s.inUnit = true;
}

void AddLine(ParseState& s, const SourcePlace& at, std::string_view text) {
    if (!s.inUnit)
        return s.diagnostics.Error(
            at, "a setting outside a program, preset or project: " + Quoted(text));
    SourceLine line;
    line.at = at;
    // The first equals sign splits the line, so a value may contain more of them. With nothing
    // after the sign, the value is empty but hasValue is still true.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        line.key = std::string(text);
    } else {
        line.key = std::string(Trim(text.substr(0, equals)));
        line.value = std::string(Trim(text.substr(equals + 1)));
        line.hasValue = true;
    }
    // There is always a last unit here, because inUnit becomes true only after StartUnit has added
    // one.
    s.set.units.back().lines.push_back(std::move(line));
}

}  // namespace

// Returns a view into the given text, valid only as long as that text lives. Stripping the
// carriage return lets files with Windows line ends parse alike.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

// The whole text must be the number, without spaces. A leading plus is skipped by hand because
// from_chars does not accept one. The value may be written even on failure: "12x" stores 12 and
// returns false, so test the result first.
bool ParseWholeInt(std::string_view text, int& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && begin != end;
}

// Bytes above 127 fail whether char is signed (negative, below the space) or unsigned (above the
// tilde). An empty text passes, so CheckName tests for that itself.
bool IsPlainName(std::string_view text, std::size_t limit) {
    if (text.size() > limit) return false;
    for (char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

void ParseSource(std::string_view text, const std::string& fileName, SourceSet& set,
                 Diagnostics& diagnostics) {
    ParseState s{fileName, set, diagnostics};
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // true place in the file.
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const SourcePlace at{fileName, number};
        const Header h = ReadHeader(line);
        // A line with an equals sign is a setting even when it has the shape of a header, so the
        // name in a header cannot contain one.
        if (h.found && IsHeaderKeyword(h.keyword) && line.find('=') == std::string_view::npos) {
            StartUnit(s, at, h);
            continue;
        }
        AddLine(s, at, line);
    }
}

void ParseSourceFile(const std::string& path, SourceSet& set, Diagnostics& diagnostics) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return diagnostics.Error({path, 0}, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    ParseSource(text.str(), path, set, diagnostics);
}

}  // namespace zendari::factory
