// The application: settings on first run and across an exit, unreadable
// values and files (kept aside), numbers clamped into their ranges, the
// command line, and the program itself taking a screenshot.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "AppServices.h"
#include "AppSettings.h"
#include "CMainFrame.h"
#include "CZendariApp.h"
#include "CommandLine.h"
#include "SettingsFile.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace zendari::test {
namespace {

// Opens the program's own store by the same organisation and application names, so whatever a test
// puts here is what the next CZendariApp finds. A QSettings cannot be copied or moved: the object
// must be returned as built here, since a named local would not compile.
QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                     SettingsApplication());
}

// Run at the start of a test so that it begins as a first run, and at the end so that nothing is
// left for the next one. The sync() puts the emptied state on disk at once, before an application
// opens the same store.
void ClearUserSettings() {
    QSettings store = UserSettings();
    store.clear();
    store.sync();
}

// Without devices, so the names stay as stored: none is replaced by a fallback.
CommandLineOptions NoDevices() {
    CommandLineOptions options;
    options.noAudio = true;
    return options;
}

// Goes round twice: defaults to exit to disk, then changed values to disk, into a second
// application, and through its exit back to disk. Each step has its own block, because a store or
// an application must be gone before the next one opens the same file.
TEST(AppSettings, FirstRunTakesTheDefaultsAndWhatExitWritesReadsBackTheSame) {
    ClearUserSettings();
    {
        CZendariApp app(NoDevices(), QElapsedTimer{});
        ASSERT_TRUE(app.InitInstance());
        const AppSettings& s = app.Settings();
        EXPECT_EQ(s, AppSettings{});
        EXPECT_EQ(s.midiControllers, (std::array<int32_t, 4>{10, 11, 12, 13}));
        EXPECT_EQ(s.pitchbendRange, 12);
        EXPECT_EQ(s.directXDelay, 8);
        EXPECT_FALSE(s.midiOutputEnable);
        EXPECT_TRUE(s.midiDeviceIn.empty() && s.midiDeviceOut.empty() &&
                    s.dsoundDeviceOut.empty() && s.asioDevice.empty());
        // The delay setting has to arrive in the audio system too, even without devices: the
        // default of 8 gives 8 frames here, and the 12 set further down gives 12.
        EXPECT_EQ(WriteAheadFrames(*app.Services().audio), 8);
        EXPECT_EQ(app.MainFrame().windowTitle(), QStringLiteral("New project - Zendari"));
        app.ExitInstance();
    }
    {
        QSettings store = UserSettings();
        EXPECT_EQ(ReadSettings(store), AppSettings{}) << "defaults written at exit read back";
    }
    // Each field differs from its default, so one that is not written or not read falls back and
    // breaks the comparison. The comma and the accented letter in the MIDI names must also survive
    // the file: an unquoted comma would turn a name into a list.
    AppSettings changed;
    changed.midiDeviceIn = "ALSA: Keystation 49, MIDI 1";
    changed.midiDeviceOut = "JACK: système";
    changed.midiOutputEnable = true;
    changed.midiControllers = {1, 7, 74, 91};
    changed.pitchbendRange = 2;
    changed.dsoundDeviceOut = "Built-in Audio Analog Stereo";
    changed.directXDelay = 12;
    changed.asioDevice = "JACK: system";
    {
        QSettings store = UserSettings();
        WriteSettings(store, changed);
    }
    {
        CZendariApp app(NoDevices(), QElapsedTimer{});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.Settings(), changed);
        const Engine& engine = app.Data().synth->engine;
        // Offset 2 from the first controller is the third of {1, 7, 74, 91}, hence 74.
        EXPECT_EQ(engine.globals.I(globalControllerA + 2), 74) << "controllers reach the engine";
        // The engine holds the range divided by 192, so a setting of 2 is about 0.0104 in the
        // part's slot.
        EXPECT_FLOAT_EQ(engine.partSlots[5].F(slotPitchBendRange), 2.0f / 192.0f);
        const AudioSystem& audio = *app.Services().audio;
        // These names match no device, yet the modules must go on holding them: the exit takes the
        // names from there, and the last block expects them unchanged on disk.
        EXPECT_EQ(SelectedMidiInputName(audio.midi), changed.midiDeviceIn);
        EXPECT_EQ(SelectedMidiOutputName(audio.midi), changed.midiDeviceOut);
        EXPECT_EQ(SelectedSoundDeviceName(audio), changed.dsoundDeviceOut);
        EXPECT_EQ(audio.asioDriverName, changed.asioDevice);
        EXPECT_EQ(WriteAheadFrames(audio), 12);
        app.ExitInstance();
    }
    {
        QSettings store = UserSettings();
        EXPECT_EQ(ReadSettings(store), changed) << "the names the modules hold at exit";
    }
    ClearUserSettings();
}

