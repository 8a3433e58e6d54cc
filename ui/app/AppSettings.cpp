// Settings through QSettings. Numbers are read as integers; text that is not
// a number, or a value of the wrong kind, gives the default, and a number out
// of range is clamped into it (controllers 0..127, pitch-bend range 0..99
// semitones, write-ahead 0..4096 frames), so that what is written back is in
// range too. "MIDI Output enable" is on only for the value 1.
#include "AppSettings.h"

#include <QSettings>
#include <algorithm>

#include "AudioStartup.h"

namespace zendari {

namespace {

// Moves AppSettings to and from a QSettings store, in one group for the settings and one for the
// recent projects. Reading starts from a default AppSettings and replaces its fields one by one;
// writing uses the same keys. A key changed in only one of the two functions would lose that
// setting at the next start.
constexpr int recentCount = 4;
constexpr const char* controllerKeys[4] = {"MIDI Controller A", "MIDI Controller B",
                                           "MIDI Controller C", "MIDI Controller D"};

// Goes through text because an INI store hands numbers back as strings. A number too large for an
// int fails in toInt and gives the fallback, not the nearest limit.
int32_t ReadInt(const QSettings& store, const char* key, int32_t fallback) {
    const QVariant value = store.value(QString::fromLatin1(key));
    if (!value.isValid()) return fallback;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : fallback;
}

// An INI value with unquoted commas comes back as a string list, which gives empty text here.
std::string ReadText(const QSettings& store, const char* key) {
    const QVariant value = store.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) return {};
    return value.toString().toStdString();
}

void WriteText(QSettings& store, const char* key, const std::string& text) {
    store.setValue(QString::fromLatin1(key), QString::fromStdString(text));
}

void WriteInt(QSettings& store, const char* key, int32_t number) {
    store.setValue(QString::fromLatin1(key), number);
}

}  // namespace

QString SettingsOrganisation() {
    return QStringLiteral("Zendari");
}
QString SettingsApplication() {
    return QStringLiteral("Zendari");
}

AppSettings ReadSettings(QSettings& store) {
    AppSettings s;
    store.beginGroup(QStringLiteral("Settings"));
    s.midiDeviceIn = ReadText(store, "MIDIDeviceIn");
    s.midiDeviceOut = ReadText(store, "MIDIDeviceOut");
    s.midiOutputEnable = ReadInt(store, "MIDI Output enable", 0) == 1;
    // The slot's own initial value is the fallback: with nothing stored B stays 11, while a stored
    // 200 becomes 127.
    for (std::size_t i = 0; i < s.midiControllers.size(); ++i)
        s.midiControllers[i] = std::clamp(ReadInt(store, controllerKeys[i], s.midiControllers[i]),
                                          0, largestControllerNumber);
    s.pitchbendRange =
        std::clamp(ReadInt(store, "Pitchbend range", s.pitchbendRange), 0, largestPitchbendRange);
    // Unlike the MIDI output switch, any number but 0 means on, and so does a missing value.
    s.bankZeroSelectsGm = ReadInt(store, "Bank 0 selects General MIDI", 1) != 0;
    s.dsoundDeviceOut = ReadText(store, "DSoundDeviceOut");
    s.directXDelay =
        std::clamp(ReadInt(store, "DirectXDelay", s.directXDelay), 0, maxWriteAheadFrames);
    s.asioDevice = ReadText(store, "ASIODevice");
    s.keyboardShown = ReadInt(store, "Keyboard shown", 1) != 0;
    store.endGroup();

    store.beginGroup(QStringLiteral("Recent File List"));
    // Gaps close up: with only File1 and File3 stored, the list has two paths, which are written
    // back as File1 and File2.
    for (int i = 1; i <= recentCount; ++i) {
        const QString path = store.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty()) s.recentProjects.push_back(path);
    }
    store.endGroup();
    return s;
}

void WriteSettings(QSettings& store, const AppSettings& s) {
    store.beginGroup(QStringLiteral("Settings"));
    WriteText(store, "MIDIDeviceIn", s.midiDeviceIn);
    WriteText(store, "MIDIDeviceOut", s.midiDeviceOut);
    WriteInt(store, "MIDI Output enable", s.midiOutputEnable ? 1 : 0);
    for (std::size_t i = 0; i < s.midiControllers.size(); ++i)
        WriteInt(store, controllerKeys[i], s.midiControllers[i]);
    WriteInt(store, "Pitchbend range", s.pitchbendRange);
    WriteInt(store, "Bank 0 selects General MIDI", s.bankZeroSelectsGm ? 1 : 0);
    WriteText(store, "DSoundDeviceOut", s.dsoundDeviceOut);
    WriteText(store, "ASIODevice", s.asioDevice);
    WriteInt(store, "DirectXDelay", s.directXDelay);
    WriteInt(store, "Keyboard shown", s.keyboardShown ? 1 : 0);
    store.endGroup();

    store.beginGroup(QStringLiteral("Recent File List"));
    // Empties the group first; otherwise a list that has become shorter would leave old entries
    // behind, to be read again next time.
    store.remove(QString());
    for (int i = 0; i < s.recentProjects.size() && i < recentCount; ++i)
        store.setValue(QStringLiteral("File%1").arg(i + 1), s.recentProjects[i]);
    store.endGroup();
    // Writes the file now, so that the caller can tell from status() whether it worked.
    store.sync();
}

}  // namespace zendari
