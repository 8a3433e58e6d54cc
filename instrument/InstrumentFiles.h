// The instrument's own files, found at start-up before any front end shows
// anything: the data folder (the one named; else the current folder when it
// holds Bank or Project; else the per-user folder, created and seeded from
// the program's factory data on first run), the effect bank and the MIDI
// controller map. Problems are reported, never fatal: a front end tells them
// in its own words. User-interface thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ControllerMap.h"
#include "DataFolder.h"
#include "EffectBank.h"

namespace zendari {

struct Instrument;

struct InstrumentFiles {
    std::filesystem::path dataFolder;  // absolute
    EffectBank effectBank;
    ControllerMap controllerMap;
};

// What opening the files met; `detail` names the path and the problem.
enum class FileProblemKind { dataFolder, effectBank, controllerMap };
struct FileProblem {
    FileProblemKind kind;
    std::string detail;
};

// The folder of the running program (from /proc/self/exe), whose factory data
// seed a new per-user data folder.
std::filesystem::path RunningProgramFolder();

// Start-up step: chooses the data folder (a named folder that does not exist
// is reported and the search goes on without it; without any folder, the
// current folder), reads the effect bank into the sound data and the
// controller map into the synthesizer. The program store, made after this,
// reads its banks below the folder.
std::vector<FileProblem> OpenInstrumentFiles(Instrument& instrument,
                                             const DataFolderPlaces& places);

// At exit: the controller map is written back when it changed. An empty
// text, or the problem.
std::string CloseInstrumentFiles(Instrument& instrument);

}  // namespace zendari