TEST(AppSettings, UnreadableValuesTakeTheirDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written as raw text because WriteSettings could not produce such values. %20 is how the INI
    // format spells a blank in a key. Controller C holds a good 21 among the bad ones and
    // controller D has no line at all, which gives {10, 11, 21, 13}. The quotes keep "Port, 1" one
    // string, while the bare comma in "one, two" makes a list.
    file.write(
        "[Settings]\n"
        "MIDI%20Output%20enable=2\n"
        "MIDI%20Controller%20A=abc\n"
        "MIDI%20Controller%20B=\n"
        "MIDI%20Controller%20C=21\n"
        "Pitchbend%20range=12.5\n"
        "DirectXDelay=a, b\n"
        "MIDIDeviceIn=one, two\n"
        "MIDIDeviceOut=\"Port, 1\"\n");
    // Closing flushes the buffered text; the store opened next would otherwise find a file that
    // may still be empty.
    file.close();
    QSettings store(path, QSettings::IniFormat);
    const AppSettings s = ReadSettings(store);
    EXPECT_FALSE(s.midiOutputEnable) << "enabled only by the value 1";
    EXPECT_EQ(s.midiControllers, (std::array<int32_t, 4>{10, 11, 21, 13}));
    EXPECT_EQ(s.pitchbendRange, 12);
    EXPECT_EQ(s.directXDelay, 8) << "a list is no number";
    EXPECT_EQ(s.midiDeviceIn, "") << "a list is no name";
    EXPECT_EQ(s.midiDeviceOut, "Port, 1");
}

