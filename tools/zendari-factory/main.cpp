// zendari-factory: compiles the factory sources (data/factory/*.zds) into
// the files of a data folder (--out) and reports every error as
// "FILE:LINE: message" (exit status 1, nothing written); renders a program of
// the sources on the test phrase for listening (--audition), or prints the
// figures of every bank program (--report). Exit status 2 for a malformed
// command line.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "Audition.h"
#include "FactoryCompiler.h"
#include "GmFigures.h"
#include "KitFigures.h"
#include "ProjectSession.h"
#include "ParamOptions.h"
#include "WaveFile.h"

namespace {

using namespace zendari;
using namespace zendari::factory;

// Turns a folder of factory sources into one FactoryContent in memory and then listens to it,
// measures it or leaves it written, as the options ask. Run drives it all: Parse fills an Options,
// the compile step collects errors in a Diagnostics, and nothing after it runs if there is one.
// The audition and the bank report work on the compiled content, while the kit report builds
// instruments on the output folder and so depends on the compile step having been given that
// folder. An audition ends the run; the bank report and the kit report can follow each other.
constexpr int exitErrors = 1;
constexpr int exitUsage = 2;

struct Options {
    std::string sources;
    std::string out;       // data folder to write
    std::string audition;  // program name
    std::string output;    // WAV file of the audition
    bool report = false;
    bool gm = false;   // --report: the General MIDI figures
    bool kit = false;  // the template's drum kit, key by key
    // 0 stands for every bank. It cannot come from the command line, since --bank accepts 1..128
    // only.
    int bank = 0;  // --report: only this bank
    int rate = 44100;
};

const char* const usage =
    "usage: zendari-factory [options] SOURCE_FOLDER\n"
    "  compiles the factory sources (*.zds) of SOURCE_FOLDER and reports their errors\n"
    "  --out DIR                write the banks, the effect bank and the projects into\n"
    "                           the data folder DIR (nothing when a source has an error)\n"
    "  --audition NAME -o FILE  render program NAME on the test phrase into a WAV file\n"
    "  --report                 print the figures of every bank program\n"
    "  --bank N                 with --report: bank N only\n"
    "  --gm                     with --report or --audition: the General MIDI figures of\n"
    "                           the pitched programs (velocity span, fundamental at\n"
    "                           keys 36..84)\n"
    "  --kit                    with --out: the figures of the written template's drum\n"
    "                           kit on channel 10, keys 27..87\n"
    "  --rate HZ                sample rate of --audition and --report (22050, 32000,\n"
    "                           44100 or 48000; default 44100)\n";

// Fills `o` from left to right, so a repeated option keeps its last value. Each failing return
// uses the comma operator: it stores the message in `error` and then yields false.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Steps `i` past the value, so the loop does not read it again as an option or as the
        // source folder. Gives null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--audition" || a == "-o" || a == "--out" || a == "--bank" || a == "--rate") {
            const char* v = value();
            if (!v) return error = std::string(a) + " needs a value", false;
            if (a == "--audition") o.audition = v;
            if (a == "-o") o.output = v;
            if (a == "--out") o.out = v;
            if (a == "--bank" && !ParseInt(v, 1, 128, o.bank))
                return error = "--bank takes 1..128", false;
            if (a == "--rate" && !ParseSampleRate(v, o.rate))
                return error = "--rate takes 22050, 32000, 44100 or 48000", false;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--gm") {
            o.gm = true;
        } else if (a == "--kit") {
            o.kit = true;
        } else if (!a.empty() && a[0] == '-') {
            // A lone "-" ends here too. An empty argument does not: it goes on to the source
            // folder test, leaves the folder empty and is reported after the loop.
            return error = std::string("unknown option ").append(a), false;
        } else if (o.sources.empty()) {
            o.sources = a;
        } else {
            return error = "one source folder only", false;
        }
    }
    // These checks wait until the loop is over because the options may come in any order. An empty
    // value, as in --out "", counts as not given.
    if (o.sources.empty()) return error = "no source folder", false;
    if (!o.audition.empty() && o.output.empty()) return error = "--audition needs -o FILE", false;
    if (o.kit && o.out.empty()) return error = "--kit needs --out DIR", false;
    return true;
}

