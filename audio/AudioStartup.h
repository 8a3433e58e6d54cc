// Starting and stopping the output path and the MIDI devices. The callback
// path runs when a callback driver is chosen ("JACK: <server>" or
// "ALSA: <device>") and starts; otherwise the stream path (PulseAudio, else
// ALSA) does. When nothing has been chosen yet (a first start) and the caller
// allows it, a running JACK server is taken and kept as the choice. Then the
// MIDI input and output open. Problems come back as messages with the fixed
// captions and texts ("Audio outport error", "MIDI input error", the callback
// path's start messages) for the caller to show, an output that could not
// start with what was tried in its detail; the instrument keeps running in
// every case. User-interface thread unless said otherwise.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "AlsaCallbackOutput.h"
#include "CallbackPath.h"
#include "DebugTrace.h"
#include "JackOutput.h"
#include "MidiDevices.h"
#include "RealtimeScope.h"
#include "StreamOutput.h"

namespace zendari {

constexpr std::size_t maxDriverNameChars = 63;
constexpr int maxWriteAheadFrames = 4096;  // 16 segments: the cursor arithmetic stays sound
constexpr const char* audioOutportCaption = "Audio outport error";
constexpr const char* audioOutportText = "Audio outport is probably in use by another application";

struct AudioMessage {
    std::string caption;
    std::string text;
    std::string detail;  // what went wrong, when known; may be empty
};

struct AudioSystem {
    AudioSystem(Synth& synth, DebugTrace& trace);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    Synth& synth;
    DebugTrace& trace;
    RealtimeScope scope;  // observers of the real-time callbacks (tests)
    std::atomic<int32_t> reportedLoad{0};
    std::string asioDriverName;  // "ASIODevice": empty selects the stream path
    // A callback driver that does not start gives way to the stream path.
    // When false and the driver is JACK, the path waits for a server instead.
    bool fallBackToStream = true;
    // Set when no output path has been chosen: the next start takes a
    // running JACK server (the callback driver then names it), else the
    // stream path plays and nothing is chosen. Used up by that start.
    bool takeRunningJack = false;
    bool asioActive = false;
    MidiDevices midi;
    CallbackPath callback;
    JackOutput jack;
    AlsaCallbackOutput alsa;
    StreamPath stream;
    std::vector<AudioMessage> messages;
};

// Callback drivers: the JACK server when one runs, then the ALSA devices.
// With the audio system, the JACK path that plays needs no probe client.
std::vector<std::string> AsioDriverNames();
std::vector<std::string> AsioDriverNames(const AudioSystem& audio);

void StartAudio(AudioSystem& audio);
void StopAudio(AudioSystem& audio);
// One of 22050, 32000, 44100, 48000. A JACK server keeps its own rate: the
// engine then stays at the rate it runs at on that server (its pitch is
// never wrong) and a message says so.
void ChangeSampleRate(AudioSystem& audio, int rate);

bool StartAsio(AudioSystem& audio);
void StopAsio(AudioSystem& audio);
bool SetAsioSampleRate(AudioSystem& audio, int rate);

void SetWriteAheadFrames(AudioSystem& audio, int frames);
int WriteAheadFrames(const AudioSystem& audio);
void SetSoundDeviceName(AudioSystem& audio, std::string_view name);
const std::string& SelectedSoundDeviceName(const AudioSystem& audio);
// The n-th device description, or null past the last entry.
const char* SoundDeviceName(const AudioSystem& audio, std::size_t index);
void SetAsioDriverName(AudioSystem& audio, std::string_view name);

// Any thread.
double MeasuredLatencyMs(const AudioSystem& audio);
int ReportedLoad(const AudioSystem& audio);

// A few times a second: a JACK server that went away (said once; the MIDI
// devices close with it) or came back (the path and the MIDI devices start
// again on their own).
void PollAudio(AudioSystem& audio);

// The messages gathered since the last call, oldest first.
std::vector<AudioMessage> TakeAudioMessages(AudioSystem& audio);

}  // namespace zendari
