// zendari-template: writes the template project (Project/new.zdp of the
// factory data) from the built-in default state, every part on its own
// program of the project bank. Run by the build; exit status 1 when the file
// cannot be written, 2 for a wrong command line.
#include <cstdio>

#include "Instrument.h"
#include "ProjectFile.h"

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int templateRate = 44100;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zendari-template OUTPUT.zdp\n");
        return exitUsage;
    }
    zendari::Instrument instrument = zendari::CreateInstrument(templateRate);
    const zendari::SaveResult saved = zendari::WriteProjectFile(*instrument.programs, argv[1]);
    if (!saved.Ok()) {
        std::fprintf(stderr, "zendari-template: %s\n", saved.error.c_str());
        return exitFailure;
    }
    return 0;
}
