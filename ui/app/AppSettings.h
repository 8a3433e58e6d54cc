// The user's settings kept between runs: device names, MIDI output enable,
// controllers A to D, pitch-bend range, stream write-ahead, the recent
// projects, and whether the window shows its keyboard. Read through
// QSettings (organisation and application "Zendari", group "Settings") at
// start-up and written back at exit; a missing or unreadable value takes its
// default, a number outside its range the nearest end of it.
// User-interface thread.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>
#include <string>

class QSettings;

namespace zendari {

constexpr int32_t largestControllerNumber = 127;
constexpr int32_t largestPitchbendRange = 99;  // semitones: the preferences' two-digit field

struct AppSettings {
    std::string midiDeviceIn;
    std::string midiDeviceOut;
    bool midiOutputEnable = false;
    std::array<int32_t, 4> midiControllers = {10, 11, 12, 13};  // A..D
    int32_t pitchbendRange = 12;                                // semitones
    bool bankZeroSelectsGm = true;  // a MIDI bank select 0 asks for bank 1
    std::string dsoundDeviceOut;
    int32_t directXDelay = 8;  // write-ahead in frames
    std::string asioDevice;
    QStringList recentProjects;  // most recent first, at most 4
    bool keyboardShown = true;   // the on-screen keyboard below the pages

    bool operator==(const AppSettings&) const = default;
};

// The per-user settings store of the program.
QString SettingsOrganisation();
QString SettingsApplication();

AppSettings ReadSettings(QSettings& store);
// Writes in the order the program has always written them: the MIDI names,
// output enable, controllers, pitch-bend range, stream device, ASIO driver,
// write-ahead, the window's keyboard ("Keyboard shown"); then the recent
// projects.
void WriteSettings(QSettings& store, const AppSettings& settings);

}  // namespace zendari
