// Project sections and the step syntax
// "step N = NOTE, NOTE TIME, gate G, A VALUE, B VALUE, chord NAME, ARP KEY,
// skip, mute" (every field after the note is optional, in any order).
#include "ProjectCompiler.h"

#include <algorithm>

#include "ParameterCatalogue.h"
#include "ProjectFile.h"
#include "SequencerApply.h"
#include "SequencerEdit.h"
#include "SongEdit.h"
#include "Workbench.h"

namespace zendari::factory {

namespace {

// Replays the lines of a project unit as edits on a fresh workbench and saves the result as a
// project file. CompileProjects checks the name and passes each unit on; ProjectLine lets
// StartSection switch section and part, then sends other lines to the handler of the current
// section. ProjectState carries section, part and workbench from line to line, so the order of
// lines matters. Programs and effect presets are looked up in the content, which must be filled
// beforehand. A faulty line is reported and the following ones are still read.
constexpr int reverbPresetIndex = 10;
constexpr int chorusPresetIndex = 17;
constexpr int firstReverbSetting = 11;
constexpr int firstChorusSetting = 18;
// One past the last code tried: StepField searches 1 to 65.
constexpr int chordCodes = 66;
constexpr int gates[] = {25, 50, 75, 100};

enum class Section { none, part, global, pattern, song };

// One per project, with its own workbench, so nothing carries over between projects. The part
// counts from 0, while the sources count from 1.
struct ProjectState {
    const FactoryContent& content;
    Diagnostics& d;
    Workbench bench;
    Section section = Section::none;
    int part = 0;
};

// Blank fields are dropped, so "C3,, gate 50" gives two. The results are views into `text`, which
// must outlive them.
std::vector<std::string_view> Fields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t at = text.find(separator);
        const std::string_view f = Trim(text.substr(0, at));
        if (!f.empty()) fields.push_back(f);
        if (at == std::string_view::npos) return fields;
        text.remove_prefix(at + 1);
    }
}

// "1A1": group 1..4, bank A..H, number 1..8.
bool ParsePatternCode(std::string_view text, int& code) {
    if (text.size() != 3 || text[0] < '1' || text[0] > '4' || text[1] < 'A' || text[1] > 'H' ||
        text[2] < '1' || text[2] > '8')
        return false;
    code = PatternCode(text[0] - '1', text[1] - 'A', text[2] - '1');
    return true;
}

// Takes the code apart as group * 256 + bank * 32 + number * 4. Pattern 2C4 has group 1, bank 2,
// number 3, hence 256 + 64 + 12 = 332, and the divisions below give 1, 2 and 3 back. The measure
// is set apart, to the first.
void SelectCode(SoundData& data, int code) {
    SelectPattern(data, PatternSelector::group, code / 256);
    SelectPattern(data, PatternSelector::bank, code % 256 / 32);
    SelectPattern(data, PatternSelector::number, code % 32 / 4);
    SelectPattern(data, PatternSelector::measure, 0);
}

// True means the line was dealt with as a section heading, even a faulty one; false leaves it to
// ProjectLine.
bool StartSection(ProjectState& s, const SourceLine& line) {
    const std::vector<std::string_view> words = Fields(line.key, ' ');
    if (words.empty()) return false;
    int n = 0, code = 0;
    if (words[0] == "part" && words.size() == 2) {
        // After the error the number is clamped, so "part 15" goes on as index 11 and the lines
        // below it are still checked against a valid part.
        if (!ParseWholeInt(words[1], n) || n < 1 || n > numParts)
            s.d.Error(line.at, "a part is numbered 1..12");
        s.section = Section::part;
        s.part = std::clamp(n, 1, numParts) - 1;
        s.bench.Edit(s.part);
        return true;
    }
    if (words[0] == "global" && words.size() == 1) {
        s.section = Section::global;
        return true;
    }
    if (words[0] == "song" && words.size() == 1) {
        s.section = Section::song;
        return true;
    }
    if (words[0] == "pattern") {
        if (words.size() != 4 || !ParsePatternCode(words[1], code) || words[2] != "part" ||
            !ParseWholeInt(words[3], n) || n < 1 || n > numParts) {
            s.d.Error(line.at,
                      "a pattern section is \"pattern 1A1 part N\" (group 1..4, bank A..H, pattern "
                      "1..8)");
            // Without a pattern to write to, the section is closed, so the steps that follow
            // cannot land in the pattern chosen before.
            s.section = Section::none;
            return true;
        }
        s.section = Section::pattern;
        s.part = n - 1;
        s.bench.Edit(s.part);
        SelectCode(s.bench.Data(), code);
        return true;
    }
    return false;
}

