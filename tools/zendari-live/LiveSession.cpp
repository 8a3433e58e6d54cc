// zendari-live session.
#include "LiveSession.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>

#include "AudioStartup.h"
#include "EngineSetup.h"
#include "Instrument.h"
#include "MidiProgramChange.h"
#include "MonitorThread.h"
#include "SettleParameters.h"
#include "StartingProject.h"
#include "WaveRecorder.h"

namespace zendari::live {

namespace {

// Runs one live session from start to stop. RunLiveSession prepares the instrument while nothing
// plays yet, starts the audio system and then the monitor thread, and stays in a loop that waits
// for a stop signal, polls the audio and starts the recording once an output runs. Synth, trace,
// recorder and audio system are tied together by references and pointers, and the monitor points
// to all of them, so they must be set up before it starts and outlive it. On the way out the
// recording is closed first, then the monitor stops, then the audio.
constexpr long pollNanoseconds = 100'000'000;  // the main loop's pass: 0.1 s

void PrintList(const char* heading, const std::vector<std::string>& names) {
    std::printf("%s\n", heading);
    if (names.empty()) std::printf("  (none)\n");
    for (const std::string& name : names) std::printf("  %s\n", name.c_str());
}

void PrintMessages(AudioSystem& audio) {
    for (const AudioMessage& m : TakeAudioMessages(audio)) {
        std::fprintf(stderr, "zendari-live: %s: %s", m.caption.c_str(), m.text.c_str());
        if (!m.detail.empty()) std::fprintf(stderr, " (%s)", m.detail.c_str());
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

// The MIDI preferences as the settings would hand them over.
MidiPreferences MidiPreferencesOf(const LiveOptions& o) {
    MidiPreferences prefs;
    for (int i = 0; i < 4; ++i) prefs.controllerNumbers[i] = o.controllers[i];
    prefs.pitchBendRange = o.pitchBendRange;
    return prefs;
}

void ConfigureAudio(AudioSystem& audio, const LiveOptions& o) {
    // One --buffer value serves both the stream and the ALSA path, and both fall back to the same
    // default. JACK is given no size here.
    audio.stream.deviceFrames = o.bufferFrames.value_or(defaultStreamDeviceFrames);
    audio.alsa.bufferFrames = o.bufferFrames.value_or(defaultStreamDeviceFrames);
    SetWriteAheadFrames(audio, o.writeAheadFrames);
    audio.jack.clientName = o.clientName;
    audio.jack.connectOutputs = o.connect;
    switch (o.audio) {
        case AudioPath::pulse:
            SetSoundDeviceName(audio, o.device);
            break;
        case AudioPath::jack:
            // The JACK library takes its default server name from this variable, so it has to be
            // set before a client is opened. The 1 replaces an inherited value; without --device
            // that value stays in force.
            if (!o.device.empty()) setenv("JACK_DEFAULT_SERVER", o.device.c_str(), 1);
            SetAsioDriverName(audio, JackDriverName());
            // Set in this case only; the other two leave the fallback setting alone.
            audio.fallBackToStream = false;
            break;
        case AudioPath::alsa:
            // A name that already starts with the prefix is taken as it is, so the prefix is not
            // doubled. Without --device the driver name is the bare prefix.
            SetAsioDriverName(audio, o.device.starts_with(alsaDriverPrefix)
                                         ? o.device
                                         : alsaDriverPrefix + o.device);
            break;
    }
    audio.midi.openDeviceInput = o.midiIn != "none";
    if (audio.midi.openDeviceInput) SelectMidiInputName(audio.midi, o.midiIn);
    audio.midi.openOutput = o.midiOut != "none";
    if (audio.midi.openOutput) SelectMidiOutputName(audio.midi, o.midiOut);
}

// The unused first parameter is there to fit the monitor's hooks, which pass their shared context.
void ReportProblem(void*, const std::string& text) {
    std::fprintf(stderr, "zendari-live: %s\n", text.c_str());
}

// Monitor thread: nothing else loads programs once the session runs, so the
// monitor carries the MIDI program changes out itself.
void LoadRequestedProgram(void* context, uint32_t request) {
    // The cast is right only as long as RunLiveSession sets hooks.context to the ProgramStore.
    // News and an error are tested separately, so one request can print both.
    const MidiProgramResult done =
        CarryOutProgramRequest(*static_cast<ProgramStore*>(context), request);
    if (!done.news.empty()) ReportProblem(nullptr, done.news);
    if (!done.change.Ok()) ReportProblem(nullptr, done.change.error);
}

// Both flags false means that no start was tried yet. At most one of them becomes true and it
// stays so, which keeps a failed start from being tried again on every pass.
struct Recording {
    WaveRecorder recorder;
    bool started = false;
    bool failed = false;
};

// Starts the recording once an output path runs (its rate is then known).
void StartRecordingWhenRunning(Recording& r, const LiveOptions& o, Synth& synth) {
    if (o.recordPath.empty() || r.started || r.failed) return;
    // The acquire load keeps the read of sampleRate below from moving ahead of this test. The
    // engine's rate is used and not the --rate option, because JACK sets its own.
    if (synth.engine.running.load(std::memory_order_acquire) == 0) return;
    std::string error;
    if (StartRecording(r.recorder, o.recordPath, synth.engine.sampleRate, error)) {
        r.started = true;
        std::printf("recording to %s at %d Hz\n", o.recordPath.c_str(), synth.engine.sampleRate);
    } else {
        r.failed = true;
        std::fprintf(stderr, "zendari-live: %s\n", error.c_str());
    }
    std::fflush(stdout);
}

void PrintState(const AudioSystem& audio, const LiveOptions& o) {
    // An active callback driver is either JACK or ALSA, and only the option tells which. When
    // neither a driver nor the stream is open, no output line is printed.
    if (audio.asioActive && o.audio == AudioPath::jack)
        std::printf("playing through JACK as %s (%s, %d frames)\n", o.clientName.c_str(),
                    JackOutputRateText(audio.jack).c_str(), JackOutputBufferFrames(audio.jack));
    else if (audio.asioActive)
        std::printf("playing through %s (%d Hz)\n", audio.asioDriverName.c_str(),
                    audio.synth.engine.sampleRate);
    else if (StreamDeviceOpen(audio.stream))
        std::printf("playing through the stream path (%d Hz)\n", audio.synth.engine.sampleRate);
    if (VirtualMidiInputOpen(audio.midi))
        std::printf("MIDI input port \"%s\" is open\n", virtualMidiInputName);
    if (audio.midi.openDeviceInput && !audio.midi.inputName.empty())
        std::printf("MIDI input: %s\n", audio.midi.inputName.c_str());
    std::fflush(stdout);
}

// Waits one pass for SIGINT or SIGTERM; true when one came.
bool SignalArrived() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // The nanoseconds of a timespec must stay below 1,000,000,000, so a pass of a second or longer
    // would need the first field.
    const timespec wait{0, pollNanoseconds};
    // Returns the signal number, or -1 on a timeout or an interruption, and both of these just
    // mean another pass. This wait also sets the pace of the main loop.
    return sigtimedwait(&set, nullptr, &wait) > 0;
}

}  // namespace

void ListDevices() {
    PrintList("MIDI inputs:", MidiInputNames());
    PrintList("MIDI outputs:", MidiOutputNames());
    PrintList("Callback drivers (--audio jack, --audio alsa --device NAME):", AsioDriverNames());
    std::vector<std::string> streamDevices;
    for (const SoundDeviceInfo& d : ReportedSoundDevices()) streamDevices.push_back(d.description);
    PrintList("Stream devices (--audio pulse --device NAME):", streamDevices);
}

int RunLiveSession(const LiveOptions& o) {
    Instrument instrument = CreateInstrument(o.rate, o.part);
    Synth& synth = *instrument.synth;
    const StartingProject project{o.dataFolder, o.projectPath, o.init, o.rateGiven, false};
    // A failure here can simply return: no thread, output path or recording has been started yet.
    if (const std::string error = OpenStartingProject(instrument, project, "zendari-live");
        !error.empty()) {
        std::fprintf(stderr, "zendari-live: %s\n", error.c_str());
        return 1;
    }
    // Applied after the project is opened, so the --set values replace what the project brought.
    ApplyParamSettings(*instrument.data, o.settings);
    ApplyMidiPreferences(synth.engine, MidiPreferencesOf(o));
    // The sound given on the command line is in place before the first note.
    SettleParameters(synth.engine);

    // Locals are destroyed in reverse order: the monitor goes first, then audio, recording and
    // trace, and the instrument they use goes last. Keep the declarations in this order.
    auto trace = std::make_unique<DebugTrace>();
    SetTraceEnabled(*trace, o.trace);
    ConnectTraceToEngine(*trace, synth.engine);
    auto recording = std::make_unique<Recording>();
    // Connected before the audio starts, although recording begins later and only when a path was
    // given.
    ConnectRecorder(recording->recorder, synth.engine);

    auto audio = std::make_unique<AudioSystem>(synth, *trace);
    ConfigureAudio(*audio, o);
    StartAudio(*audio);
    PrintMessages(*audio);
    PrintState(*audio, o);

    auto monitor = std::make_unique<Monitor>();
    monitor->synth = &synth;
    monitor->recorder = &recording->recorder;
    monitor->trace = trace.get();
    monitor->reportedLoad = &audio->reportedLoad;
    monitor->midi = &audio->midi;
    monitor->hooks.problem = ReportProblem;
    monitor->hooks.midiOverflow = ReportProblem;
    monitor->hooks.programChange = LoadRequestedProgram;
    // The hooks and pointers are complete before the thread starts, as it may use them at once.
    monitor->hooks.context = instrument.programs.get();
    StartMonitorThread(*monitor);

    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(o.seconds.value_or(0.0));
    for (;;) {
        if (SignalArrived()) break;
        // Checked once per pass, so the session can run over the limit by about one pass: with
        // --seconds 1 it ends near 1.1 s at the latest, plus the work of that pass. Without the
        // option the limit of 0 is never compared.
        if (o.seconds && std::chrono::steady_clock::now() - start >= limit) break;
        // Taken before the poll, so that the state is printed again only on the pass in which a
        // callback driver becomes active.
        const bool wasActive = audio->asioActive;
        PollAudio(*audio);
        PrintMessages(*audio);
        if (!wasActive && audio->asioActive) PrintState(*audio, o);
        StartRecordingWhenRunning(*recording, o, synth);
    }

    int status = 0;
    if (recording->started) {
        const std::string error = StopRecording(recording->recorder);
        if (!error.empty()) {
            std::fprintf(stderr, "zendari-live: %s\n", error.c_str());
            status = 1;
        }
        // A frame of 16-bit stereo takes 2 x 2 = 4 bytes: 176,400 bytes are 44,100 frames, one
        // second at 44,100 Hz.
        std::printf("recorded %u frames to %s\n", recording->recorder.totalBytes / 4,
                    o.recordPath.c_str());
    }
    // A recording that could not start does not stop the playing; it shows in the exit status only
    // now.
    if (recording->failed) status = 1;
    // Neither flag is set when no pass of the loop saw the engine running.
    if (!o.recordPath.empty() && !recording->started && !recording->failed)
        std::fprintf(stderr, "zendari-live: nothing was recorded: no output path ran\n");
    // The monitor holds pointers into the audio system, to its load figure and its MIDI state, so
    // its thread ends before the audio is stopped.
    StopMonitorThread(*monitor);
    StopAudio(*audio);
    std::printf("stopped\n");
    return status;
}

}  // namespace zendari::live
