// The window's first start in a fresh home (no settings file, an empty
// per-user data folder: HOME and the XDG folders in a temporary folder).
// While a JACK server of the test's own runs on the dummy back end, at 48 kHz
// and at 96 kHz (where the engine plays at 48 kHz, converted), it plays on
// that server without a look at Preferences and keeps it as the choice, it
// is one JACK client that also carries the MIDI ports, its MIDI output goes
// to another program's input and never to its own, the status bar names the
// MIDI input that is open, and a note sent to zendari:midi_in sounds in tune.
// With no JACK server, no PulseAudio and no ALSA device it says what it tried
// and what to do, and chooses nothing.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include "AppServices.h"
#include "CZendariApp.h"
#include "JackTestSupport.h"
#include "TestSupport.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

using namespace std::chrono_literals;

constexpr int fluteChannel = 7;  // the template's flute, nearly a sine
constexpr int key = 69;          // 440 Hz
constexpr double leadSeconds = 0.2, heldSeconds = 0.6, recordSeconds = 1.0;

// The frequency near `hz` (within a semitone) where a Hann window over the
// held note peaks, to a cent.
double PeakHzNear(const std::vector<float>& x, std::size_t from, std::size_t length, double hz,
                  int rate) {
    double best = hz, bestMagnitude = 0.0;
    for (int cents = -100; cents <= 100; ++cents) {
        const double f = hz * std::pow(2.0, cents / 1200.0);
        const double m = HannMagnitude(x, from, length, f, rate);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = f;
        }
    }
    return best;
}

// A fresh home for the program: settings, data folder and current folder
// in a temporary folder, put back afterwards.
class FreshHome {
public:
    FreshHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved_.emplace_back(name, qgetenv(name));
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", Path("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", Path("data").toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path("config"));
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(home_.path());
    }
    ~FreshHome() {
        QDir::setCurrent(previousFolder_);
        for (const auto& [name, value] : saved_) qputenv(name, value);
    }
    QString Path(const char* below) const { return home_.filePath(QString::fromLatin1(below)); }

private:
    QTemporaryDir home_;
    QString previousFolder_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

class FirstStartOnJack : public ::testing::TestWithParam<int> {};

