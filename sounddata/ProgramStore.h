// The program store: which bank and program each part refers to, each
// part's copy of its bank, the project bank, the default program and labels.
// Each part's current program, labels and reserved block, the part being
// edited and the mixer and global bytes live in SoundData. Bank files are
// read below the store's base folder (the data folder). One object of about
// 2 MB, allocated once on the heap and passed explicitly. User-interface thread.
#pragma once

#include <array>
#include <bitset>
#include <filesystem>
#include <string>
#include <string_view>

#include "BankFile.h"
#include "EditorHooks.h"
#include "SoundData.h"

namespace zendari {

constexpr int noBank = -1;
constexpr int projectBankNumber = 0;
constexpr int noProgram = -1;
constexpr int projectTailBlockBytes = 64 + 64 + 896;

struct ProgramStore {
    SoundData* data = nullptr;
    EditorHooks* editor = nullptr;              // null: no editor (the registry alone)
    std::filesystem::path baseFolder;           // the data folder; empty: the current folder
    std::array<int, numParts> bankNumber{};     // -1 none, 0 project bank, 1..128
    std::array<int, numParts> programNumber{};  // -1 none, 0..127
    std::array<Bank, numParts> bankCopy{};
    Bank projectBank{};  // its header is the project file's header
    ProgramRecord defaultProgram{};
    AxisLabels defaultLabels{};
    // The three reserved blocks at the end of a project file, carried.
    std::array<uint8_t, projectTailBlockBytes> projectTailBlocks{};
    // MIDI program changes (MidiProgramChange.h): bank 0 asks for the
    // General MIDI bank 1 ("Bank 0 selects General MIDI"), and the empty
    // programs already told of, per bank.
    bool bankZeroSelectsGm = true;
    std::array<std::bitset<programsPerBank>, lastBankFile + 1> emptyProgramTold{};
};

// The outcome of a store operation: whether it changed the selection, and a
// sentence naming the file and the problem when something went wrong.
struct StoreResult {
    bool changed = false;
    std::string error;
    bool Ok() const { return error.empty(); }
};

// Every part without bank and program, the banks empty.
void InitProgramStore(ProgramStore& store, SoundData& data, std::filesystem::path baseFolder);

// The editor's values into `part`'s current program: every control's
// position (through the editor, or without one the registered controls),
// then the part's 8D axes, assignments and labels (StoreMorph). Every store
// of a program runs it (the part switch, saving a program or the project).
void StoreEditor(ProgramStore& store, int part);

// Start-up: the editor's controls (or, without an editor, the registered
// controls; without those the catalogue defaults) give the default program
// and labels; every project-bank entry becomes "new program" with them; the
// editor is stored into part 1's current program and that record is copied
// into the current programs of parts 2..12.
void CaptureDefaults(ProgramStore& store);

// Bank 0 copies the project bank into the part's bank copy; 1..128 reads the
// bank file, creating it when it does not exist. The part's program number
// becomes -1. Unchanged when the part has that bank already. A file that
// exists but cannot be read as a bank is reported and left alone: the part
// keeps its bank copy and number, its program number becomes -1. A short
// file is read as far as it goes (reported, but selected).
StoreResult SelectBankForPart(ProgramStore& store, int part, int bank);
StoreResult SelectBank(ProgramStore& store, int bank);  // the part being edited

// Copies entry `program` of the part's bank copy into its current program.
// False (nothing changes) outside 0..127 or, unless `evenIfSame`, when the
// part has that program already. The caller applies it to the engine.
bool SelectProgramForPart(ProgramStore& store, int part, int program, bool evenIfSame = false);
bool SelectProgram(ProgramStore& store, int program);  // the part being edited

// "Save program as...": stores the editor into the edited part's current
// program and saves it as entry `program` of bank `bank` (0: the project
// bank; 1..128: the bank file is rewritten whole, the bank named
// `bankName`). Names are cut to 31 characters. The part then refers to that
// bank and program. A failed write is reported and leaves the file as it was.
StoreResult SaveProgramAs(ProgramStore& store, int bank, int program, std::string_view bankName,
                          std::string_view programName);

const ProgramRecord& CurrentProgram(const ProgramStore& store, int part);
const AxisLabels& CurrentLabels(const ProgramStore& store, int part);
// The part's program name in its bank copy; empty without a program.
std::string ProgramNameOf(const ProgramStore& store, int part);
// The bank the selectors show for a part: its bank, or bank 1 while it has none.
int ShownBank(const ProgramStore& store, int part);

// Switching the part being edited to `part`: the editor is stored into the
// outgoing part; the incoming part selects its bank (bank 1 when it has
// none); with a program, the editor reloads from it with engine writes
// suppressed; without one, program 0 of the bank becomes its current program
// and the editor reloads from it applying every value. Either way the part's
// 8D axes are loaded from its current program first. Returns the bank the
// bank selector shows.
struct PartSwitch {
    int bankShown = 1;
    std::string error;
};
PartSwitch SwitchEditedPart(ProgramStore& store, int part);

// What a bank and program change did: the window refills the program
// selector when the bank changed.
struct ProgramChange {
    bool bankChanged = false;
    bool programChanged = false;
    std::string error;
    bool Ok() const { return error.empty(); }
};

// The bank and program selectors of the main window, for the part being
// edited: the bank is selected; the program is selected and, when that
// changed it, applied to the engine and reloaded into the editor. A bank
// that cannot be read selects no program.
ProgramChange SelectBankAndProgram(ProgramStore& store, int bank, int program);

// Loads bank `bank`, program `program` into `part` even when it has them
// already, applies the whole program with its 8D morph and, for the part
// being edited, reloads the editor.
ProgramChange LoadProgram(ProgramStore& store, int part, int bank, int program);

// A program change from outside (MIDI): for the part being edited as the
// selectors do, for any other part LoadProgram.
ProgramChange ProgramChangeFromOutside(ProgramStore& store, int part, int bank, int program);

}  // namespace zendari
