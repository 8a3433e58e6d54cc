// Program lines: "from", the test notes ("unpitched", "pitched", "tail"),
// modulation slots ("slot N: SOURCE -> DESTINATION = AMOUNT"), 8D
// assignments ("8D 1-X: PARAMETER = LOWER .. UPPER"), axis labels
// ("Morph 1-X = Label") and plain settings ("NAME = VALUE").
#include "ProgramCompiler.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "MorphAssign.h"
#include "MorphProgram.h"
#include "ParameterCatalogue.h"

namespace zendari::factory {

namespace {

// Turns program units into records by playing their lines onto a workbench part, and sorts the
// numbered ones into banks. IndexPrograms maps names to units, Chain follows the "from" lines,
// Compile resets the part and applies the chain's lines through ApplyLine, and FillBanks runs last
// because it stores indices into the finished program list. Errors go to the diagnostics and the
// work goes on, so one run can report many. ReadProgramNotes takes the same chain but picks out
// the test notes only.
constexpr int slotCount = 20;
// Amount, source and destination are three parallel runs of 20 indices, addressed by slot number
// less one: slot 3 uses 38, 67 and 87.
constexpr int firstAmount = 36;
constexpr int firstSource = 65;
constexpr int firstDestination = 85;
constexpr double longestTail = 30.0;

using UnitIndex = std::map<std::string, const SourceUnit*, std::less<>>;

// The name of a "from "Name"" line, or empty.
std::string BaseName(const SourceLine& line) {
    // Malformed lines give an empty name, which Chain reports. The size test comes first because a
    // lone quote would otherwise count as both the opening and the closing one.
    if (line.hasValue || !StartsWith(line.key, "from ")) return {};
    const std::string_view rest = Trim(std::string_view(line.key).substr(5));
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return {};
    return std::string(rest.substr(1, rest.size() - 2));
}

// True for a badly quoted "from" line too, so that Chain reports it once and ApplyLine passes over
// it.
bool IsFromLine(const SourceLine& line) {
    return !line.hasValue && StartsWith(line.key, "from ");
}

// The units of the chain, root first; empty after an error.
std::vector<const SourceUnit*> Chain(const SourceUnit& unit, const UnitIndex& index,
                                     Diagnostics& d) {
    std::vector<const SourceUnit*> chain{&unit};
    // Holds the starting unit from the outset, so a program that names itself is caught at the
    // first step.
    std::set<const SourceUnit*> seen{&unit};
    const SourceUnit* u = &unit;
    while (true) {
        const SourceLine* from = nullptr;
        // Reads on after the first "from" line in order to find a second one; where the line
        // stands within the unit makes no difference.
        for (const SourceLine& line : u->lines) {
            if (!IsFromLine(line)) continue;
            if (from) {
                d.Error(line.at, "a program starts from one program only");
                return {};
            }
            from = &line;
        }
        if (!from) break;
        const std::string name = BaseName(*from);
        const auto it = index.find(name);
        if (name.empty() || it == index.end()) {
            d.Error(from->at, "no program named \"" + name + "\" to start from");
            return {};
        }
        // A unit met twice means a loop, such as A from B and B from A, which would otherwise
        // never end.
        if (!seen.insert(it->second).second) {
            d.Error(from->at, "\"" + name + "\" starts from itself through its bases");
            return {};
        }
        u = it->second;
        // Inserting at the front puts the root first: Lead from Pad from Init grows as Lead, then
        // Pad Lead, then Init Pad Lead.
        chain.insert(chain.begin(), u);
    }
    return chain;
}

// Bench and diagnostics are borrowed from the caller; the notes start at their defaults for each
// program and are copied out at the end.
struct ProgramState {
    Workbench& bench;
    Diagnostics& d;
    ProgramNotes notes;
};

void SetLabel(ProgramState& s, const SourceLine& line, int axis) {
    if (!IsPlainName(line.value, axisLabelChars))
        return s.d.Error(line.at, "an axis label is at most 15 plain ASCII characters");
    SetAxisLabelText(s.bench.Data(), axis, line.value);
}

// "1-X" .. "4-Y": axis 0..7, or -1.
int MorphAxisOf(std::string_view name) {
    if (name.size() != 3 || name[1] != '-' || name[0] < '1' || name[0] > '4') return -1;
    if (name[2] != 'X' && name[2] != 'Y') return -1;
    // "3-Y" gives 2 * 2 + 1 = 5.
    return 2 * (name[0] - '1') + (name[2] == 'Y' ? 1 : 0);
}

void SetNamed(ProgramState& s, const SourceLine& line, std::string_view name,
              std::string_view value) {
    const auto address = s.bench.Names().Sound(name);
    if (!address) return s.d.Error(line.at, "unknown parameter " + Quoted(name));
    std::string error;
    if (!s.bench.SetByValue(address->space, address->index, value, error))
        s.d.Error(line.at, std::string(name) + ": " + error);
}

// "slot N: SOURCE -> DESTINATION" = AMOUNT
void SetSlot(ProgramState& s, const SourceLine& line) {
    // ApplyLine has already matched "slot ", so the key holds at least these 5 characters.
    const std::string_view key = std::string_view(line.key).substr(5);
    const std::size_t colon = key.find(':');
    const std::size_t arrow = key.find("->");
    int n = 0;
    // The arrow must come after the colon, or the length taken for the source below would wrap
    // around.
    if (colon == std::string_view::npos || arrow == std::string_view::npos || arrow < colon ||
        !ParseWholeInt(Trim(key.substr(0, colon)), n) || n < 1 || n > slotCount || !line.hasValue)
        return s.d.Error(line.at, "a slot is written \"slot N: SOURCE -> DESTINATION = AMOUNT\"");
    const std::string_view source = Trim(key.substr(colon + 1, arrow - colon - 1));
    const std::string_view destination = Trim(key.substr(arrow + 2));
    std::string error;
    const int k = n - 1;
    // Stops at the first value that fails, so a line yields one message; what was set before it
    // stays on the workbench.
    if (!s.bench.SetByValue(spaceSound, firstSource + k, source, error))
        return s.d.Error(line.at, "source: " + error);
    if (!s.bench.SetByValue(spaceSound, firstDestination + k, destination, error))
        return s.d.Error(line.at, "destination: " + error);
    if (!s.bench.SetByValue(spaceSound, firstAmount + k, line.value, error))
        s.d.Error(line.at, "amount: " + error);
}

// "8D A-X: PARAMETER" = LOWER .. UPPER
void SetMorph(ProgramState& s, const SourceLine& line) {
    const std::string_view key = std::string_view(line.key).substr(3);
    const std::size_t colon = key.find(':');
    const std::size_t dots = line.value.find("..");
    const int axis = colon == std::string_view::npos ? -1 : MorphAxisOf(Trim(key.substr(0, colon)));
    if (axis < 0 || dots == std::string::npos)
        return s.d.Error(line.at, "an 8D line is written \"8D 1-X: PARAMETER = LOWER .. UPPER\"");
    const std::string name(Trim(key.substr(colon + 1)));
    const auto address = s.bench.Names().Sound(name);
    // Sound() also knows the axis label fields, which live in another space, so the space is
    // tested before the control's kind.
    if (!address || address->space != spaceSound ||
        KindOf(spaceSound, address->index) != ControlKind::slider)
        return s.d.Error(line.at, "\"" + name + "\" is not a slider that 8D can move");
    const std::string_view values = line.value;
    // Both ends are resolved before either is assigned, so a bad value leaves the axis as it was.
    const MatchResult lower =
        s.bench.PositionFor(spaceSound, address->index, Trim(values.substr(0, dots)));
    const MatchResult upper =
        s.bench.PositionFor(spaceSound, address->index, Trim(values.substr(dots + 2)));
    if (!lower.Ok() || !upper.Ok())
        return s.d.Error(line.at, name + ": " + (lower.Ok() ? upper.error : lower.error));
    // As the slider's context menu does it: the lower value, then the upper.
    SoundData& data = s.bench.Data();
    // Assign is handed positions counted down from the maximum: with a maximum of 127, position 27
    // goes in as 100.
    const int max = MaxPosition(spaceSound, address->index);
    Assign(data, MorphOperation::lower, axis,
           {spaceSound, address->index, max - lower.position, max});
    Assign(data, MorphOperation::upper, axis,
           {spaceSound, address->index, max - upper.position, max});
    // A full axis shows only here: if the parameter is not on the axis after both calls, there was
    // no room for it.
    if (!AxisCarries(data, axis, spaceSound, address->index))
        s.d.Error(line.at, std::string("axis ")
                               .append(Trim(key.substr(0, colon)))
                               .append(" already has 8 parameters"));
}

// "unpitched", "pitched" and "tail SECONDS"; false for any other line.
bool ApplyNote(const SourceLine& line, ProgramNotes& notes, Diagnostics& d) {
    // A malformed tail is reported and still returns true, because false would make ApplyLine
    // report the same line again as lacking a value.
    if (line.hasValue) return false;
    if (line.key == "unpitched" || line.key == "pitched") {
        notes.pitched = line.key == "pitched";
        return true;
    }
    if (!StartsWith(line.key, "tail ")) return false;
    const std::string_view number = Trim(std::string_view(line.key).substr(5));
    double seconds = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The number must use up the whole text, so "2 s" is refused.
    if (ec != std::errc() || ptr != number.data() + number.size() || seconds <= 0.0 ||
        seconds > longestTail)
        d.Error(line.at, "a tail is \"tail SECONDS\", up to 30 seconds");
    else
        notes.tailSeconds = seconds;
    return true;
}

void ApplyLine(ProgramState& s, const SourceLine& line) {
    if (IsFromLine(line) || ApplyNote(line, s.notes, s.d)) return;
    if (!line.hasValue)
        return s.d.Error(line.at, "\"" + line.key + "\" needs a value: NAME = VALUE");
    if (StartsWith(line.key, "slot ")) return SetSlot(s, line);
    if (StartsWith(line.key, "8D ")) return SetMorph(s, line);
    // Labels are told from plain settings by the space of their address. An unknown name falls
    // through to SetNamed, which reports it.
    const auto address = s.bench.Names().Sound(line.key);
    if (address && address->space == spaceMorphAxis)
        return SetLabel(s, line, address->index - IndexRangeOf(spaceMorphAxis).first);
    SetNamed(s, line, line.key, line.value);
}

CompiledProgram Compile(const SourceUnit& unit, const std::vector<const SourceUnit*>& chain,
                        Workbench& bench, Diagnostics& d) {
    // The workbench is shared by all programs, so part and labels go back to the defaults first;
    // otherwise settings of the previous program would remain.
    bench.Edit(0);
    bench.LoadProgram(DefaultProgram(), DefaultLabels());
    ProgramState s{bench, d, {}};
    // Root first, so a later line overrides an earlier one. A base's lines are applied anew for
    // each program that builds on it.
    for (const SourceUnit* u : chain)
        for (const SourceLine& line : u->lines) ApplyLine(s, line);
    CompiledProgram p;
    p.name = unit.name;
    p.at = unit.at;
    p.bank = unit.bank;
    p.number = unit.number;
    bench.CaptureProgram(p.record, p.labels);
    p.notes = s.notes;
    return p;
}

void FillBanks(const SourceSet& set, FactoryContent& content, Diagnostics& d) {
    // A bank's programs may spread over several files, each opening with the
    // same bank line.
    for (const BankHeader& h : set.banks) {
        if (const CompiledBank* known = content.FindBank(h.number)) {
            if (known->name != h.name)
                d.Error(h.at, "bank " + std::to_string(h.number) + " is named \"" + known->name +
                                  "\" elsewhere");
            continue;
        }
        CompiledBank bank{h.number, h.name, h.at, {}};
        // -1 marks an empty place, since 0 is a valid program index.
        bank.programs.fill(-1);
        content.banks.push_back(bank);
    }
    for (std::size_t i = 0; i < content.programs.size(); ++i) {
        const CompiledProgram& p = content.programs[i];
        if (p.bank == 0) continue;
        auto bank = std::find_if(content.banks.begin(), content.banks.end(),
                                 [&](const CompiledBank& b) { return b.number == p.bank; });
        if (bank == content.banks.end()) continue;
        // Numbers count from 1, places from 0. When two programs claim one number, the first keeps
        // it.
        int& slot = bank->programs[p.number - 1];
        if (slot >= 0)
            d.Error(p.at, "bank " + std::to_string(p.bank) + " has two programs numbered " +
                              std::to_string(p.number));
        else
            slot = static_cast<int>(i);
    }
}

// The index points into set.units, so the set must outlive it unchanged. Of two programs with one
// name the first is kept, and "from" lines lead to that one.
UnitIndex IndexPrograms(const SourceSet& set, Diagnostics& d) {
    UnitIndex index;
    for (const SourceUnit& u : set.units) {
        if (u.kind != UnitKind::program) continue;
        if (!index.emplace(u.name, &u).second)
            d.Error(u.at, "a second program named \"" + u.name + "\"");
    }
    return index;
}

}  // namespace

std::map<std::string, ProgramNotes> ReadProgramNotes(const SourceSet& set, Diagnostics& d) {
    const UnitIndex index = IndexPrograms(set, d);
    std::map<std::string, ProgramNotes> notes;
    for (const auto& [name, unit] : index) {
        ProgramNotes n;
        // After a chain error the loop has nothing to read, and the program is entered with
        // default notes.
        for (const SourceUnit* u : Chain(*unit, index, d))
            for (const SourceLine& line : u->lines) ApplyNote(line, n, d);
        notes.emplace(name, n);
    }
    return notes;
}

void CompilePrograms(const SourceSet& set, Workbench& bench, FactoryContent& content,
                     Diagnostics& d) {
    const UnitIndex index = IndexPrograms(set, d);
    for (const SourceUnit& u : set.units) {
        if (u.kind != UnitKind::program) continue;
        const std::vector<const SourceUnit*> chain = Chain(u, index, d);
        // Chain has already reported the error; the program is left out, so its place in a bank
        // stays empty.
        if (chain.empty()) continue;
        content.programs.push_back(Compile(u, chain, bench, d));
    }
    FillBanks(set, content, d);
}

}  // namespace zendari::factory
