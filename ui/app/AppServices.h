// What the window plays through: the WAV recorder, the output path with the
// MIDI devices, and the monitor thread (with the developer trace), made once at
// start-up and kept until exit. The settings are handed to these modules at
// start-up and taken back from them at exit (device names as they are
// then); their messages become user messages. With devices not allowed
// (--no-audio) nothing is opened: device choices only change the names.
// User-interface thread.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "AppSettings.h"
#include "AudioStartup.h"
#include "DebugTrace.h"
#include "EngineSetup.h"
#include "MonitorThread.h"
#include "UserMessages.h"
#include "ProgramStore.h"
#include "WaveRecorder.h"

namespace zendari {

struct AppServices {
    AppServices(Synth& synth, DebugTrace& trace, bool devicesAllowed);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Synth& synth;
    DebugTrace& trace;
    const bool devicesAllowed;
    WaveRecorder recorder;
    std::unique_ptr<AudioSystem> audio;
    Monitor monitor;
    ProgramStore* programs = nullptr;  // carries out MIDI program changes
};

// Step 5 of the start-up: MIDI input and output names, the stream device,
// the write-ahead and the callback driver go to their modules. With no
// output path in the settings (neither a stream device nor a callback
// driver), the first start takes a running JACK server and keeps it.
void HandSettingsToModules(AppServices& services, const AppSettings& settings);
// At exit: the names and the write-ahead the modules hold now.
void TakeSettingsFromModules(AppSettings& settings, const AppServices& services);

// The MIDI preferences of the settings: controllers A to D and the bend range.
MidiPreferences MidiPreferencesOf(const AppSettings& settings);

// StartAudio / StopAudio, unless devices are not allowed.
void StartDevices(AppServices& services);
void StopDevices(AppServices& services);
// Another output path: the stream device or the callback driver named (the
// other name emptied), started again.
void SwitchOutputPath(AppServices& services, const std::string& streamDevice,
                      const std::string& callbackDriver);

// The output path's news since the last call (after a start, a rate change,
// a poll), as messages for the user.
std::vector<UserMessage> TakeDeviceMessages(AppServices& services);

// Any thread: the reported load in percent of the period (the timer
// callbacks' time, or the callback path's smoothed load).
double LoadPercent(const AppServices& services, int reportedLoad);

}  // namespace zendari
