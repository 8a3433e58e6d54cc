// Output path start-up, shutdown and rate changes.
#include "AudioStartup.h"

#include <algorithm>
#include <utility>

#include "EngineSetup.h"
#include "JackSupport.h"

namespace zendari {

namespace {

// Decides which output path plays and keeps the rest of the audio system in step with it.
// StartAudio tries the callback path when a driver is named, turns to the stream path if that
// fails and no JACK server is being waited for, and opens MIDI last. `asioActive` records which
// path was started, and stopping, rate changes and polling branch on it. The synth, the MIDI
// devices and the load figure are shared by both paths through pointers set in the constructor.
// Problems gather in `messages` until TakeAudioMessages collects them.
constexpr const char* asioCaption = "ASIO";

bool IsJackDriver(const std::string& name) {
    return name.starts_with("JACK: ");
}

bool IsAlsaDriver(const std::string& name) {
    return name.starts_with(alsaDriverPrefix);
}

void Message(AudioSystem& a, std::string caption, std::string text, std::string detail = {}) {
    a.messages.push_back({std::move(caption), std::move(text), std::move(detail)});
}

// Both paths get the period, whichever one plays, so neither holds an old value when the other
// takes over.
void SetPeriod(AudioSystem& a) {
    const int period = TimerPeriodForRate(a.synth.engine.sampleRate);
    a.callback.periodMs.store(period, std::memory_order_relaxed);
    a.stream.periodMs.store(period, std::memory_order_relaxed);
}

// The release store pairs with the acquire load in ProcessAsioBuffers. Until it happens, a device
// callback that already runs leaves without rendering, so this comes after the path is set up.
void MarkRunning(AudioSystem& a, bool callbackPath) {
    a.synth.engine.running.store(1, std::memory_order_release);
    a.asioActive = callbackPath;
}

// What was tried and did not play, in words ("no JACK server", "no
// PulseAudio, no ALSA device"), for the detail of the outport message.
using Tried = std::vector<std::string>;

std::string Joined(const Tried& tried) {
    std::string text;
    for (const std::string& t : tried) text += (text.empty() ? "" : ", ") + t;
    return text;
}

// The running flag is set last, after device, buffer and timer. If the device does not open, the
// function returns before any of them, with one message that also lists the callback attempts
// already in `tried`.
void StartStreamPath(AudioSystem& a, Tried& tried) {
    AddTraceLine(a.trace, "InitDSound");
    std::string detail;
    if (!OpenStreamDevice(a.stream, detail)) {
        tried.push_back(detail);
        Message(a, audioOutportCaption, audioOutportText, Joined(tried));
        return;
    }
    AddTraceLine(a.trace, "SetupStreamBuffer");
    CreateStreamBuffer(a.stream);
    AddTraceLine(a.trace, "InitTimer");
    StartStreamTimer(a.stream);
    MarkRunning(a, false);
    AddTraceLine(a.trace, "Engine started");
}

void OpenMidi(AudioSystem& a) {
    AddTraceLine(a.trace, "Init MIDI");
    a.midi.virtualInputOnJack = !IsJackDriver(a.asioDriverName);
    std::string error;
    // Without any device the instrument still plays from a port of its own:
    // no input is missing then.
    if (!OpenMidiInput(a.midi, error) &&
        !(error == noMidiInputDeviceText && !OwnMidiInputNames(a.midi).empty()))
        Message(a, "MIDI input error", error);
    // The text is reused, so an input error must not linger into the output's message.
    error.clear();
    if (!OpenMidiOutput(a.midi, error)) Message(a, "MIDI output error", error);
}

std::vector<std::string> DriverNames(bool jackRuns) {
    std::vector<std::string> names;
    if (jackRuns) names.push_back(JackDriverName());
    for (std::string& name : AlsaDriverNames()) {
        if (name.size() > maxDriverNameChars) name.resize(maxDriverNameChars);
        names.push_back(std::move(name));
    }
    return names;
}

// Starts the driver that the name's prefix selects and returns whether it plays. A name with
// neither prefix passes both branches and is recorded as not started. The caller sets the running
// flag.
bool StartCallbackPath(AudioSystem& a, Tried& tried) {
    // A starting value from the engine's current rate; StartAlsaOutput stores the period again
    // once the device's rate is settled.
    SetPeriod(a);
    std::string message, detail;
    bool started = false, noServer = false;
    if (IsJackDriver(a.asioDriverName)) {
        const JackStartOutcome o = StartJackOutput(a.jack);
        started = o.result == JackStart::started;
        noServer = o.result == JackStart::noServer;
        message = o.message;
        detail = o.detail;
        if (noServer) {
            tried.emplace_back("no JACK server");
            if (!a.fallBackToStream) {
                // This flag makes StartAudio leave the stream path alone and lets PollAudio keep
                // looking for a server.
                a.jack.waiting = true;
                Message(a, audioOutportCaption, "no JACK server is running; Zendari waits for one",
                        detail);
            }
        }
    } else if (IsAlsaDriver(a.asioDriverName)) {
        const AlsaStartOutcome o = StartAlsaOutput(a.alsa, a.asioDriverName);
        started = o.result == AlsaStart::started;
        message = o.message;
        detail = o.detail;
    }
    if (!message.empty()) Message(a, asioCaption, message, detail);
    // A missing server was already entered in `tried` above, so it is not listed a second time.
    if (!started && !noServer) tried.push_back(a.asioDriverName + " did not start");
    return started;
}

}  // namespace

// The paths point at sibling members of this object, which is why it can be neither copied nor
// moved.
AudioSystem::AudioSystem(Synth& s, DebugTrace& t) : synth(s), trace(t) {
    callback.synth = &synth;
    callback.trace = &trace;
    callback.reportedLoad = &reportedLoad;
    midi.scope = &scope;
    jack.path = &callback;
    jack.midi = &midi;
    jack.scope = &scope;
    alsa.path = &callback;
    alsa.midi = &midi;
    alsa.scope = &scope;
    stream.synth = &synth;
    stream.midi = &midi;
    stream.scope = &scope;
    stream.reportedLoad = &reportedLoad;
    SetPeriod(*this);
}

std::vector<std::string> AsioDriverNames() {
    return DriverNames(JackServerRunning());
}

std::vector<std::string> AsioDriverNames(const AudioSystem& a) {
    // When the JACK path plays, a server is known to run, and the || below then skips the probe.
    const bool jackPlays = a.asioActive && IsJackDriver(a.asioDriverName);
    return DriverNames(jackPlays || JackServerRunning());
}

// The list of attempts is dropped here, but start messages still reach `messages`. The running
// flag and `asioActive` are left to the caller.
bool StartAsio(AudioSystem& a) {
    Tried tried;
    return StartCallbackPath(a, tried);
}

// Stops both kinds of driver without asking which one was chosen; StopAlsaOutput returns at once
// when it holds no stream. Clearing `waiting` ends the wait for a server.
void StopAsio(AudioSystem& a) {
    StopJackOutput(a.jack);
    a.jack.waiting = false;
    StopAlsaOutput(a.alsa);
}

// `rate` is only compared, not passed on: the ALSA start takes its wish from the engine's rate, so
// the caller sets that first. If 44100 is wanted and the device takes only 48000, the stream
// starts, the engine moves to 48000 and the result is false. On JACK nothing is restarted.
bool SetAsioSampleRate(AudioSystem& a, int rate) {
    if (IsJackDriver(a.asioDriverName)) return a.synth.engine.sampleRate == rate;
    if (!IsAlsaDriver(a.asioDriverName)) return false;
    StopAlsaOutput(a.alsa);
    return StartAlsaOutput(a.alsa, a.asioDriverName).result == AlsaStart::started &&
           a.synth.engine.sampleRate == rate;
}

void StartAudio(AudioSystem& a) {
    Tried tried;
    // The exchange stands first so that the flag is used up even when a driver is already named.
    const bool firstChoice = std::exchange(a.takeRunningJack, false) && a.asioDriverName.empty();
    if (firstChoice) a.asioDriverName = JackDriverName();
    if (!a.asioDriverName.empty() && StartCallbackPath(a, tried)) {
        // SoundDeviceName reads this list, so it is filled although the stream path is not
        // started.
        FillSoundDeviceList(a.stream.devices, ReportedSoundDevices());
        MarkRunning(a, true);
    } else {
        // A JACK server tried at a first start is no choice of the user's.
        if (firstChoice) a.asioDriverName.clear();
        // While a server is awaited, no output plays, but MIDI still opens below.
        if (!a.jack.waiting) StartStreamPath(a, tried);
    }
    OpenMidi(a);
}

void StopAudio(AudioSystem& a) {
    if (a.asioActive || a.jack.waiting) {
        StopAsio(a);
        CloseMidiInput(a.midi);
        CloseMidiOutput(a.midi);
        return;
    }
    // The stream path holds pointers to the synth and the MIDI devices, so its timer stops before
    // those and the device are closed.
    StopStreamTimer(a.stream);
    CloseMidiInput(a.midi);
    CloseMidiOutput(a.midi);
    ReleaseStreamDevice(a.stream);
}

void ChangeSampleRate(AudioSystem& a, int rate) {
    // A period of 0 marks a rate the engine does not run at; such a request changes nothing.
    if (TimerPeriodForRate(rate) == 0) return;
    if (a.asioActive) {
        if (IsJackDriver(a.asioDriverName)) {
            if (a.synth.engine.sampleRate != rate)
                Message(a, asioCaption, "failed to set ASIO samplerate",
                        "the JACK server runs at " + std::to_string(JackOutputRate(a.jack)) +
                            " Hz; Zendari stays at " + JackOutputRateText(a.jack));
            return;
        }
        // The callback renders from the synth, so the stream stops before the rate changes. The
        // restart below then reads the new rate as its wish.
        StopAlsaOutput(a.alsa);
        SetSynthSampleRate(a.synth, rate);
        SetPeriod(a);
        // The message gives the engine's rate after the attempt, which is the device's when the
        // start moved it.
        if (!SetAsioSampleRate(a, rate))
            Message(a, asioCaption, "failed to set ASIO samplerate",
                    "the device plays at " + std::to_string(a.synth.engine.sampleRate) + " Hz");
        return;
    }
    StopStreamTimer(a.stream);
    SetSynthSampleRate(a.synth, rate);
    SetPeriod(a);
    // The buffer is made anew between stopping and starting the timer, after the rate is set.
    CreateStreamBuffer(a.stream);
    // The device may be closed, for example after a failed start; the new rate is then kept
    // without a timer.
    if (StreamDeviceOpen(a.stream)) StartStreamTimer(a.stream);
}

// Out-of-range values are clamped rather than refused: 5000 becomes 4096 and -10 becomes 0. The
// clamp also keeps the unsigned cast from wrapping. The value is stored in bytes, and
// WriteAheadFrames divides it back.
void SetWriteAheadFrames(AudioSystem& a, int frames) {
    const int kept = std::clamp(frames, 0, maxWriteAheadFrames);
    a.stream.fill.writeAheadBytes.store(static_cast<uint32_t>(kept) * streamFrameBytes,
                                        std::memory_order_relaxed);
}

int WriteAheadFrames(const AudioSystem& a) {
    return static_cast<int>(a.stream.fill.writeAheadBytes.load(std::memory_order_relaxed) /
                            streamFrameBytes);
}

void SetSoundDeviceName(AudioSystem& a, std::string_view name) {
    a.stream.devices.selectedName = std::string(name.substr(0, maxSoundDeviceNameChars));
}

const std::string& SelectedSoundDeviceName(const AudioSystem& a) {
    return a.stream.devices.selectedName;
}

// The pointer belongs to the list entry and is good only until the list changes.
const char* SoundDeviceName(const AudioSystem& a, std::size_t index) {
    const auto& entries = a.stream.devices.entries;
    return index < entries.size() ? entries[index].description.c_str() : nullptr;
}

// Stores the choice, cut to 63 characters; a running path is not touched until the next start.
void SetAsioDriverName(AudioSystem& a, std::string_view name) {
    a.asioDriverName = std::string(name.substr(0, maxDriverNameChars));
}

double MeasuredLatencyMs(const AudioSystem& a) {
    return LatencyMs(a.stream.fill.measuredLatency.load(std::memory_order_relaxed),
                     a.synth.engine.sampleRate);
}

int ReportedLoad(const AudioSystem& a) {
    return a.reportedLoad.load(std::memory_order_relaxed);
}

void PollAudio(AudioSystem& a) {
    // Nothing to poll unless JACK is the driver and its path either plays or waits.
    if (!IsJackDriver(a.asioDriverName) || (!a.asioActive && !a.jack.waiting)) return;
    const JackPollOutcome o = PollJackOutput(a.jack);
    switch (o.event) {
        case JackEvent::serverLost:
            // MIDI ports on the lost server went with it. They are closed
            // now, while no server of that name runs: RtMidi crashes closing
            // them once a new server has come up. They open again with it.
            CloseMidiInput(a.midi);
            CloseMidiOutput(a.midi);
            Message(a, audioOutportCaption, o.text);
            break;
        case JackEvent::cannotStart:
            Message(a, audioOutportCaption, o.text);
            break;
        case JackEvent::serverBack:
            // The same order as a normal start: period, then the running flag, then MIDI.
            // MarkRunning also sets `asioActive`, which is still false when the path had been
            // waiting since its start.
            SetPeriod(a);
            MarkRunning(a, true);
            Message(a, "JACK", o.text);
            OpenMidi(a);
            break;
        case JackEvent::none:
            break;
    }
}

// The swap leaves the gathered list empty, so each message is handed out once.
std::vector<AudioMessage> TakeAudioMessages(AudioSystem& a) {
    std::vector<AudioMessage> taken;
    taken.swap(a.messages);
    return taken;
}

}  // namespace zendari
