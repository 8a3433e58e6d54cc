// A program that uses the instrument layer and nothing else, so that its
// dynamic dependencies show what the instrument pulls in: every start-up
// step, the starting project, a project in memory, the MIDI file reader and
// the offline render into a WAV file (arguments: data folder, project, MIDI
// file, WAV file). Only linked and inspected, never run.
#include <cstdio>

#include "Instrument.h"
#include "MidiFileReader.h"
#include "OfflineRender.h"
#include "ProjectSession.h"
#include "StartingProject.h"

int main(int argc, char** argv) {
    using namespace zendari;
    if (argc < 5) return 0;
    Instrument in = CreateInstrument(44100);
    std::vector<FileProblem> problems =
        OpenInstrumentFiles(in, ProcessDataFolderPlaces(argv[1], RunningProgramFolder()));
    const std::string error = OpenStartingProject(in, StartingProject{argv[1], argv[2]}, "check");
    const std::vector<uint8_t> state = StoreProjectImage(*in.programs);
    OpenProjectImage(*in.programs, state, "state");
    const MidiReadResult midi = ReadMidiFile(argv[3]);
    OfflineRenderOptions options;
    options.seconds = 0.1;
    const OfflineRenderResult r =
        RenderOfflineToFile(*in.synth, midi.file.events, options, argv[4]);
    std::printf("%zu %s %s\n", problems.size(), error.c_str(), r.error.c_str());
    return CloseInstrumentFiles(in).empty() ? 0 : 1;
}
