// A plug-in instance's instrument: creation, the data folder, the host
// values, the state, the presets and the worker (everything that is not
// the audio thread's; that is PluginProcess.cpp).
#include "PluginInstrument.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "ApplyOperations.h"
#include "MidiProgramChange.h"
#include "NameField.h"
#include "PluginValues.h"
#include "ProgramRequests.h"
#include "ProjectSession.h"
#include "SettleParameters.h"
#include "StoredInstrument.h"
#include "Windows1252.h"

namespace zendari {

namespace {

// Sets up a plug-in's instrument and saves and loads its sounds while audio may be running.
// CreatePluginInstrument sets the rate, loads the template project or the default programs, fills
// in the host values and starts the worker last. Saving, loading and the worker share one pattern:
// lock offAudio, take the store, work on the records, give the store back. The store cannot be
// taken twice, so a function that holds it must not call one that takes it. SetHostValue stays
// outside this pattern and only leaves a value and flags in atomics.
constexpr int storeFree = 0;
constexpr int storeOther = 2;
constexpr auto workerPass = std::chrono::milliseconds(20);
constexpr auto storeWait = std::chrono::microseconds(200);
// From x86_64-linux by way of Contents, zendari.vst3, vst3 and lib to the prefix makes six
// folders, so the search just reaches the prefix's share/zendari.
constexpr int binarySearchDepth = 6;  // lib/vst3/zendari.vst3/Contents/x86_64-linux/

void Tell(const PluginInstrument& p, const std::string& text) {
    if (p.log.write) p.log.write(p.log.context, "Zendari: " + text);
}

// Either the project file or a Bank folder is enough. The error_code forms give false for a path
// that cannot be examined instead of throwing.
bool HoldsData(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "Project" / "new.zdp", ec) ||
           std::filesystem::is_directory(folder / "Bank", ec);
}

// The worker: carries out the MIDI program changes the audio thread
// requested, every 20 ms, with the sound data taken, as the monitor does
// for the other front ends (the part's notes wait for the load meanwhile).
void RunWorker(PluginInstrument& p) {
    ControlState& control = p.instrument.synth->control;
    while (!p.stopWorker.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(workerPass);
        // Taken before the lock, so a pass without a request touches neither the lock nor the
        // store.
        std::optional<uint32_t> request = TakeProgramChangeRequest(control);
        if (!request) continue;
        std::lock_guard lock(p.offAudio);
        TakeStore(p);
        bool loaded = false;
        // Requests that arrive during a load are carried out in the same hold of the store.
        for (; request; request = TakeProgramChangeRequest(control)) {
            const MidiProgramResult done = CarryOutProgramRequest(*p.instrument.programs, *request);
            if (!done.news.empty()) Tell(p, done.news);
            if (!done.change.Ok()) Tell(p, done.change.error);
            loaded = loaded || done.change.Ok();
        }
        NoteValuesMovedInside(p);
        // Any part's program, not only part 1's with its host parameters:
        // an open editor takes the whole state again.
        if (loaded) p.loads.fetch_add(1, std::memory_order_release);
        GiveStore(p);
    }
}

// The thread keeps a reference to p, so p must stay at its address until StopWorker has joined it.
void StartWorker(PluginInstrument& p) {
    p.stopWorker.store(false);
    SetProgramLoader(p.instrument.synth->control, true);
    p.worker = std::thread([&p] { RunWorker(p); });
}

// Returns when the worker has finished its pass: after up to about 20 ms of sleep, or later when
// loads are under way. The loader is withdrawn only after the join, and without a running worker
// that part is skipped.
void StopWorker(PluginInstrument& p) {
    p.stopWorker.store(true, std::memory_order_release);
    if (p.worker.joinable()) {
        p.worker.join();
        SetProgramLoader(p.instrument.synth->control, false);
    }
}

// The reported latency: the event delay and the conversion, in host frames.
void UpdateLatency(PluginInstrument& p) {
    const double engineRate = p.instrument.synth->engine.sampleRate;
    // The delay is counted in engine frames, so it is scaled to the host's rate and rounded: 100
    // engine frames at 48000 Hz are 200 host frames at 96000 Hz. The adapter's figure is added as
    // it is.
    p.latencyFrames = static_cast<int>(eventDelayEngineFrames * p.hostRate / engineRate + 0.5) +
                      p.adapter.latencyFrames;
}

// The waits of the loads (for the audio thread to leave a block, to stop a
// part's notes) are needed only while the host's audio thread runs; before
// the first block (instantiation, a state restored before playing) and
// after deactivation nothing plays, and the loads go on at once.
void WaitWhileAudioRuns(void* context, int milliseconds) {
    if (static_cast<PluginInstrument*>(context)->audioRuns.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void StartInstrument(PluginInstrument& p, const PluginPlaces& places) {
    Instrument& in = p.instrument;
    CreateSoundData(in, 0);
    // In place before the loads below, with p as the context, so p must not move afterwards.
    in.data->audioWait = {WaitWhileAudioRuns, &p};
    const std::filesystem::path folder = PluginDataFolder(places);
    if (!folder.empty()) {
        DataFolderPlaces named;
        named.named = folder;
        // Problems with the files are told to the host's log but do not stop the start.
        for (const FileProblem& problem : OpenInstrumentFiles(in, named)) Tell(p, problem.detail);
    } else {
        Tell(p, "no data folder found (neither the user's nor the factory data): "
                "starting from the built-in initial sound");
    }
    CreateProgramStore(in);
    AttachPlainEditor(in);
    bool loaded = false;
    if (!folder.empty()) {
        const ProjectLoad load = LoadProjectFile(*in.programs, TemplateProjectPath(folder));
        for (const std::string& problem : load.problems) Tell(p, problem);
        loaded = load.loaded;
    }
    if (loaded) {
        // The load filled the records; applying them, refilling the editor's controls and setting
        // the tempos brings the rest into line with them.
        ApplyStoredInstrument(*in.data);
        in.editor->ReloadProgram(true);
        in.editor->ReloadSettings();
        SetAllPartTempos(*in.synth);
    } else {
        PlaceDefaultPrograms(in);
    }
    SettleParameters(in.synth->engine);
}

}  // namespace

// Destroying a std::thread that is still joinable ends the process, and the worker uses the
// members, so it is joined before any of them goes.
PluginInstrument::~PluginInstrument() {
    StopWorker(*this);
}

std::filesystem::path PluginBinaryPath() {
    Dl_info info{};
    // Asks for the module that contains this very function, which gives the plug-in's own file
    // rather than the host's program.
    if (dladdr(reinterpret_cast<void*>(&PluginBinaryPath), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
    // Links are resolved so that the search upwards starts at the real file; if that fails, the
    // path is used as the loader gave it.
    return ec ? std::filesystem::path(info.dli_fname) : path;
}

PluginPlaces PluginPlacesOf(const std::filesystem::path& binary) {
    PluginPlaces places;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. The user folder is only named here; PluginDataFolder
    // checks whether it holds data.
    if (xdg && *xdg)
        places.userFolder = std::filesystem::path(xdg) / "zendari";
    else if (home && *home)
        places.userFolder = std::filesystem::path(home) / ".local" / "share" / "zendari";
    // Up from the binary: <prefix>/share/zendari in an install tree, the
    // build tree's data folder beside the built bundles.
    std::filesystem::path folder = binary.parent_path();
    for (int depth = 0; depth < binarySearchDepth && !folder.empty(); ++depth) {
        // The level nearest to the binary wins, and on one level share/zendari comes before data.
        for (const std::filesystem::path& candidate : {folder / "share" / "zendari", folder / "data"})
            if (HoldsData(candidate)) {
                places.factoryFolder = candidate;
                return places;
            }
        // The root is its own parent, so without this stop the same folder would be tried again.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return places;
}

std::filesystem::path PluginDataFolder(const PluginPlaces& places) {
    // A user folder without data is passed over. The factory folder was checked during the search
    // and is empty when none was found, and then so is the result.
    if (!places.userFolder.empty() && HoldsData(places.userFolder)) return places.userFolder;
    return places.factoryFolder;
}

std::unique_ptr<PluginInstrument> CreatePluginInstrument(double hostRate, int maxFrames,
                                                          const PluginPlaces& places,
                                                          PluginLog log) {
    auto p = std::make_unique<PluginInstrument>();
    p->log = log;
    p->parameters = HostParameterList();
    const std::size_t n = p->parameters.size();
    // Sized once for the whole list, because atomics can be neither copied nor moved; make_unique
    // starts the values and flags at zero.
    p->hostValues = std::make_unique<std::atomic<float>[]>(n);
    p->fromHost = std::make_unique<std::atomic<uint8_t>[]>(n);
    p->toHost = std::make_unique<std::atomic<uint8_t>[]>(n);
    p->instrument = NewInstrument();
    // Before the sounds are loaded, so that they are applied at the engine's final rate and not a
    // second time.
    SetPluginRate(*p, hostRate, maxFrames);
    StartInstrument(*p, places);
    SetSyncMode(*p->instrument.synth, p->sync);
    // Read after the start, so that the first values the host sees are those of the loaded sounds.
    for (std::size_t id = 0; id < n; ++id)
        p->hostValues[id].store(static_cast<float>(CurrentHostValue(*p, static_cast<uint32_t>(id))));
    // Last, because the worker uses the programs and the synth as soon as it runs.
    StartWorker(*p);
    return p;
}

void SetPluginRate(PluginInstrument& p, double hostRate, int maxFrames) {
    const int rate = static_cast<int>(hostRate + 0.5);
    p.hostRate = hostRate;
    p.maxFrames = std::max(1, maxFrames);
    std::string error;
    if (!SetUpRateAdapter(p.adapter, rate, p.maxFrames, error)) Tell(p, error);
    // When the adapter is left without an engine rate, the engine runs at the host's own rate.
    const int engineRate = p.adapter.engineRate > 0 ? p.adapter.engineRate : rate;
    if (p.instrument.synth->engine.sampleRate != engineRate) {
        SetSynthSampleRate(*p.instrument.synth, engineRate);
        // Values that depend on the rate, applied again at the new one (the
        // worker may be carrying out a program change meanwhile).
        if (p.instrument.data) {
            std::lock_guard lock(p.offAudio);
            TakeStore(p);
            // What the host or the editor set lives in the controls: into
            // the records first, which the apply reads.
            StoreEditor(*p.instrument.programs, p.instrument.data->editedPart);
            p.instrument.editor->StoreSettings();
            ApplyStoredInstrument(*p.instrument.data);
            SettleParameters(p.instrument.synth->engine);
            GiveStore(p);
        }
    }
    // Outside the test above, because the host rate or the adapter's delay can change while the
    // engine rate stays the same.
    UpdateLatency(p);
}

void PluginAudioStopped(PluginInstrument& p) {
    p.audioRuns.store(false, std::memory_order_release);
}

void SetHostValue(PluginInstrument& p, uint32_t id, float value) {
    if (id >= p.parameters.size()) return;
    // The value goes first and the flags follow with release order, so a reader that acquires a
    // flag also sees the value. Several changes before a read leave one flag and the latest value.
    p.hostValues[id].store(value, std::memory_order_relaxed);
    p.fromHost[id].store(1, std::memory_order_release);
    p.fromHostPending.store(1, std::memory_order_release);
}

float HostValue(const PluginInstrument& p, uint32_t id) {
    if (id >= p.parameters.size()) return 0.0f;
    return p.hostValues[id].load(std::memory_order_relaxed);
}

void TakeStore(PluginInstrument& p) {
    // A failed exchange overwrites expected with the owner it found, so it is set back to
    // storeFree before each new try; otherwise the next try could take the store from its owner.
    for (int expected = storeFree;
         !p.storeOwner.compare_exchange_weak(expected, storeOther, std::memory_order_acquire);
         expected = storeFree)
        std::this_thread::sleep_for(storeWait);
}

void GiveStore(PluginInstrument& p) {
    p.storeOwner.store(storeFree, std::memory_order_release);
}

std::string SavePluginState(PluginInstrument& p) {
    std::lock_guard lock(p.offAudio);
    TakeStore(p);
    PluginState state;
    state.project = StoreProjectImage(*p.instrument.programs);
    state.editedPart = p.instrument.data->editedPart;
    state.sync = p.sync;
    // Given back before the encoding, which reads only the collected state, so the store is held
    // no longer than needed.
    GiveStore(p);
    return EncodePluginState(state);
}

bool LoadPluginState(PluginInstrument& p, std::string_view text) {
    DecodedState decoded = DecodePluginState(text);
    // The bank counts from 1: bank 2, program 5 becomes 133, which LoadPreset splits into 2 and 5
    // again. This comes before the lock because LoadPreset takes the lock and the store itself.
    if (decoded.preset) return LoadPreset(p, (decoded.preset->bank - 1) * 128 + decoded.preset->program);
    if (!decoded.state) {
        Tell(p, decoded.error);
        return false;
    }
    std::lock_guard lock(p.offAudio);
    TakeStore(p);
    ProgramStore& store = *p.instrument.programs;
    // The part being edited first, so the editor reloads the right one.
    if (decoded.state->editedPart != p.instrument.data->editedPart) {
        // The controls still hold the old part's values, so they are stored under that part before
        // editedPart changes.
        StoreEditor(store, p.instrument.data->editedPart);
        p.instrument.data->editedPart = decoded.state->editedPart;
    }
    const ProjectLoad load = OpenProjectImage(store, decoded.state->project, "the saved state");
    for (const std::string& problem : load.problems) Tell(p, problem);
    p.sync = decoded.state->sync;
    SetSyncMode(*p.instrument.synth, p.sync);
    SetAllPartTempos(*p.instrument.synth);
    ResetHostValues(p);
    GiveStore(p);
    // Counted even when the project did not load, since the edited part and the sync mode may have
    // changed by then.
    p.loads.fetch_add(1, std::memory_order_release);
    return load.loaded;
}

std::string PresetName(const PluginPlaces& places, int preset) {
    // Preset 130 is bank 2, program 2 counted from 0: it is read from ZDBank002.zdb and shown as
    // 003.
    const int bank = preset / 128 + 1;
    const int program = preset % 128;
    std::string bankName = bank == 1 ? "General MIDI" : "Showcase";
    std::string name;
    char path[32];
    std::snprintf(path, sizeof path, "ZDBank%03d.zdb", bank);
    std::ifstream file(PluginDataFolder(places) / "Bank" / path, std::ios::binary);
    uint8_t header[bankHeaderBytes] = {};
    // Without a readable bank file the built-in bank name stands and the program name stays empty;
    // preset 0 is then "General MIDI 001 ".
    if (file.read(reinterpret_cast<char*>(header), sizeof header)) {
        bankName = Windows1252ToUtf8(NameText(std::span(header, nameBytes)));
        const int version = header[versionOffset];
        // The distance between entries depends on the file's version: the current size, a name
        // with the record of version 2 and later, or a name with the older record.
        const std::size_t entry = version >= currentFormatVersion ? bankEntryBytes
                                  : nameBytes + (version >= 2 ? programRecordBytes : oldRecordBytes);
        uint8_t field[nameBytes] = {};
        file.seekg(static_cast<std::streamoff>(bankHeaderBytes + entry * program));
        if (file.read(reinterpret_cast<char*>(field), sizeof field))
            name = Windows1252ToUtf8(NameText(field));
    }
    char number[8];
    std::snprintf(number, sizeof number, " %03d ", program + 1);
    return bankName + number + name;
}

bool LoadPreset(PluginInstrument& p, int preset) {
    // Refused before anything is locked, so a number out of range changes nothing.
    if (preset < 0 || preset >= presetCount) return false;
    std::lock_guard lock(p.offAudio);
    TakeStore(p);
    // The program goes into the part being edited, whichever that is, with the bank counted from 1
    // and the program from 0.
    const ProgramChange change =
        LoadProgram(*p.instrument.programs, p.instrument.data->editedPart, preset / 128 + 1,
                    preset % 128);
    if (!change.Ok()) Tell(p, change.error);
    NoteValuesMovedInside(p);
    GiveStore(p);
    p.loads.fetch_add(1, std::memory_order_release);
    return change.Ok();
}

}  // namespace zendari
