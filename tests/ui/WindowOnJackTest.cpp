// The whole program in this process on a JACK server of the test's own (the
// dummy back end under a private name): settings that name the JACK driver
// and a MIDI keyboard that is gone; the window takes the keyboard it finds
// (connected into its own client's MIDI port: one JACK client, named in the
// status bar), a note played on it sounds on Zendari's outputs, the voices
// figure shows,
// "-d" writes "Debug1.txt", the sample rate stays the server's (said once
// for the projects opened at another), the interface goes on while the audio
// thread is held, Preferences switch to the other keyboard and between output
// paths without a restart, a server that goes and comes back at another rate
// (88.2 kHz, which the engine plays at 44.1 kHz) is told and followed, and
// the settings at exit name the keyboard chosen.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "AppServices.h"
#include "ApplyOperations.h"
#include "CControlToolBar.h"
#include "CZendariApp.h"
#include "JackTestSupport.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

using namespace std::chrono_literals;

constexpr int rate = 48000;
constexpr double leadSeconds = 0.2;  // recorded before the note
constexpr double heldSeconds = 0.6;  // the note's length
constexpr double recordSeconds = 1.0;

// Middle C on channel 1, held for heldSeconds.
std::vector<ScheduledMessage> OneNote() {
    return {{0, {0x90, 60, 100}, 3}, {uint32_t(heldSeconds * rate), {0x80, 60, 0}, 3}};
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return QTest::qWaitFor(condition, int(limit.count()));
}

double PeakOf(const std::vector<float>& x, double fromSeconds, double toSeconds) {
    double peak = 0.0;
    const auto from = std::size_t(fromSeconds * rate), to = std::size_t(toSeconds * rate);
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, double(std::abs(x[i])));
    return peak;
}

// Plays `keyboard`'s note and returns what Zendari's outputs carried, from
// leadSeconds before the note on.
std::vector<float> PlayThrough(const JackServer& server, MidiPlayer& keyboard, const char* name) {
    AudioRecorder recorder(server, name, std::size_t(recordSeconds * rate));
    EXPECT_TRUE(recorder.Ok());
    jack_client_t* c = keyboard.Client();
    EXPECT_EQ(jack_connect(c, "zendari:out_1", recorder.PortName(0).c_str()), 0);
    EXPECT_EQ(jack_connect(c, "zendari:out_2", recorder.PortName(1).c_str()), 0);
    const uint32_t start = jack_frame_time(c) + uint32_t(0.3 * rate);
    recorder.Arm(start - uint32_t(leadSeconds * rate));
    keyboard.Arm(start);
    EXPECT_TRUE(PumpUntil([&] { return recorder.Full(); }, 20s)) << recorder.Recorded();
    return recorder.Left();
}

void ExpectSilenceThenTheNote(const std::vector<float>& played, const std::string& what) {
    EXPECT_LT(PeakOf(played, 0.0, leadSeconds - 0.01), 1e-4) << what << ": silence before";
    EXPECT_GT(PeakOf(played, leadSeconds + 0.05, leadSeconds + heldSeconds - 0.05), 0.05)
        << what << ": the note sounds";
}

// Chooses `name` in a drop-down list with the keyboard, as a user does.
void ChooseWithKeys(QComboBox& list, const QString& name) {
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Home);
    for (int i = 0; i < list.count() && list.currentText() != name; ++i)
        QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentText(), name);
}

// A radio button chosen from the keyboard.
void Press(QRadioButton& button) {
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
}

// Holds every real-time callback that enters while armed until released.
struct AudioStall {
    std::atomic<bool> armed{false};
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};

    static void Enter(void* context) {
        auto& s = *static_cast<AudioStall*>(context);
        if (!s.armed.load()) return;
        s.inside.store(true);
        while (!s.release.load()) std::this_thread::sleep_for(1ms);
        s.inside.store(false);
    }
};

QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                     SettingsApplication());
}