TEST(AppSettings, AnUnparsableFileIsKeptAsideBeforeTheExitWritesOverIt) {
    ClearUserSettings();
    const QString path = UserSettings().fileName();
    // Opening a file for writing does not create its folder, and on a fresh account the folder may
    // not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The section header lacks its closing bracket, which QSettings reports as a format error.
    const QByteArray broken = "[Settings\nDirectXDelay=9\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    AppSettings atExit;
    {
        CZendariApp app(NoDevices(), QElapsedTimer{});
        ASSERT_TRUE(app.InitInstance());
        // Taken before the exit, so the file read back below is compared with what this run really
        // held.
        atExit = app.Settings();
        app.ExitInstance();
    }
    QFile kept(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    QSettings store = UserSettings();
    // The file at the usual path must be a new, well-formed one; the broken header would show up
    // here as a format error.
    EXPECT_EQ(store.status(), QSettings::NoError);
    EXPECT_EQ(ReadSettings(store), atExit);
    // The copy lies beside the settings file, where clearing the store does not reach it, so it
    // has to be removed by itself.
    kept.remove();
    ClearUserSettings();
}

// What QSettings would read, found without reading it.
TEST(AppSettings, TheSettingsFileIsWhereQSettingsKeepsIt) {
    ClearUserSettings();
    EXPECT_EQ(SettingsFilePath(), UserSettings().fileName());
}

// Binary garbage, text that is no UTF-8, and a broken link are no settings:
// each is kept aside as it was before the exit writes the defaults.
TEST(AppSettings, AFileThatHoldsNoSettingsIsKeptAsideBeforeTheDefaultsAreWritten) {
    const QString path = SettingsFilePath();
    const QString kept = path + QStringLiteral(".unreadable");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray garbage;
    // 7919 is odd, so 256 steps in a row give every byte value once, zero and line ends included:
    // the bytes begin 13, 252, 235. The result is the same on every run, so a failure can be
    // repeated.
    for (int i = 0; i < 3000; ++i) garbage.append(char((i * 7919 + 13) % 256));
    const struct {
        const char* what;
        QByteArray bytes;  // empty: a broken link instead
    } cases[] = {
        {"binary garbage", garbage},
        {"no UTF-8", QByteArray("[Settings]\nMIDIDeviceIn=caf\xe9\n")},
        {"a broken link", {}},
    };
    // The folder "gone" is never made, so the link leads nowhere. The path is absolute because
    // symLinkTarget() returns an absolute path to compare with.
    const QString nowhere = QFileInfo(path).absolutePath() + QStringLiteral("/gone/Zendari.conf");
    for (const auto& c : cases) {
        // The case before leaves a settings file and a kept copy behind. Both must go first:
        // QFile::link() fails when the name is taken, and an old copy could pass for this case's.
        QFile::remove(path);
        QFile::remove(kept);
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(QFile::link(nowhere, path)) << c.what;
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        {
            CZendariApp app(NoDevices(), QElapsedTimer{});
            ASSERT_TRUE(app.InitInstance());
            EXPECT_EQ(app.Settings(), AppSettings{}) << c.what;
            app.ExitInstance();
        }
        if (c.bytes.isEmpty()) {
            // The link itself must have been moved, still pointing to the same place, as there are
            // no bytes to compare.
            EXPECT_EQ(QFileInfo(kept).symLinkTarget(), nowhere) << c.what;
        } else {
            QFile aside(kept);
            ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(aside.readAll(), c.bytes) << c.what;
        }
        // Had the exit written through the link, the path would still be a link.
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << c.what;
        QSettings store(path, QSettings::IniFormat);
        EXPECT_EQ(store.status(), QSettings::NoError) << c.what;
        EXPECT_EQ(ReadSettings(store), AppSettings{}) << c.what << ": the defaults written";
        // Equal settings alone would not show stray entries, so each key must belong to one of the
        // two groups named here.
        for (const QString& key : store.allKeys())
            EXPECT_TRUE(key.startsWith(QStringLiteral("Settings/")) ||
                        key.startsWith(QStringLiteral("Recent File List/")))
                << c.what << ": " << key.toStdString() << " is left of it";
    }
    QFile::remove(kept);
    ClearUserSettings();
}

// Numbers outside their ranges are clamped as they are read, and the clamped
// values are what the exit writes back.
TEST(AppSettings, NumbersOutOfRangeAreClampedWhenReadAndWrittenBackClamped) {
    ClearUserSettings();
    {
        QSettings store = UserSettings();
        store.beginGroup(QStringLiteral("Settings"));
        store.setValue(QStringLiteral("MIDI Controller A"), -7);
        store.setValue(QStringLiteral("MIDI Controller B"), 128);
        store.setValue(QStringLiteral("MIDI Controller C"), 127);
        store.setValue(QStringLiteral("Pitchbend range"), 99999);
        store.setValue(QStringLiteral("DirectXDelay"), 100000);
        store.endGroup();
    }
    // -7 rises to 0, 128 drops to 127, and 127 stays as the highest value allowed; the fourth
    // controller was not stored and takes its default, 13. The two large numbers end at 99 and
    // 4096.
    AppSettings expected;
    expected.midiControllers = {0, 127, 127, 13};
    expected.pitchbendRange = 99;
    expected.directXDelay = 4096;
    {
        CZendariApp app(NoDevices(), QElapsedTimer{});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.Settings(), expected);
        EXPECT_EQ(app.Data().synth->engine.globals.I(globalControllerA), 0);
        app.ExitInstance();
    }
    QSettings store = UserSettings();
    EXPECT_EQ(ReadSettings(store), expected);
    // Read straight from the store, because ReadSettings clamps by itself and would give 99 even
    // if 99999 were still on disk.
    EXPECT_EQ(store.value(QStringLiteral("Settings/Pitchbend range")).toInt(), 99);
    store.setValue(QStringLiteral("Settings/DirectXDelay"), -5);
    store.sync();
    EXPECT_EQ(ReadSettings(store).directXDelay, 0);
    ClearUserSettings();
}