void SetSetting(ProjectState& s, const SourceLine& line, int space, int index) {
    std::string error;
    if (!s.bench.SetByValue(space, index, line.value, error))
        s.d.Error(line.at, line.key + ": " + error);
}

// False only means that the key is no switch, and PartLine then looks further. A wrong value is
// reported here and returns true.
bool SetSwitch(ProjectState& s, const SourceLine& line) {
    SequencerSwitch which;
    if (line.key == "sequencer")
        which = SequencerSwitch::sequencerOn;
    else if (line.key == "restart with part 1")
        which = SequencerSwitch::restartWithPart1;
    else if (line.key == "tempo link")
        which = SequencerSwitch::tempoLink;
    else
        return false;
    if (line.value != "on" && line.value != "off")
        s.d.Error(line.at, line.key + ": a switch is \"on\" or \"off\"");
    else
        SetSequencerSwitch(s.bench.Data(), s.part, which, line.value == "on");
    return true;
}

// A bank program comes from its bank file; a program outside the banks
// becomes the part's entry of the project bank.
void LoadPartProgram(ProjectState& s, const SourceLine& line) {
    const CompiledProgram* p = s.content.FindProgram(line.value);
    if (!p) return s.d.Error(line.at, "no program named \"" + line.value + "\"");
    ProgramStore& store = s.bench.Store();
    // Program numbers count from 1 in the sources and from 0 in the store. For a program outside
    // the banks this number is replaced by the part's index below.
    int bank = p->bank, number = p->number - 1;
    if (bank == 0) {
        // A part already on the project bank keeps its copy of it, so the
        // entry goes into that copy too.
        const BankEntry entry{MakeName(p->name), p->record, p->labels, p->reserved};
        SetEntry(store.projectBank, s.part, entry);
        if (store.bankNumber[s.part] == projectBankNumber)
            SetEntry(store.bankCopy[s.part], s.part, entry);
        // Each part uses the project bank entry with its own index, so two parts do not overwrite
        // each other's program.
        number = s.part;
    }
    const ProgramChange loaded = LoadProgram(store, s.part, bank, number);
    if (!loaded.Ok()) s.d.Error(line.at, loaded.error);
}

void PartLine(ProjectState& s, const SourceLine& line) {
    // "program" and the switches are settled first, since they are not reached through the name
    // tables.
    if (line.key == "program") return LoadPartProgram(s, line);
    if (SetSwitch(s, line)) return;
    const auto address = s.bench.Names().PartSetting(line.key, s.part);
    if (!address) return s.d.Error(line.at, "unknown part setting \"" + line.key + "\"");
    SetSetting(s, line, address->space, address->index);
}

// A preset chosen by name moves its settings as the effect page does.
bool ChoosePreset(ProjectState& s, const SourceLine& line, int index) {
    const bool reverb = index == reverbPresetIndex;
    const auto& presets = reverb ? s.content.effects.reverb : s.content.effects.chorus;
    // 0 stands for "Project" and presets count from 1, so the third preset is chosen as 3 and read
    // from presets[2]. -1 means not found.
    int chosen = line.value == "Project" ? 0 : -1;
    // Unnamed presets are skipped, or an empty value would pick the first of them.
    for (int n = 0; n < presetCount && chosen < 0; ++n)
        if (!presets[n].name.empty() && presets[n].name == line.value) chosen = n + 1;
    if (chosen < 0) {
        s.d.Error(line.at, line.key + ": no preset named \"" + line.value + "\"");
        return false;
    }
    s.bench.Set(spaceGlobal, index, chosen);
    // "Project" brings no values of its own, so the effect settings stay as they are.
    if (chosen == 0) return true;
    const int first = reverb ? firstReverbSetting : firstChorusSetting;
    const std::vector<int>& values = presets[chosen - 1].positions;
    // The positions go to consecutive indices in their stored order: the third value of a reverb
    // preset lands on 11 + 2 = 13.
    for (std::size_t i = 0; i < values.size(); ++i)
        s.bench.Set(spaceGlobal, first + static_cast<int>(i), values[i]);
    return true;
}

void GlobalLine(ProjectState& s, const SourceLine& line) {
    // In this section "pattern" has a value and selects the pattern to be current; as a heading
    // without a value it opens a pattern section instead.
    if (line.key == "pattern") {
        int code = 0;
        if (!ParsePatternCode(line.value, code))
            return s.d.Error(line.at,
                             "a pattern is written 1A1 (group 1..4, bank A..H, pattern 1..8)");
        return SelectCode(s.bench.Data(), code);
    }
    const auto address = s.bench.Names().Global(line.key);
    if (!address) return s.d.Error(line.at, "unknown global setting \"" + line.key + "\"");
    // Presets are diverted because choosing one must also move the settings that belong to it,
    // which SetSetting would not do.
    if (address->index == reverbPresetIndex || address->index == chorusPresetIndex) {
        ChoosePreset(s, line, address->index);
        return;
    }
    SetSetting(s, line, address->space, address->index);
}

