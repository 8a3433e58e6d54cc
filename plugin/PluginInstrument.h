// One plug-in instance's instrument, below the plug-in framework (DPF) so
// that the test hosts, the benchmark and a later editor link drive the same
// code: the instrument started through the instrument layer, the rate
// adaptation to the host's rate, the host parameters, the host's transport,
// the state and the factory presets.
//
// Threads. The host's audio thread calls Process and SetHostValue (the
// latter also from the host's main thread). The host's main thread calls
// everything marked "main thread"; the instance's own worker thread carries
// out MIDI program changes. The sound data (the apply operations, the
// registry) has one owner at a time, taken through `storeOwner`: the audio
// thread only ever tries to take it (never waits) and, when another thread
// holds it, keeps rendering and leaves the host's changes pending for the
// next block; the other threads wait for it, for at most one host block.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "HostParameters.h"
#include "HostTransport.h"
#include "Instrument.h"
#include "PluginState.h"
#include "RateAdapter.h"

namespace zendari {

// A MIDI message at its frame within the host's block.
struct HostMidiEvent {
    uint32_t frame = 0;
    uint8_t size = 0;
    uint8_t data[3] = {0, 0, 0};
};

// Where a message goes: the host's log (the plug-in framework's stderr).
struct PluginLog {
    void (*write)(void* context, const std::string& text) = nullptr;
    void* context = nullptr;
};

// The engine delays every event by two control ticks (the look-ahead that
// lets a coming note fade out the voice it takes over).
constexpr int eventDelayEngineFrames = 2 * blockFrames;

struct PluginInstrument {
    PluginInstrument() = default;
    PluginInstrument(const PluginInstrument&) = delete;
    PluginInstrument& operator=(const PluginInstrument&) = delete;
    ~PluginInstrument();

    Instrument instrument;
    RateAdapter adapter;
    std::vector<HostParameter> parameters;
    double hostRate = 0.0;
    int maxFrames = 0;
    int latencyFrames = 0;  // host frames: the event delay and the conversion
    PluginLog log;

    // Host values: what the host set or was last told, per parameter.
    std::unique_ptr<std::atomic<float>[]> hostValues;
    // Set by SetHostValue, cleared when the audio thread applies the value.
    std::unique_ptr<std::atomic<uint8_t>[]> fromHost;
    // Set when a value moved inside the instrument (a program change, a
    // mapped controller, a preset choice, the 8D morph), cleared by
    // TakeChangedValue: the framework tells the host.
    std::unique_ptr<std::atomic<uint8_t>[]> toHost;
    std::atomic<uint32_t> fromHostPending{0};

    std::atomic<int> storeOwner{0};  // 0 free, 1 audio thread, 2 another thread
    // Set by the audio thread's first block after activation, cleared when
    // the host deactivates: only then do loads wait for the audio thread.
    std::atomic<bool> audioRuns{false};
    std::mutex offAudio;             // between the main thread and the worker
    // Counts the states and presets loaded (main thread) and the passes of
    // the worker that loaded MIDI program changes (worker thread): an open
    // editor that sees it move loads the instance's state again.
    std::atomic<uint32_t> loads{0};

    HostTransport transport;
    TransportEvents transportEvents;
    uint32_t lastMorphTick = 0;
    SyncMode sync = SyncMode::externalPattern;

    std::thread worker;
    std::atomic<bool> stopWorker{false};
};

// Where the plug-in finds its data: the user's data folder when it exists,
// else the factory data of the install tree or build tree found from the
// plug-in binary's own location.
struct PluginPlaces {
    std::filesystem::path userFolder;     // $XDG_DATA_HOME/zendari; empty: none
    std::filesystem::path factoryFolder;  // beside the binary; empty: none
};
PluginPlaces PluginPlacesOf(const std::filesystem::path& binary);
// The data folder the places give (empty when there is none).
std::filesystem::path PluginDataFolder(const PluginPlaces& places);
// The file of the loaded module holding this code (dladdr).
std::filesystem::path PluginBinaryPath();

// Main thread: a new instance at the host's rate for blocks of up to
// `maxFrames`: tables, data folder, template project (problems go to the
// log), the worker thread started.
std::unique_ptr<PluginInstrument> CreatePluginInstrument(double hostRate, int maxFrames,
                                                          const PluginPlaces& places,
                                                          PluginLog log = {});

// Main thread, while the audio thread does not run (the framework calls it
// between deactivate and activate): a new host rate or block size.
void SetPluginRate(PluginInstrument& plugin, double hostRate, int maxFrames);

// Main thread: the host stops calling ProcessPlugin (deactivation); loads
// no longer wait for the audio thread until it calls again.
void PluginAudioStopped(PluginInstrument& plugin);

// Any thread: a host value for parameter `id`; it sounds from the next block.
void SetHostValue(PluginInstrument& plugin, uint32_t id, float value);
// Any thread: the value the host should show.
float HostValue(const PluginInstrument& plugin, uint32_t id);
// Audio thread (after Process): a value that moved inside the instrument, to
// report to the host; false when there is none left.
bool TakeChangedValue(PluginInstrument& plugin, uint32_t& id, float& value);

// Audio thread: `frames` (1 .. maxFrames) frames into `left` and `right`,
// the events at their frames (in frame order), the host's time position
// (null: none). No allocation, lock or wait.
void ProcessPlugin(PluginInstrument& plugin, float* left, float* right, uint32_t frames,
                   std::span<const HostMidiEvent> events, const HostTime* time);

// Main thread: the whole instrument as the host's state, and back. A state
// that cannot be used keeps the current sound and says so in the log;
// returns whether it was used.
std::string SavePluginState(PluginInstrument& plugin);
bool LoadPluginState(PluginInstrument& plugin, std::string_view text);

// The factory presets: programs 1..128 of banks 1 and 2.
constexpr int presetBanks = 2;
constexpr int presetCount = presetBanks * 128;
// Main thread: the preset's name ("General MIDI 001 Piano"), read from the
// factory bank file.
std::string PresetName(const PluginPlaces& places, int preset);
// Main thread: loads preset `preset` into the part being edited.
bool LoadPreset(PluginInstrument& plugin, int preset);

// Main thread (the worker and tests): takes the sound data from the audio
// thread, waiting for the block it is in, and gives it back.
void TakeStore(PluginInstrument& plugin);
void GiveStore(PluginInstrument& plugin);

}  // namespace zendari
