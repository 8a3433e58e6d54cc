// Where a command-line tool's instrument starts: the project named on the
// command line, else the template Project/new.zdp of the --data folder, else
// of the factory data beside the program (or of the build tree); with --init
// the built-in initial state. Bank files are read from the data folder when
// the run asks for programs or names a folder or project.
#pragma once

#include <string>

#include "Instrument.h"

namespace zendari {

struct StartingProject {
    std::string dataFolder;        // --data
    std::string projectPath;       // --project
    bool init = false;             // --init
    bool rateGiven = false;        // --rate wins over a project's own rate
    bool readsPrograms = false;    // programs are loaded from banks by the run
};

// Opens the starting project into `in`; an error message, or an empty text.
// Problems that do not stop the run are printed with the tool's name.
std::string OpenStartingProject(Instrument& in, const StartingProject& start, const char* tool);

}  // namespace zendari