TEST(CommandLine, OptionsAndErrors) {
    // The list begins with the first argument; the program's name is not part of it.
    const auto parse = [](std::initializer_list<const char*> args) {
        QStringList list;
        for (const char* a : args) list << QString::fromLatin1(a);
        return ParseCommandLine(list);
    };
    const CommandLineOutcome good =
        parse({"--screenshot", "out.png", "--tab", "9", "--no-audio", "--size", "1600x1200"});
    EXPECT_TRUE(good.error.isEmpty()) << good.error.toStdString();
    EXPECT_EQ(good.options.screenshotPath, QStringLiteral("out.png"));
    EXPECT_EQ(good.options.tab, 9);
    EXPECT_TRUE(good.options.noAudio);
    EXPECT_EQ(good.options.windowSize, QSize(1600, 1200));
    EXPECT_FALSE(good.options.trace);
    EXPECT_EQ(good.options.dialog, ScreenshotDialog::none);
    const CommandLineOutcome traced = parse({"-d", "--screenshot", "p.png", "--dialog", "about"});
    EXPECT_TRUE(traced.error.isEmpty()) << traced.error.toStdString();
    EXPECT_TRUE(traced.options.trace);
    EXPECT_EQ(traced.options.dialog, ScreenshotDialog::about);
    EXPECT_EQ(parse({"--screenshot", "p.png", "--dialog", "preferences"}).options.dialog,
              ScreenshotDialog::preferences);
    const CommandLineOutcome project = parse({"--data", "/tmp/zd", "song.zdp", "--no-audio"});
    EXPECT_TRUE(project.error.isEmpty()) << project.error.toStdString();
    EXPECT_EQ(project.options.dataFolder, QStringLiteral("/tmp/zd"));
    EXPECT_EQ(project.options.projectPath, QStringLiteral("song.zdp"));

    // Only the first list spells out its type, and the bare ones after it take theirs from that.
    // Several cases sit just beyond what is accepted above: tab 10 after 9, and "--dialog about"
    // without a screenshot to go with it.
    for (auto args : {std::initializer_list<const char*>{"--tab", "10"},
                      {"--tab", "x"},
                      {"--tab"},
                      {"--screenshot", "out.jpg"},
                      {"--size", "80x60"},
                      {"--size", "big"},
                      {"--bogus"},
                      {"--dialog", "about"},
                      {"--screenshot", "p.png", "--dialog", "mixer"},
                      {"--data"},
                      {"one.zdp", "two.zdp"}})
        EXPECT_FALSE(parse(args).error.isEmpty()) << *args.begin();
}

// The real program: a screenshot of each size, then the normal exit writes
// the settings into the private configuration folder. At scale 2 on a
// 1920 x 1080 screen the window keeps within the screen's 540 logical
// pixels (less room for a title bar).
TEST(Program, ScreenshotOfATabThenTheNormalExit) {
    QTemporaryDir dir;
    const QString screen1080 = dir.filePath(QStringLiteral("screen1080.json"));
    {
        QFile config(screen1080);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920,
                         "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process gets its own configuration folder, so its exit cannot touch the store the
    // other tests use.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // At scale 2 the width is 800 x 2 = 1600 pixels. A height of 600 x 2 = 1200 would not fit into
    // 1080, so it becomes 540 - 36 = 504 logical pixels, or 1008 in the picture. An explicit
    // --size is met exactly.
    const struct {
        const char* scale;
        bool fullHdScreen;
        QStringList extra;
        QSize pixels;
    } runs[] = {
        {"1", false, {}, {800, 600}},
        {"2", true, {}, {1600, 2 * (540 - 36)}},
        {"1", false, {QStringLiteral("--size"), QStringLiteral("1600x1200")}, {1600, 1200}}};
    int n = 0;
    for (const auto& run : runs) {
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(run.scale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   run.fullHdScreen ? QStringLiteral("offscreen:configfile=") + screen1080
                                    : QStringLiteral("offscreen"));
        // A new name for each run, so a picture from an earlier run cannot stand in for one that
        // was not written.
        const QString picture = dir.filePath(QStringLiteral("shot%1.png").arg(n++));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZENDARI_PROGRAM),
                      QStringList{QStringLiteral("--screenshot"), picture, QStringLiteral("--tab"),
                                  QStringLiteral("1"), QStringLiteral("--no-audio")} +
                          run.extra);
        ASSERT_TRUE(program.waitForFinished(30000));
        // The exit code means something only after a normal exit, so a crash is reported here
        // first.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        // A missing or unreadable picture loads as a null image of size 0 x 0, so this also checks
        // that the file was written.
        EXPECT_EQ(QImage(picture).size(), run.pixels) << run.scale;
    }
    const QString settings = dir.filePath(QStringLiteral("config/Zendari/Zendari.conf"));
    QSettings written(settings, QSettings::IniFormat);
    // An absent key would read as 0, so 10 and 8 show that the defaults really were written.
    EXPECT_EQ(written.value(QStringLiteral("Settings/MIDI Controller A")).toInt(), 10);
    EXPECT_EQ(written.value(QStringLiteral("Settings/DirectXDelay")).toInt(), 8);

    QProcess bad;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    bad.setProcessEnvironment(env);
    bad.start(QStringLiteral(ZENDARI_PROGRAM), {QStringLiteral("--tab"), QStringLiteral("12")});
    ASSERT_TRUE(bad.waitForFinished(30000));
    // A usage error ends with status 2 and names the option at fault on standard error; tab 12
    // lies above the highest accepted one, 9.
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("--tab"));
}

}  // namespace
}  // namespace zendari::test
