// Carrying out a MIDI program change that the audio thread requested, the
// same way for the window, zendari-live and the offline render. General MIDI
// conventions on top of the plain bank and program load: with
// bankZeroSelectsGm a request for bank 0 loads from bank 1 (the General MIDI
// bank), so a sequencer's bank select 0 works while the project bank stays
// reachable with the setting off; a request that would load an empty program
// (its bank file does not exist, or the entry is the default program or
// zeros) keeps the part's sound and is told once per bank and program. The
// part's mixer bytes take over the channel and key range the audio thread may
// have given it. User-interface thread (or the thread that loads programs).
#pragma once

#include <cstdint>
#include <string>

#include "ProgramStore.h"

namespace zendari {

struct MidiProgramResult {
    int part = -1;
    int bank = 0;     // the bank loaded from, after the bank 0 rule
    int program = 0;  // 0..127
    bool kept = false;  // the program was empty: the part keeps its sound
    ProgramChange change;
    // One line for the status bar or standard error; empty when there is
    // nothing to tell (or it was told before).
    std::string news;
};

MidiProgramResult CarryOutProgramRequest(ProgramStore& store, uint32_t request);

// Whether entry `program` of bank `bank` (0: the project bank) would load an
// empty program into the part.
bool IsEmptyProgram(const ProgramStore& store, int part, int bank, int program);

}  // namespace zendari
