// The live runtime of the window and its settings hand-over.
#include "AppServices.h"

namespace zendari {

namespace {

// The output path's good news (a JACK server is back) is no error.
MessageIcon IconFor(const AudioMessage& m) {
    return m.caption == "JACK" ? MessageIcon::information : MessageIcon::error;
}

// No MIDI device at all (nothing plugged in) is no error: the instrument
// plays from its own port and the sequencer. The texts are the MIDI
// devices' own for an empty list.
bool NoMidiDeviceAtAll(const AudioMessage& m) {
    return m.text == noMidiInputDeviceText || m.text == noMidiOutputDeviceText;
}

// An output that could not start says, after what was tried, what to do.
QString DetailOf(const AudioMessage& m) {
    QString detail = QString::fromStdString(m.detail);
    if (m.caption == audioOutportCaption && m.text == audioOutportText)
        detail += QStringLiteral(": choose an output in System > Preferences");
    return detail;
}

}  // namespace

AppServices::AppServices(Synth& s, DebugTrace& t, bool allowed)
    : synth(s), trace(t), devicesAllowed(allowed), audio(std::make_unique<AudioSystem>(s, t)) {
    // The window plays what the musician hears: JACK outputs go to the
    // playback ports, and a callback driver that does not start gives way
    // to the stream path.
    audio->jack.connectOutputs = true;
    audio->fallBackToStream = true;
    ConnectRecorder(recorder, synth.engine);
    monitor.synth = &synth;
    monitor.recorder = &recorder;
    monitor.trace = &trace;
    monitor.reportedLoad = &audio->reportedLoad;
    monitor.midi = &audio->midi;
}

AppServices::~AppServices() {
    StopMonitorThread(monitor);
}

void HandSettingsToModules(AppServices& s, const AppSettings& settings) {
    AudioSystem& a = *s.audio;
    SelectMidiInputName(a.midi, settings.midiDeviceIn);
    SelectMidiOutputName(a.midi, settings.midiDeviceOut);
    SetSoundDeviceName(a, settings.dsoundDeviceOut);
    SetWriteAheadFrames(a, settings.directXDelay);
    SetAsioDriverName(a, settings.asioDevice);
    // No output chosen yet: a JACK server that runs is taken and kept.
    a.takeRunningJack = settings.asioDevice.empty() && settings.dsoundDeviceOut.empty();
    if (s.programs) s.programs->bankZeroSelectsGm = settings.bankZeroSelectsGm;
}

void TakeSettingsFromModules(AppSettings& settings, const AppServices& s) {
    const AudioSystem& a = *s.audio;
    settings.midiDeviceIn = SelectedMidiInputName(a.midi);
    settings.midiDeviceOut = SelectedMidiOutputName(a.midi);
    settings.dsoundDeviceOut = SelectedSoundDeviceName(a);
    settings.asioDevice = a.asioDriverName;
    settings.directXDelay = WriteAheadFrames(a);
}

MidiPreferences MidiPreferencesOf(const AppSettings& settings) {
    MidiPreferences prefs;
    for (std::size_t i = 0; i < settings.midiControllers.size(); ++i)
        prefs.controllerNumbers[i] = settings.midiControllers[i];
    prefs.pitchBendRange = settings.pitchbendRange;
    return prefs;
}

void StartDevices(AppServices& s) {
    if (s.devicesAllowed) StartAudio(*s.audio);
}

void StopDevices(AppServices& s) {
    if (s.devicesAllowed) StopAudio(*s.audio);
}

void SwitchOutputPath(AppServices& s, const std::string& streamDevice,
                      const std::string& callbackDriver) {
    StopDevices(s);
    SetSoundDeviceName(*s.audio, streamDevice);
    SetAsioDriverName(*s.audio, callbackDriver);
    StartDevices(s);
}

std::vector<UserMessage> TakeDeviceMessages(AppServices& s) {
    std::vector<UserMessage> told;
    for (const AudioMessage& m : TakeAudioMessages(*s.audio))
        told.push_back({QString::fromStdString(m.caption), QString::fromStdString(m.text),
                        DetailOf(m), IconFor(m), NoMidiDeviceAtAll(m)});
    return told;
}

double LoadPercent(const AppServices& s, int reportedLoad) {
    const int period = s.audio->stream.periodMs.load(std::memory_order_relaxed);
    return period > 0 ? static_cast<double>(reportedLoad) / period : 0.0;
}

}  // namespace zendari
