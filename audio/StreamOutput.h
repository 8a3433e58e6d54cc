// The stream output path: the stream buffer (StreamBuffer) played by a real
// RtAudio output stream (PulseAudio where a server answers, else ALSA), and a
// periodic timer thread at the period of the engine rate (23, 15, 11 or 10 ms)
// whose callback runs the load monitor and one fill pass. Also the device
// list: up to 100 output devices, descriptions cut to 63 characters, the
// default device when the selected name is not in the list.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "DebugTrace.h"
#include "LoadMonitor.h"
#include "MidiDevices.h"
#include "RealtimeScope.h"
#include "StreamBuffer.h"
#include "StreamFill.h"

namespace zendari {

constexpr std::size_t maxSoundDevices = 100;
constexpr std::size_t maxSoundDeviceNameChars = 63;
constexpr int defaultStreamDeviceFrames = 256;

// One device as the system reports it; `api` and `id` stand in for the GUID.
struct SoundDeviceInfo {
    std::string description;
    int api = 0;
    unsigned id = 0;
};

struct SoundDeviceList {
    std::vector<SoundDeviceInfo> entries;  // at most 100
    std::string selectedName;              // "DSoundDeviceOut"; empty: the default device
    std::size_t selectedIndex = 0;         // entry matching the name; 0 when none does
};

// Rebuilds the list from what the system reports: the first 100 devices,
// descriptions cut to 63 characters, and the index of the one whose
// description equals the selected name exactly.
void FillSoundDeviceList(SoundDeviceList& list, std::span<const SoundDeviceInfo> reported);

// The output devices of PulseAudio and ALSA, as RtAudio sees them.
std::vector<SoundDeviceInfo> ReportedSoundDevices();

struct StreamDeviceHandles;  // the RtAudio stream

struct StreamPath {
    StreamPath();
    ~StreamPath();
    StreamPath(const StreamPath&) = delete;
    StreamPath& operator=(const StreamPath&) = delete;

    Synth* synth = nullptr;
    MidiDevices* midi = nullptr;
    const RealtimeScope* scope = nullptr;
    std::atomic<int32_t>* reportedLoad = nullptr;
    SoundDeviceList devices;
    StreamBuffer buffer;
    StreamFillState fill;
    LoadMonitor monitor;
    int deviceFrames = defaultStreamDeviceFrames;  // frames per device callback
    std::atomic<int32_t> periodMs{11};
    std::atomic<bool> timerRunning{false};
    std::thread timer;
    std::unique_ptr<StreamDeviceHandles> device;
};

// User-interface thread. Enumerates the devices and opens the chosen one (or
// the default device); false with a reason when no device can be opened.
bool OpenStreamDevice(StreamPath& path, std::string& detail);
// Closes the old stream buffer and plays a fresh, silent one at the engine
// rate; false (no sound, nothing else) when the device refuses.
bool CreateStreamBuffer(StreamPath& path);
void ReleaseStreamBuffer(StreamPath& path);
void ReleaseStreamDevice(StreamPath& path);
bool StreamDeviceOpen(const StreamPath& path);

// User-interface thread: the periodic timer thread at the current period.
bool StartStreamTimer(StreamPath& path);
void StopStreamTimer(StreamPath& path);

// Timer thread: one timer callback (load monitor and fill pass).
void RunTimerCallback(StreamPath& path);

// Milliseconds of a latency in bytes of the stream buffer at `rate`.
double LatencyMs(uint32_t bytes, int rate);

}  // namespace zendari