int Audition(const FactoryContent& content, const Options& o) {
    const CompiledProgram* p = content.FindProgram(o.audition);
    if (!p) {
        std::fprintf(stderr, "zendari-factory: no program named \"%s\"\n", o.audition.c_str());
        return exitErrors;
    }
    const RenderedSound sound =
        RenderProgram(p->record, p->labels, TestPhrase(), PhraseSeconds(*p), o.rate);
    WaveFile wave;
    WaveStatus status = CreateWaveFile(wave, o.output, o.rate, WaveSampleFormat::float32);
    if (status.Ok())
        status =
            WriteWaveFramesFloat(wave, sound.left.data(), sound.right.data(), sound.left.size());
    // The close is done whatever happened before it, and its own status counts, so a file that
    // took all frames but did not close properly is still reported as an error.
    const WaveStatus closed = CloseWaveFile(wave);
    if (!status.Ok() || !closed.Ok()) {
        // If writing went well, the close must have failed; otherwise the earlier status holds the
        // first cause and its text is the one shown.
        std::fprintf(stderr, "zendari-factory: %s\n",
                     (status.Ok() ? closed : status).error.c_str());
        return exitErrors;
    }
    std::printf("%s\n", FiguresLine(*p, MeasureProgram(*p, o.rate, nullptr)).c_str());
    if (o.gm) std::printf("%s\n", GmFiguresLine(*p, MeasureGmFigures(*p, o.rate, nullptr)).c_str());
    return 0;
}

void ReportKit(const Options& o) {
    // The measured range is wider than the one counted at the end: 27..87 is 61 keys, 35..81 is 47
    // of them.
    constexpr int firstKey = 27, lastKey = 87, gmFirst = 35, gmLast = 81;
    const std::vector<KitKey> keys = MeasureKit(
        [&o] {
            // Each call builds a new instrument with a new project. The base folder is set before
            // NewProject gets the store, so the project is made with the written folder in place.
            Instrument in = CreateInstrument(o.rate);
            in.programs->baseFolder = o.out;
            ProjectSession session;
            NewProject(*in.programs, session);
            return in;
        },
        firstKey, lastKey);
    for (const KitKey& k : keys) std::printf("%s\n", KitKeyLine(k).c_str());
    // Relies on `keys` holding one entry per key in rising order from firstKey. The slice runs
    // from offset 35 - 27 = 8 up to, not including, 81 - 27 + 1 = 55, which gives 47 entries.
    const std::vector<KitKey> gm(keys.begin() + (gmFirst - firstKey),
                                 keys.begin() + (gmLast - firstKey + 1));
    std::printf("%d different sounds over keys %d..%d\n", DistinctSounds(gm), gmFirst, gmLast);
}

void Report(const FactoryContent& content, const Options& o) {
    // One set of tables is handed to every measurement of the report.
    EngineTables tables;
    for (const CompiledBank& bank : content.banks) {
        if (o.bank && bank.number != o.bank) continue;
        for (int index : bank.programs) {
            // A negative entry is a bank place without a program and must be skipped before it is
            // used as an index.
            if (index < 0) continue;
            const CompiledProgram& p = content.programs[index];
            if (o.gm && !p.notes.pitched) continue;
            const std::string line = o.gm ? GmFiguresLine(p, MeasureGmFigures(p, o.rate, &tables))
                                          : FiguresLine(p, MeasureProgram(p, o.rate, &tables));
            std::printf("%s\n", line.c_str());
            // Shows each line as soon as it is measured, even when stdout is a pipe or a file.
            std::fflush(stdout);
        }
    }
}

int Run(int argc, char** argv) {
    Options o;
    std::string error;
    // The count is tested first, so argv[1] is only read when it exists. Missing arguments are a
    // usage error on stderr; help that was asked for goes to stdout with status 0.
    if (argc < 2 || !std::strcmp(argv[1], "--help")) {
        std::fputs(usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? exitUsage : 0;
    }
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "zendari-factory: %s\n%s", error.c_str(), usage);
        return exitUsage;
    }
    FactoryContent content;
    Diagnostics diagnostics;
    const std::vector<std::string> files = FactorySourceFiles(o.sources);
    // An empty folder becomes an ordinary diagnostic, so it is printed and ends the run through
    // the same two lines as a source error.
    if (files.empty()) diagnostics.Error({o.sources, 0}, "no source files (*.zds)");
    CompileFactory(files, content, diagnostics, o.out);
    for (const std::string& e : diagnostics.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!diagnostics.Ok()) return exitErrors;
    if (!o.audition.empty()) return Audition(content, o);
    if (o.report) Report(content, o);
    if (o.kit) ReportKit(o);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zendari-factory: %s\n", e.what());
    }
    // Reached only after an exception was caught, because the try block returns in the normal
    // case.
    return exitErrors;
}