TEST_P(FirstStartOnJack, PlaysOnTheRunningServerAsOneClientAndInTune) {
    const int rate = GetParam();
    const std::string serverName = "zendari-first-" + std::to_string(getpid());
    JackServer server(serverName);
    ASSERT_TRUE(server.Start(rate)) << "jackd did not start: " << server.Log();
    setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
    const FreshHome home;
    // Another program's synthesizer: a MIDI input, the only one besides Zendari's.
    jack_client_t* other = server.OpenClient("zsynth");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(jack_port_register(other, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
    ASSERT_EQ(jack_activate(other), 0);

    CZendariApp app(CommandLineOptions{}, QElapsedTimer{});
    std::vector<UserMessage> told;
    app.SetMessageObserver([&](const UserMessage& m) { told.push_back(m); });
    ASSERT_TRUE(app.InitInstance());
    AudioSystem& audio = *app.Services().audio;
    for (const UserMessage& m : told)
        ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_TRUE(audio.asioActive) << "the JACK server plays";
    EXPECT_EQ(audio.asioDriverName, "JACK: " + serverName);
    EXPECT_EQ(app.Data().synth->engine.sampleRate, 48000);
    EXPECT_TRUE(QFile::exists(home.Path("data/zendari/Project/new.zdp")))
        << "the per-user data folder is seeded";

    EXPECT_EQ(ClientsWithPorts(other), (std::set<std::string>{"system", "zsynth", "zendari"}))
        << "one Zendari client";
    EXPECT_EQ(SelectedMidiOutputName(audio.midi), "JACK: zsynth:in");
    EXPECT_EQ(ConnectionsOf(other, "zendari:midi_out"), std::vector<std::string>{"zsynth:in"});
    EXPECT_TRUE(ConnectionsOf(other, "zendari:midi_in").empty()) << "no loop into Zendari";

    // No MIDI device at all, but Zendari's own port is open.
    QStatusBar& bar = *app.MainFrame().statusBar();
    auto* midiPane = bar.findChild<QLabel*>(QStringLiteral("midiInputPane"));
    ASSERT_NE(midiPane, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return midiPane->text() == QStringLiteral("MIDI in: zendari:midi_in");
    })) << midiPane->text().toStdString();
    EXPECT_FALSE(bar.currentMessage().contains(QStringLiteral("no MIDI input")))
        << bar.currentMessage().toStdString();

    const auto frames = [&](double seconds) { return uint32_t(seconds * rate); };
    const auto on = uint8_t(0x90 | (fluteChannel - 1)), off = uint8_t(0x80 | (fluteChannel - 1));
    MidiPlayer keys(server, "zkeys",
                    {{0, {on, key, 100}, 3}, {frames(heldSeconds), {off, key, 0}, 3}});
    AudioRecorder recorder(server, "zrec", frames(recordSeconds));
    ASSERT_TRUE(keys.Ok() && recorder.Ok());
    jack_client_t* c = keys.Client();
    ASSERT_EQ(jack_connect(c, keys.PortName().c_str(), "zendari:midi_in"), 0);
    ASSERT_EQ(jack_connect(c, "zendari:out_1", recorder.PortName(0).c_str()), 0);
    const uint32_t start = jack_frame_time(c) + frames(0.3);
    recorder.Arm(start - frames(leadSeconds));
    keys.Arm(start);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Full(); }, 20000)) << recorder.Recorded();
    const std::vector<float> played = recorder.Left();
    // The held note, after its attack; the conversion's latency is a few ms.
    const std::size_t from = frames(leadSeconds + 0.15), length = frames(0.4);
    const double semitone = std::pow(2.0, 1.0 / 12);
    const double at = HannMagnitude(played, from, length, KeyHz(key), rate);
    const double below = HannMagnitude(played, from, length, KeyHz(key) / semitone, rate);
    const double above = HannMagnitude(played, from, length, KeyHz(key) * semitone, rate);
    EXPECT_GT(at, 3.0 * std::max(below, above)) << "the note sounds, at its key";
    const double measured = PeakHzNear(played, from, length, KeyHz(key), rate);
    EXPECT_NEAR(1200.0 * std::log2(measured / KeyHz(key)), 0.0, 5.0)
        << "in tune, in cents; measured " << measured << " Hz";

    app.MainFrame().close();
    app.ExitInstance();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                    SettingsApplication());
    EXPECT_EQ(ReadSettings(store).asioDevice, "JACK: " + serverName) << "kept as the choice";
    jack_client_close(other);
    unsetenv("JACK_DEFAULT_SERVER");
}

INSTANTIATE_TEST_SUITE_P(Rates, FirstStartOnJack, ::testing::Values(48000, 96000));

TEST(FirstStart, WithoutAnyOutputSaysWhatWasTriedAndWhatToDoAndChoosesNothing) {
    const FreshHome home;
    // No JACK server of that name, no PulseAudio at that address, an ALSA
    // configuration without a device.
    QFile emptyAlsa(home.Path("alsa.conf"));
    ASSERT_TRUE(emptyAlsa.open(QIODevice::WriteOnly));
    emptyAlsa.close();
    qputenv("ALSA_CONFIG_PATH", emptyAlsa.fileName().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + home.Path("no-pulse")).toLocal8Bit());
    setenv("JACK_DEFAULT_SERVER", ("zendari-none-" + std::to_string(getpid())).c_str(), 1);

    CZendariApp app(CommandLineOptions{}, QElapsedTimer{});
    std::vector<UserMessage> told;
    app.SetMessageObserver([&](const UserMessage& m) { told.push_back(m); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, QStringLiteral("Audio outport error"));
    EXPECT_EQ(told[0].text,
              QStringLiteral("Audio outport is probably in use by another application"));
    EXPECT_EQ(told[0].detail,
              QStringLiteral("no JACK server, no PulseAudio, no ALSA device: choose "
                             "an output in System > Preferences"));
    EXPECT_FALSE(app.Services().audio->asioActive);
    app.MainFrame().close();
    app.ExitInstance();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                    SettingsApplication());
    EXPECT_EQ(ReadSettings(store).asioDevice, "") << "the next start looks for a server again";
    for (const char* name : {"ALSA_CONFIG_PATH", "PULSE_SERVER", "JACK_DEFAULT_SERVER"})
        unsetenv(name);
}

}  // namespace
}  // namespace zendari::test
