// JACK client of the callback path.
#include "JackOutput.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "EngineSetup.h"
#include "JackMidiPorts.h"
#include "JackSupport.h"
#include "LibraryMessages.h"
#include "MidiMessage.h"
#include "SampleConversion.h"
#include "TimedEventQueue.h"

namespace zendari {

namespace {

using Clock = std::chrono::steady_clock;

// Runs the synth as a JACK client. StartJackOutput opens the client, registers the ports and fits
// the engine to the server's rate, and only then sets the callbacks and activates. From there
// JACK's thread calls Process, which queues MIDI and renders into the port buffers, while
// PollJackOutput on the user-interface thread watches for a lost server and retries. The two
// threads meet in two atomics: cycles, counted up by Process, and serverLost, set by OnShutdown or
// by the poll itself. The handles are filled before activation and reset after the client is
// closed, so the callbacks read them without a lock.
constexpr auto retryInterval = std::chrono::milliseconds(500);
constexpr auto quietLimit = std::chrono::seconds(2);
constexpr auto probeInterval = std::chrono::seconds(1);
constexpr std::array<const char*, 2> outputPortNames = {"out_1", "out_2"};
constexpr const char* midiInputPortName = "midi_in";
constexpr const char* midiOutputPortName = "midi_out";

}  // namespace

// A null client means the path is not running. CloseClient puts every field back to these
// defaults, so the rate, buffer and latency getters then report 0.
struct JackClientHandles {
    jack_client_t* client = nullptr;
    std::array<jack_port_t*, 2> outputs{};
    jack_port_t* midiInput = nullptr;
    jack_port_t* midiOutput = nullptr;  // carries nothing: cleared every cycle
    // The MIDI clock's milliseconds at `startFrame`: messages are stamped from
    // their frame position, the time line the engine renders on.
    double startMs = 0.0;
    jack_nframes_t startFrame = 0;
    int rate = 0;  // the server's; the engine's is the adapter's engine rate
    int bufferFrames = 0;
    int latencyFrames = 0;  // of the rate conversion, added to what the ports report
};

namespace {

// Pushes the MIDI port's messages of this cycle with their frame times as
// milliseconds on the MIDI clock (audio thread: the only queue producer).
void ReadMidiPort(JackOutput& o, jack_nframes_t frames) {
    JackClientHandles& h = *o.handles;
    void* buffer = jack_port_get_buffer(h.midiInput, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    if (count == 0) return;
    Synth& synth = *o.path->synth;
    const jack_nframes_t cycleStart = jack_last_frame_time(h.client);
    // Read once, so that all messages of one cycle enter the queue with the same tick.
    const uint32_t now = synth.engine.tickCounter.load(std::memory_order_relaxed);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) continue;
        const std::optional<uint32_t> packed = PackShortMessage(event.buffer, event.size);
        if (!packed) continue;
        // Frames since the client started, turned into milliseconds at the server's rate. With
        // startFrame 1,000,000, a cycle starting at 1,024,000 and an event at offset 480, 24,480
        // frames have passed; at 48,000 Hz that is 510 ms, so with startMs 2000 the message is
        // stamped 2510.
        const jack_nframes_t sinceStart = cycleStart + event.time - h.startFrame;
        const double ms = h.startMs + 1000.0 * static_cast<double>(sinceStart) / h.rate;
        PushEvent(synth.control.queue, now, *packed, static_cast<uint32_t>(std::llround(ms)));
    }
}

// Latency through the client: the MIDI input's latency plus the conversion's
// reaches the audio outputs (capture), and the outputs' plus the
// conversion's reaches back to the MIDI input (playback). JACK's
// notification thread.
void OnLatency(jack_latency_callback_mode_t mode, void* arg) {
    JackClientHandles& h = *static_cast<JackOutput*>(arg)->handles;
    const auto added = static_cast<jack_nframes_t>(h.latencyFrames);
    jack_latency_range_t range{};
    if (mode == JackCaptureLatency) {
        jack_port_get_latency_range(h.midiInput, JackCaptureLatency, &range);
        range.min += added;
        range.max += added;
        for (jack_port_t* output : h.outputs)
            jack_port_set_latency_range(output, JackCaptureLatency, &range);
        return;
    }
    jack_latency_range_t widest{};
    for (std::size_t i = 0; i < h.outputs.size(); ++i) {
        jack_port_get_latency_range(h.outputs[i], JackPlaybackLatency, &range);
        // The first output seeds the minimum, since the zero that widest starts with would
        // otherwise win. Outputs at 256 to 512 and 128 to 300 frames give 128 to 512; with 64
        // frames of conversion the MIDI input reports 192 to 576.
        widest.min = i == 0 ? range.min : std::min(widest.min, range.min);
        widest.max = std::max(widest.max, range.max);
    }
    widest.min += added;
    widest.max += added;
    jack_port_set_latency_range(h.midiInput, JackPlaybackLatency, &widest);
}

int Process(jack_nframes_t frames, void* arg) {
    JackOutput& o = *static_cast<JackOutput*>(arg);
    const RealtimeScopeGuard guard(o.scope);
    o.cycles.fetch_add(1, std::memory_order_relaxed);
    JackClientHandles& h = *o.handles;
    auto* left = static_cast<float*>(jack_port_get_buffer(h.outputs[0], frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(h.outputs[1], frames));
    // JACK does not hand out cleared output buffers, so silence goes in first and stays wherever
    // the rendering writes nothing.
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    jack_midi_clear_buffer(jack_port_get_buffer(h.midiOutput, frames));
    // Both MIDI steps come before the rendering, so that messages already here can sound in this
    // cycle. They also run on this one thread, which keeps the event queue at a single producer.
    ReadMidiPort(o, frames);
    if (o.midi) DrainMidiInputs(*o.midi, *o.path->synth);
    ProcessAsioBuffers(*o.path, reinterpret_cast<uint8_t*>(left), reinterpret_cast<uint8_t*>(right),
                       static_cast<int>(frames), ASIOSTFloat32LSB);
    return 0;
}

// Only raises the flag, on a thread of JACK's; the release store pairs with the acquire loads in
// PollJackOutput and StopJackOutput, which do the closing on the user-interface thread.
void OnShutdown(jack_status_t, const char*, void* arg) {
    static_cast<JackOutput*>(arg)->serverLost.store(true, std::memory_order_release);
}

// The MIDI devices on JACK become connections of the client's MIDI ports
// while it is active, and go with it.
void PublishMidiPorts(JackOutput& o, bool active) {
    if (!o.midi) return;
    JackMidiPorts& ports = JackMidiPortsOf(*o.midi);
    const JackClientHandles& h = *o.handles;
    // The whole struct is replaced, so the recorded source and sink connections are forgotten too,
    // and the MIDI side no longer takes a JACK device for open once the client is gone.
    ports = active ? JackMidiPorts{h.client, h.midiInput, h.midiOutput, {}, {}} : JackMidiPorts{};
}

void CloseClient(JackOutput& o) {
    // The ports are withdrawn first, so that the MIDI side never holds pointers of a closed
    // client. The handles are reset last, because Process and OnLatency may read them until the
    // close returns. With no client open this only resets state.
    PublishMidiPorts(o, false);
    JackClientHandles& h = *o.handles;
    if (h.client) jack_client_close(h.client);
    h = JackClientHandles{};
}

// JACK's playback ports are inputs, as they take audio in. The connection needs an active client,
// so this runs after jack_activate.
void ConnectToPlayback(JackClientHandles& h) {
    const char** playback = jack_get_ports(h.client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                           JackPortIsPhysical | JackPortIsInput);
    if (!playback) return;
    // The list ends with a null pointer, so a server with a single playback port gets out_1 alone.
    for (std::size_t i = 0; i < h.outputs.size() && playback[i]; ++i)
        jack_connect(h.client, jack_port_name(h.outputs[i]), playback[i]);
    jack_free(playback);
}

// The caller builds the detail before this closes the client, so it can still name the rate or
// period that the reset then clears.
JackStartOutcome Failure(JackOutput& o, const char* message, std::string detail) {
    CloseClient(o);
    return {JackStart::failed, message, std::move(detail)};
}

// Tries all four ports and judges them together; the caller closes the client on failure, which
// also drops the ports that did register.
bool RegisterPorts(JackClientHandles& h) {
    for (std::size_t i = 0; i < h.outputs.size(); ++i)
        h.outputs[i] = jack_port_register(h.client, outputPortNames[i], JACK_DEFAULT_AUDIO_TYPE,
                                          JackPortIsOutput, 0);
    h.midiInput =
        jack_port_register(h.client, midiInputPortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    h.midiOutput = jack_port_register(h.client, midiOutputPortName, JACK_DEFAULT_MIDI_TYPE,
                                      JackPortIsOutput, 0);
    return h.outputs[0] && h.outputs[1] && h.midiInput && h.midiOutput;
}

// The engine runs at the server's rate when it can, else at the rate that
// suits with the conversion to the server's (audio not running yet).
bool FollowRate(JackOutput& o, std::string& error) {
    JackClientHandles& h = *o.handles;
    RateAdapter& adapter = o.path->adapter;
    // The largest buffer is given as the limit here, which is why StartJackOutput turns down
    // longer periods before calling this.
    if (!SetUpRateAdapter(adapter, h.rate, asioLargestBuffer, error)) return false;
    Synth& synth = *o.path->synth;
    if (synth.engine.sampleRate != adapter.engineRate)
        SetSynthSampleRate(synth, adapter.engineRate);
    // The period follows the engine's rate rather than the server's, which differ when frames are
    // converted.
    o.path->periodMs.store(TimerPeriodForRate(adapter.engineRate), std::memory_order_relaxed);
    h.latencyFrames = adapter.latencyFrames;
    return true;
}

// No cycle for a while, and the server's socket, there when the client
// started, has no listener: the server went away and its shutdown notice
// never reached the client.
bool ServerWentSilently(JackOutput& o, Clock::time_point now) {
    const uint32_t cycles = o.cycles.load(std::memory_order_relaxed);
    // Any change in the count proves the server alive and restarts the quiet time; comparing for
    // inequality also holds when the counter wraps.
    if (cycles != o.seenCycles) {
        o.seenCycles = cycles;
        o.quietSince = now;
        return false;
    }
    // If the last new cycle was seen at 10.0 s, a poll at 11.9 s returns here, one at 12.0 s
    // probes the socket, and the next probe waits until 13.0 s. Without a watched socket, silence
    // alone never counts as a loss.
    if (!o.socketWatched || now - o.quietSince < quietLimit || now < o.nextProbe) return false;
    o.nextProbe = now + probeInterval;
    return !JackServerListens(JackServerName());
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete
// JackClientHandles to create and delete it.
JackOutput::JackOutput() : handles(std::make_unique<JackClientHandles>()) {}
JackOutput::~JackOutput() {
    StopJackOutput(*this);
}

std::string JackDriverName() {
    return "JACK: " + JackServerName();
}

JackStartOutcome StartJackOutput(JackOutput& o) {
    QuietLibraryMessages();
    StopJackOutput(o);
    JackClientHandles& h = *o.handles;
    jack_status_t status{};
    // The exact name is demanded so that JACK refuses a taken name instead of altering it, which
    // would change the port names other programs connect to.
    h.client = jack_client_open(o.clientName.c_str(),
                                static_cast<jack_options_t>(JackNoStartServer | JackUseExactName),
                                &status);
    if (!h.client) {
        // The status is a set of bits, so the one for a taken name is masked out; other refusals
        // are reported as no server, which PollJackOutput retries without a message.
        if (status & JackNameNotUnique)
            return Failure(o, "failed to initialize ASIO driver",
                           "a JACK client named \"" + o.clientName + "\" is already running");
        return {JackStart::noServer, {}, "no JACK server is running"};
    }
    h.rate = static_cast<int>(jack_get_sample_rate(h.client));
    h.bufferFrames = static_cast<int>(jack_get_buffer_size(h.client));
    if (h.bufferFrames > asioLargestBuffer)
        return Failure(
            o, "failed to create ASIO buffer",
            "the JACK period of " + std::to_string(h.bufferFrames) + " frames is too long");
    if (!RegisterPorts(h))
        return Failure(o, "failed to create ASIO buffer",
                       "JACK refused the ports of " + o.clientName);
    std::string rateError;
    if (!FollowRate(o, rateError))
        return Failure(o, "failed to set ASIO samplerate",
                       "the JACK server runs at " + std::to_string(h.rate) + " Hz: " + rateError);
    // The frame and the MIDI clock are read back to back because ReadMidiPort treats them as the
    // same instant; time between the two reads would shift every stamp by that much.
    h.startFrame = jack_frame_time(h.client);
    h.startMs = o.midi ? std::max(0.0, MidiClockMs(o.midi->clock, Clock::now())) : 0.0;
    // Cleared before the shutdown callback is set, so that a notice from the new client cannot be
    // overwritten.
    o.serverLost.store(false, std::memory_order_relaxed);
    o.socketWatched = JackServerSocketExists(JackServerName());
    // The cycle count runs on across restarts, so the quiet check starts from its present value.
    o.seenCycles = o.cycles.load(std::memory_order_relaxed);
    o.quietSince = Clock::now();
    // Callbacks are set before activation, as JACK requires, and after everything they read is in
    // place.
    jack_set_process_callback(h.client, Process, &o);
    jack_set_latency_callback(h.client, OnLatency, &o);
    jack_on_info_shutdown(h.client, OnShutdown, &o);
    if (jack_activate(h.client) != 0) {
        CloseClient(o);
        // The fixed message is left empty, so PollJackOutput shows the detail by itself.
        return {JackStart::failed, {}, "the JACK server did not start the client"};
    }
    PublishMidiPorts(o, true);
    if (o.connectOutputs) ConnectToPlayback(h);
    return {JackStart::started, {}, {}};
}

void StopJackOutput(JackOutput& o) {
    JackClientHandles& h = *o.handles;
    // A lost server can no longer answer a deactivation, so only the local close remains. Calling
    // this without a client is allowed, and StartJackOutput does so first.
    if (h.client && !o.serverLost.load(std::memory_order_acquire)) jack_deactivate(h.client);
    CloseClient(o);
}

JackPollOutcome PollJackOutput(JackOutput& o) {
    const Clock::time_point now = Clock::now();
    if (o.handles->client && !o.serverLost.load(std::memory_order_acquire) &&
        ServerWentSilently(o, now))
        o.serverLost.store(true, std::memory_order_release);
    // Both ways of noticing a loss end here. Closing clears the client, so the loss is reported
    // once, and failureReported is reset so that a failure in the new wait can be told once too.
    if (o.handles->client && o.serverLost.load(std::memory_order_acquire)) {
        CloseClient(o);
        o.waiting = true;
        o.failureReported = false;
        o.nextAttempt = now + retryInterval;
        return {JackEvent::serverLost,
                "the JACK server has stopped; Zendari keeps running and "
                "reconnects when it returns"};
    }
    // nextAttempt starts at the clock's epoch, so a caller that sets waiting for a first server
    // gets an attempt at the next poll.
    if (!o.waiting || now < o.nextAttempt) return {};
    o.nextAttempt = now + retryInterval;
    const JackStartOutcome started = StartJackOutput(o);
    if (started.result == JackStart::started) {
        o.waiting = false;
        return {JackEvent::serverBack,
                "the JACK server is back; playing again at " + JackOutputRateText(o)};
    }
    // waiting stays set, so the attempts go on after a failure, but the user hears of it only once
    // per wait. A server that is still absent gives no event.
    if (started.result == JackStart::failed && !o.failureReported) {
        o.failureReported = true;
        return {JackEvent::cannotStart,
                started.message.empty() ? started.detail : started.message + ": " + started.detail};
    }
    return {};
}

int JackOutputRate(const JackOutput& o) {
    return o.handles->rate;
}

int JackOutputBufferFrames(const JackOutput& o) {
    return o.handles->bufferFrames;
}

int JackOutputLatencyFrames(const JackOutput& o) {
    return o.handles->latencyFrames;
}

std::string JackOutputRateText(const JackOutput& o) {
    // Read from the synth rather than the handles, so path and its synth must be set even while
    // the client is stopped.
    const int engineRate = o.path->synth->engine.sampleRate;
    std::string text = std::to_string(engineRate) + " Hz";
    if (o.handles->rate != 0 && o.handles->rate != engineRate)
        text += ", converted to the server's " + std::to_string(o.handles->rate) + " Hz";
    return text;
}

}  // namespace zendari