// Line breaks are taken out of the chord's name, since a field in a one-line step could not match
// them.
std::string ChordText(int code) {
    std::string name = ChordName(code);
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }),
        name.end());
    return name;
}

// One field of a step after its note.
bool StepField(ProjectState& s, int step, std::string_view field, std::string& error) {
    // Two ways of addressing meet here: SetStepField takes the step within the whole pattern,
    // while the workbench takes the column within the selected measure. StepLine must therefore
    // have selected the step's measure before this runs.
    SoundData& data = s.bench.Data();
    const int inMeasure = step % stepsPerRow;
    int n = 0;
    if (field == "skip" || field == "mute") {
        SetStepField(data, s.part, step, field == "skip" ? stepSkip : stepMute, 1);
        return true;
    }
    if (StartsWith(field, "gate ")) {
        // Only the four listed values pass; 60 is refused rather than rounded.
        if (!ParseWholeInt(Trim(field.substr(5)), n) ||
            std::find(std::begin(gates), std::end(gates), n) == std::end(gates)) {
            error = "a gate is 25, 50, 75 or 100";
            return false;
        }
        SetStepField(data, s.part, step, stepGate, n);
        return true;
    }
    if (StartsWith(field, "chord ")) {
        const std::string_view name = Trim(field.substr(6));
        for (int code = 1; code < chordCodes; ++code) {
            if (ChordText(code) != name) continue;
            SetStepField(data, s.part, step, stepChord, code);
            return true;
        }
        error = "no chord named " + Quoted(name) + " (inversions have apostrophes: 'Major)";
        return false;
    }
    // Fields with a leading word are tested before the bare ones, so text beginning with "A " or
    // "B " is read as a control value and not tried as a note time or arpeggio key.
    if (StartsWith(field, "A ") || StartsWith(field, "B ")) {
        const int space = field[0] == 'A' ? spaceStepCtrlA : spaceStepCtrlB;
        const MatchResult m = s.bench.PositionFor(space, inMeasure, Trim(field.substr(2)));
        if (!m.Ok()) {
            error = std::string(field.substr(0, 1)) + ": " + m.error;
            return false;
        }
        s.bench.Set(space, inMeasure, m.position);
        return true;
    }
    // A bare field goes to the first space that accepts it. Text valid in both counts as a note
    // time.
    for (int space : {spaceNoteTime, spaceArpKey}) {
        const MatchResult m = s.bench.PositionFor(space, inMeasure, field);
        if (m.Ok()) {
            s.bench.Set(space, inMeasure, m.position);
            return true;
        }
    }
    error = Quoted(field) + " is no note time, gate, control, chord, arpeggio key, skip or mute";
    return false;
}

void StepLine(ProjectState& s, const SourceLine& line) {
    int number = 0;
    // The note must be the first field, and a value of nothing but commas leaves no fields, which
    // is refused before fields[0] is read.
    const std::vector<std::string_view> fields = Fields(line.value, ',');
    if (!ParseWholeInt(Trim(std::string_view(line.key).substr(5)), number) || number < 1 ||
        number > stepsPerPattern || fields.empty())
        return s.d.Error(line.at, "a step is \"step 1..64 = NOTE, ...\"");
    const int step = number - 1;
    SoundData& data = s.bench.Data();
    // The workbench writes to the selected measure, so this must come before the note and its
    // fields are set.
    SelectPattern(data, PatternSelector::measure, step / stepsPerRow);
    const MatchResult note = s.bench.PositionFor(spaceStepNote, step % stepsPerRow, fields[0]);
    if (!note.Ok()) return s.d.Error(line.at, "note: " + note.error);
    s.bench.Set(spaceStepNote, step % stepsPerRow, note.position);
    std::string error;
    // Each bad field gets its own message, and the remaining fields are still applied.
    for (std::size_t i = 1; i < fields.size(); ++i)
        if (!StepField(s, step, fields[i], error)) s.d.Error(line.at, error);
    SelectPattern(data, PatternSelector::measure, 0);
}

void PatternLine(ProjectState& s, const SourceLine& line) {
    // A step without a value falls through to the general message below, which lists what a
    // pattern section accepts.
    if (StartsWith(line.key, "step ") && line.hasValue) return StepLine(s, line);
    int n = 0;
    const bool lengths = line.key == "note length" || line.key == "control length";
    if (!lengths || !ParseWholeInt(line.value, n) || n < 1 || n > stepsPerPattern)
        return s.d.Error(
            line.at,
            "a pattern holds \"note length = 1..64\", \"control length = 1..64\" and steps");
    if (line.key == "note length")
        SetNoteLength(s.bench.Data(), s.part, n);
    else
        SetControlLength(s.bench.Data(), s.part, n);
}

