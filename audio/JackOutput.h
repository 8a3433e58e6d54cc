// The callback output path on a JACK server, as a client of our own: audio
// ports "out_1" and "out_2" and MIDI ports "midi_in" and "midi_out" on one
// client (named "zendari" unless changed), so that "zendari:out_1",
// "zendari:out_2", "zendari:midi_in" and "zendari:midi_out" are what other
// programs see; while it runs, the MIDI devices on JACK are connections of
// its MIDI ports (JackMidiPorts), so the program is one JACK client. The
// process callback reads the MIDI input port (time-stamping each message
// from its frame time), moves the other MIDI inputs' messages into the event
// queue, runs ProcessAsioBuffers on the two float buffers and leaves the MIDI
// output empty. JACK decides the rate: the
// engine follows it when it is 22,050, 32,000, 44,100 or 48,000 Hz; at any
// other rate the engine runs at the rate that suits (48,000 Hz for 96 and
// 192 kHz, 44,100 Hz for 88.2 and 176.4 kHz) and its frames are converted to
// the server's rate, the conversion's latency added to the latency the
// ports report. When the server goes away the path says so once,
// the instrument keeps running, and polling reconnects when a server with
// that name returns.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "CallbackPath.h"
#include "MidiDevices.h"
#include "RealtimeScope.h"

namespace zendari {

struct JackClientHandles;

struct JackOutput {
    JackOutput();
    ~JackOutput();
    JackOutput(const JackOutput&) = delete;
    JackOutput& operator=(const JackOutput&) = delete;

    std::string clientName = "zendari";
    bool connectOutputs = false;  // to the server's physical playback ports
    CallbackPath* path = nullptr;
    MidiDevices* midi = nullptr;
    const RealtimeScope* scope = nullptr;
    std::unique_ptr<JackClientHandles> handles;
    std::atomic<bool> serverLost{false};  // set by JACK's shutdown notice
    std::atomic<uint32_t> cycles{0};      // process callbacks run
    // User-interface thread: waiting for a server to (re)appear.
    bool waiting = false;
    bool failureReported = false;
    std::chrono::steady_clock::time_point nextAttempt{};
    // User-interface thread: the callbacks last seen, since when none came,
    // and whether the server's socket can be asked when they stop coming.
    uint32_t seenCycles = 0;
    std::chrono::steady_clock::time_point quietSince{};
    std::chrono::steady_clock::time_point nextProbe{};
    bool socketWatched = false;
};

enum class JackStart { started, noServer, failed };

struct JackStartOutcome {
    JackStart result = JackStart::noServer;
    std::string message;  // the fixed start message for a failure, if any
    std::string detail;   // what went wrong, in words
};

// The driver-list name of the JACK path: "JACK: " and the server name.
std::string JackDriverName();

// User-interface thread, both. Starting sets the engine rate to the
// server's first.
JackStartOutcome StartJackOutput(JackOutput& jack);
void StopJackOutput(JackOutput& jack);

enum class JackEvent { none, serverLost, serverBack, cannotStart };

struct JackPollOutcome {
    JackEvent event = JackEvent::none;
    std::string text;
};

// User-interface thread, a few times a second while the JACK path is chosen:
// notices a lost server (reported once), and tries every half second to start
// again; `waiting` set by the caller makes it wait for a first server too. A
// server is lost when JACK says so, and also when no cycle has come for two
// seconds and nothing listens on the server's socket any more (a server gone
// without its notice reaching the client); a stalled server is not lost.
JackPollOutcome PollJackOutput(JackOutput& jack);

// User-interface thread: the sample rate and buffer size the server runs at
// (0 when not running), and the frames at that rate that the rate
// conversion adds to the latency (0 when the engine runs at the server's).
int JackOutputRate(const JackOutput& jack);
int JackOutputBufferFrames(const JackOutput& jack);
int JackOutputLatencyFrames(const JackOutput& jack);
// User-interface thread: the rate the engine plays at, as shown to the user
// ("48000 Hz"), and the server's when the frames are converted to it
// ("48000 Hz, converted to the server's 96000 Hz").
std::string JackOutputRateText(const JackOutput& jack);

}  // namespace zendari
