// The data the window reads from and writes to files, set up at start-up
// before the window exists: the data folder (the one named on the command
// line; else the current folder when it holds Bank or Project; else the
// per-user folder, created and seeded from the factory data on first run),
// the effect bank, the MIDI controller map (installed into the synthesizer
// before the audio starts) and the program store. Problems are told, never
// fatal. User-interface thread.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "ControllerMap.h"
#include "EffectBank.h"
#include "ProgramStore.h"
#include "UserMessages.h"

namespace zendari {

struct InstrumentFiles {
    std::filesystem::path dataFolder;
    EffectBank effectBank;
    ControllerMap controllerMap;
    std::unique_ptr<ProgramStore> store = std::make_unique<ProgramStore>();
};

// Chooses the data folder (`named` when it exists; a named folder that does
// not exist is told and the search goes on without it), reads the effect
// bank into `data` and the controller map into the synthesizer, and binds
// the program store to `data` below the folder. `programFolder` holds the
// program, whose factory data seed a new per-user folder.
std::vector<UserMessage> OpenInstrumentFiles(InstrumentFiles& files, SoundData& data,
                                             const std::filesystem::path& named,
                                             const std::filesystem::path& programFolder);

// At exit: the controller map is written back when it changed. An empty
// text, or the problem.
QString CloseInstrumentFiles(InstrumentFiles& files);

}  // namespace zendari