// "entry = 1A1 x2 mute 3 4"
void SongLine(ProjectState& s, const SourceLine& line) {
    // "1A1 x2 mute 3 4" gives five words: pattern, repeats, the word "mute", and from index 3 on
    // the muted parts.
    const std::vector<std::string_view> words = Fields(line.value, ' ');
    int code = 0, repeats = 0;
    if (line.key != "entry" || words.size() < 2 || !ParsePatternCode(words[0], code) ||
        words[1].size() < 2 || words[1][0] != 'x' || !ParseWholeInt(words[1].substr(1), repeats) ||
        repeats < 1 || repeats > 255 || (words.size() > 2 && words[2] != "mute"))
        return s.d.Error(line.at, "a song entry is \"entry = 1A1 x2\", optionally \"mute 3 4\"");
    SoundData& data = s.bench.Data();
    SetSongEditEntry(data, code, repeats);
    // Inserting at the current length appends, so the song keeps the order of the source lines.
    const SongChange change = SongInsert(data, SharedLoad(data.synth->sequencerData.song.length));
    if (!change.changed) return s.d.Error(line.at, "the song is full");
    // Parts are toggled only after the insertion has succeeded, so a full song gets no stray
    // mutes. Here the part is passed on counted from 1, unlike s.part.
    for (std::size_t i = 3; i < words.size(); ++i) {
        int part = 0;
        if (!ParseWholeInt(words[i], part) || part < 1 || part > numParts)
            s.d.Error(line.at, "muted parts are numbered 1..12");
        else
            SongTogglePart(data, part);
    }
}

void ProjectLine(ProjectState& s, const SourceLine& line) {
    // Only a line without a value can open a section, so "pattern = 1A1" stays a setting of the
    // global section.
    if (!line.hasValue && StartSection(s, line)) return;
    switch (s.section) {
        case Section::part:
            if (line.hasValue) return PartLine(s, line);
            break;
        case Section::global:
            if (line.hasValue) return GlobalLine(s, line);
            break;
        case Section::pattern:
            // Pattern lines go through even without a value, because PatternLine has a message of
            // its own for them. In the other sections a missing value breaks out to the error at
            // the end.
            return PatternLine(s, line);
        case Section::song:
            if (line.hasValue) return SongLine(s, line);
            break;
        case Section::none:
            return s.d.Error(
                line.at,
                "a project setting before \"part N\", \"global\", \"pattern\" or \"song\"");
    }
    s.d.Error(line.at, "\"" + line.key + "\" needs a value: NAME = VALUE");
}

void CompileProject(const SourceUnit& unit, const FactoryContent& content,
                    const std::filesystem::path& dataFolder, Diagnostics& d) {
    ProjectState s{content, d, Workbench{}};
    // Must be set before the lines are read: LoadPartProgram loads programs through this store.
    s.bench.Store().baseFolder = dataFolder;
    for (const SourceLine& line : unit.lines) ProjectLine(s, line);
    // Part sections move the edited part, so it is put back to the first before saving.
    s.bench.Edit(0);
    std::error_code error;
    // An existing folder is no error, and the code returned here is not looked at; the result of
    // the save decides.
    std::filesystem::create_directories(dataFolder / "Project", error);
    // The file is written even when some lines had errors, with those settings left out.
    const SaveResult saved =
        WriteProjectFile(s.bench.Store(), dataFolder / "Project" / (unit.name + ".zdp"));
    if (!saved.Ok()) d.Error(unit.at, saved.error);
}

}  // namespace

void CompileProjects(const SourceSet& set, FactoryContent& content,
                     const std::filesystem::path& dataFolder, Diagnostics& d) {
    for (const SourceUnit& u : set.units) {
        if (u.kind != UnitKind::project) continue;
        // The name is also the file name, so a second project of that name would overwrite the
        // first one's file.
        if (content.FindProject(u.name)) {
            d.Error(u.at, "a second project named \"" + u.name + "\"");
            continue;
        }
        // With slashes and dots refused, the name stays a single path component and ".zdp" its
        // only extension.
        if (!IsPlainName(u.name, nameLimit) || u.name.find_first_of("/\\. ") != std::string::npos) {
            d.Error(u.at, "a project name is its file name: no blanks, dots or slashes");
            continue;
        }
        // Entered before compiling, so a later unit of the same name is refused even if this one
        // turns out to have errors.
        content.projects.push_back({u.name, u.at});
        CompileProject(u, content, dataFolder, d);
    }
}

}  // namespace zendari::factory