TEST(WindowOnJack, TakesTheKeyboardItFindsPlaysItAndPreferencesSwitchToAnother) {
    const std::string serverName = "zendari-ui-" + std::to_string(getpid());
    JackServer server(serverName);
    ASSERT_TRUE(server.Start(rate)) << "jackd did not start: " << server.Log();
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
    auto keys1 = std::make_unique<MidiPlayer>(server, "zkeys1", OneNote());
    auto keys2 = std::make_unique<MidiPlayer>(server, "zkeys2", OneNote());
    ASSERT_TRUE(keys1->Ok() && keys2->Ok());

    {
        QSettings store = UserSettings();
        store.clear();
        AppSettings stored;
        stored.asioDevice = "JACK: " + serverName;
        stored.midiDeviceIn = "JACK: gone:out";
        WriteSettings(store, stored);
    }
    QTemporaryDir folder;  // the current folder, where the trace files go
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    CommandLineOptions options;
    options.trace = true;
    CZendariApp app(options, QElapsedTimer{});
    std::vector<UserMessage> told;
    app.SetMessageObserver([&](const UserMessage& m) { told.push_back(m); });
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = app.MainFrame();
    AppServices& services = app.Services();
    const Engine& engine = app.Data().synth->engine;
    ASSERT_TRUE(services.audio->asioActive) << "the JACK driver plays";
    EXPECT_EQ(engine.sampleRate, rate) << "the engine runs at the server's rate";
    for (const UserMessage& m : told)
        ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    told.clear();

    const std::string first = SelectedMidiInputName(services.audio->midi);
    ASSERT_TRUE(first == "JACK: zkeys1:out" || first == "JACK: zkeys2:out") << first;
    MidiPlayer& firstKeys = first == "JACK: zkeys1:out" ? *keys1 : *keys2;
    MidiPlayer& otherKeys = &firstKeys == keys1.get() ? *keys2 : *keys1;
    const std::string other = "JACK: " + otherKeys.PortName();
    EXPECT_EQ(ClientsWithPorts(firstKeys.Client()),
              (std::set<std::string>{"system", "zkeys1", "zkeys2", "zendari"}))
        << "the keyboard is a connection of Zendari's one client";
    EXPECT_EQ(ConnectionsOf(firstKeys.Client(), "zendari:midi_in"),
              std::vector<std::string>{firstKeys.PortName()});
    auto* midiPane = frame.statusBar()->findChild<QLabel*>(QStringLiteral("midiInputPane"));
    ASSERT_NE(midiPane, nullptr);
    EXPECT_TRUE(PumpUntil(
        [&] {
            return midiPane->text() ==
                   QString::fromStdString("MIDI in: " + first + ", zendari:midi_in");
        },
        2s))
        << midiPane->text().toStdString();

    // Part 1's amplifier hears oscillator 1, applied through the sound data
    // as its page control applies it.
    app.Data().currentProgram[0][255] = 1;
    ApplyParam(app.Data(), 0, 0, 255, 1, false);
    ExpectSilenceThenTheNote(PlayThrough(server, firstKeys, "zrec1"), "the keyboard it found");

    const QRegularExpression figure(QStringLiteral("^([ \\d]\\d)v[ \\d]{2}\\d%$"));
    QLineEdit& voices = frame.ToolBar().VoicesLoadField();
    EXPECT_TRUE(PumpUntil(
        [&] {
            const QRegularExpressionMatch m = figure.match(voices.text());
            return m.hasMatch() && m.captured(1).trimmed().toInt() == engine.voiceLimit.load() &&
                   engine.voiceLimit.load() > 0;
        },
        5s))
        << voices.text().toStdString();

    // The monitor thread writes the trace file while the test reads it: wait
    // until the whole half of 1000 lines is there.
    QStringList lines;
    const auto readTrace = [&] {
        QFile trace(QStringLiteral("Debug1.txt"));
        if (!trace.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
        lines = QString::fromLatin1(trace.readAll()).split(QLatin1Char('\n'));
        return lines.size() >= 1000;
    };
    ASSERT_TRUE(PumpUntil(readTrace, 20s)) << lines.size() << " lines in Debug1.txt";
    EXPECT_EQ(lines.value(0), QStringLiteral("CZendariApp::InitInstance"));
    for (const char* step : {"ZD Main init", "Init MIDI", "CZendariApp::InitInstance()"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(step))) << step;

    frame.Action(command::rate44100)->trigger();
    EXPECT_EQ(engine.sampleRate, rate) << "a JACK server keeps its rate";
    EXPECT_TRUE(frame.Action(command::rate48000)->isChecked());
    EXPECT_FALSE(frame.Action(command::rate44100)->isChecked());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].detail.contains(QStringLiteral("48000 Hz")))
        << told[0].detail.toStdString();
    told.clear();

    // The audio thread held inside its callback: the interface's work goes on.
    AudioStall stall;
    StopDevices(services);
    services.audio->scope = RealtimeScope{AudioStall::Enter, nullptr, &stall};
    StartDevices(services);
    stall.armed.store(true);
    ASSERT_TRUE(WaitFor([&] { return stall.inside.load(); }, 5000ms));
    const uint32_t ticks = engine.tickCounter.load();
    QTest::keyClick(&frame, Qt::Key_F12, Qt::AltModifier);     // Panic
    QTest::keyClick(&frame, Qt::Key_F2, Qt::ControlModifier);  // select part 2
    frame.Action(command::externalSyncPattern)->trigger();
    frame.Action(command::internalSync)->trigger();
    std::thread([&] { frame.PostVoicesLoad(8, 50.0); }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(voices.text(), QStringLiteral(" 8v 50%"));
    EXPECT_EQ(app.Data().editedPart, 1);
    EXPECT_TRUE(stall.inside.load()) << "all of it done while the audio thread was held";
    EXPECT_EQ(engine.tickCounter.load(), ticks);
    stall.armed.store(false);
    stall.release.store(true);
    ASSERT_TRUE(WaitFor([&] { return engine.tickCounter.load() != ticks; }, 5000ms));
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ControlModifier);
    TakeDeviceMessages(services);

    bool opened = false;
    WhenModalOpens([&](QWidget& dialog) {
        opened = true;
        try {
            auto& input = ControlIn<QComboBox>(dialog, 1479);
            EXPECT_EQ(input.currentText().toStdString(), first);
            ChooseWithKeys(input, QString::fromStdString(other));
            EXPECT_EQ(SelectedMidiInputName(services.audio->midi), other) << "switched at once";

            auto& stream = ControlIn<QRadioButton>(dialog, 1803);
            auto& callback = ControlIn<QRadioButton>(dialog, 1804);
            EXPECT_TRUE(callback.isChecked());
            EXPECT_FALSE(ControlIn<QComboBox>(dialog, 1736).isEnabled());
            Press(stream);
            EXPECT_EQ(JackOutputRate(services.audio->jack), 0) << "the JACK client is closed";
            const bool streamPlays = StreamDeviceOpen(services.audio->stream);
            const bool toldOutport =
                std::any_of(told.begin(), told.end(), [](const UserMessage& m) {
                    return m.caption == QStringLiteral("Audio outport error");
                });
            EXPECT_NE(streamPlays, toldOutport) << "the stream path plays, or the user is told";
            told.clear();
            EXPECT_TRUE(stream.isChecked() && dialog.isVisible()) << "the choice stays";
            EXPECT_FALSE(ControlIn<QComboBox>(dialog, 1738).isEnabled());

            Press(callback);
            EXPECT_TRUE(services.audio->asioActive) << "back on JACK";
            bool panelOpened = false;
            WhenModalOpens([&](QWidget& panel) {
                panelOpened = true;
                auto* frames = panel.findChild<QComboBox*>(QStringLiteral("bufferFrames"));
                ASSERT_NE(frames, nullptr);
                EXPECT_FALSE(frames->isEnabled()) << "the server sets its own period";
                EXPECT_EQ(frames->currentData().toInt(), jackTestPeriod);
                panel.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            ControlIn<QPushButton>(dialog, 1805).click();
            EXPECT_TRUE(panelOpened);
            EXPECT_TRUE(services.audio->asioActive) << "started again after the panel";
            ControlIn<QPushButton>(dialog, 8).click();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            dialog.close();
        }
    });
    frame.Action(command::preferences)->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(SelectedMidiInputName(services.audio->midi), other);
    for (const UserMessage& m : told)
        ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    const char** stillConnected = jack_port_get_all_connections(
        firstKeys.Client(), jack_port_by_name(firstKeys.Client(), firstKeys.PortName().c_str()));
    EXPECT_EQ(stillConnected, nullptr) << "the first keyboard is let go";
    if (stillConnected) jack_free(stillConnected);
    ExpectSilenceThenTheNote(PlayThrough(server, otherKeys, "zrec2"), "the keyboard chosen");

    // Projects at 44100 Hz: the server keeps its rate, which is said once.
    told.clear();
    frame.Action(command::newProject)->trigger();
    frame.Action(command::newProject)->trigger();
    EXPECT_EQ(engine.sampleRate, rate);
    EXPECT_EQ(told.size(), 1u);

    // The server goes away and comes back at another rate: the window says
    // so each time and plays on at the new rate.
    keys1.reset();
    keys2.reset();
    told.clear();
    server.Stop();
    const auto toldText = [&](const char* part) {
        return std::any_of(told.begin(), told.end(), [part](const UserMessage& m) {
            return m.text.contains(QString::fromLatin1(part));
        });
    };
    EXPECT_TRUE(PumpUntil([&] { return toldText("has stopped"); }, 10s));
    // At 88.2 kHz the engine plays at 44.1 kHz, converted to the server's rate.
    JackServer again(serverName);
    ASSERT_TRUE(again.Start(88200)) << again.Log();
    EXPECT_TRUE(PumpUntil([&] { return toldText("is back"); }, 15s));
    EXPECT_TRUE(toldText("playing again at 44100 Hz, converted to the server's 88200 Hz"));
    EXPECT_EQ(engine.sampleRate, 44100);
    EXPECT_TRUE(frame.Action(command::rate44100)->isChecked());
    EXPECT_FALSE(frame.Action(command::rate48000)->isChecked());

    frame.close();
    app.ExitInstance();
    QSettings store = UserSettings();
    const AppSettings written = ReadSettings(store);
    EXPECT_EQ(written.midiDeviceIn, other);
    EXPECT_EQ(written.asioDevice, "JACK: " + serverName);
    store.clear();
    QDir::setCurrent(previousFolder);
    unsetenv("JACK_DEFAULT_SERVER");
}

}  // namespace
}  // namespace zendari::test
