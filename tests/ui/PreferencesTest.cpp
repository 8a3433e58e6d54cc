// The "Preferences" dialog of the running program (devices not opened): the
// controllers, the pitch-bend range, the latency, "Enable MIDI output" and
// "Bank 0 selects General MIDI" act while the dialog is open, a stored stream device that is not listed
// leaves both output choices open, and the exit keeps what was changed.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include "AppServices.h"
#include "CZendariApp.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

// Opens the store under the program's own names, so the test can prepare and read back what the
// program uses. QSettings cannot be copied; returning it like this builds it directly in the
// caller.
QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                     SettingsApplication());
}

// Selects the field's number and types `text` over it.
void TypeInto(QSpinBox& field, const char* text) {
    // The keys go in one at a time, so typing 74 over a selected number passes through 7.
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, QString::fromLatin1(text));
}

QString LatencyText(const CZendariApp& app) {
    // The expected text is built from the audio object's current state, so it has to be asked for
    // again after each move.
    return QString::asprintf("%4.1f ms", MeasuredLatencyMs(*app.Services().audio));
}

TEST(Preferences, EveryChangeActsWhileTheDialogIsOpenAndTheExitKeepsIt) {
    {
        // The inner scope destroys this store, which writes it out, before the program starts and
        // reads the settings.
        QSettings store = UserSettings();
        store.clear();
        AppSettings stored;
        stored.dsoundDeviceOut = "A card that is not there";
        stored.directXDelay = 40;
        WriteSettings(store, stored);
    }
    CommandLineOptions options;
    options.noAudio = true;
    CZendariApp app(options, QElapsedTimer{});
    std::vector<UserMessage> told;
    // Set before the start so that messages from InitInstance are caught too.
    app.SetMessageObserver([&](const UserMessage& m) { told.push_back(m); });
    ASSERT_TRUE(app.InitInstance());
    const Engine& engine = app.Data().synth->engine;

    bool opened = false;
    // Arranged before the action is triggered, because the trigger returns only when the dialog
    // has closed.
    WhenModalOpens([&](QWidget& dialog) {
        opened = true;
        // A control that is not found throws, and an exception must not travel through Qt's event
        // handling. Closing the dialog in the handler lets the trigger return.
        try {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
            EXPECT_FALSE(ControlIn<QRadioButton>(dialog, 1803).isChecked());
            EXPECT_FALSE(ControlIn<QRadioButton>(dialog, 1804).isChecked());

            auto& latency = ControlIn<QSlider>(dialog, 1806);
            // The slider moves in steps of 16 frames, and the stored 40 is rounded down to
            // position 2.
            EXPECT_EQ(latency.value(), 40 / 16);
            EXPECT_EQ(ControlIn<QLineEdit>(dialog, 1807).text(), LatencyText(app));
            const struct {
                Qt::Key key;
                int position;
            } moves[] = {{Qt::Key_Home, 0}, {Qt::Key_End, 100}, {Qt::Key_Home, 0}};
            // End gives 100 * 16 = 1600 frames. The last Home leaves the slider at 0, so the five
            // steps that follow make 80.
            for (const auto& m : moves) {
                QTest::keyClick(&latency, m.key);
                EXPECT_EQ(WriteAheadFrames(*app.Services().audio), m.position * 16);
                EXPECT_EQ(ControlIn<QLineEdit>(dialog, 1807).text(), LatencyText(app));
            }
            for (int i = 0; i < 5; ++i) QTest::keyClick(&latency, Qt::Key_Right);
            EXPECT_EQ(WriteAheadFrames(*app.Services().audio), 80);

            auto& controllerA = ControlIn<QSpinBox>(dialog, 1741);
            EXPECT_EQ(controllerA.value(), 10);
            TypeInto(controllerA, "74");
            EXPECT_EQ(engine.globals.I(globalControllerA), 74) << "before the dialog closes";
            TypeInto(ControlIn<QSpinBox>(dialog, 1749), "1");
            // The four controllers lie side by side. Only the first and the fourth are changed;
            // the middle two must come out as 11 and 12 after the exit.
            EXPECT_EQ(engine.globals.I(globalControllerA + 3), 1);
            TypeInto(ControlIn<QSpinBox>(dialog, 1752), "2");
            // The range is one setting for the whole program, so every part must receive it: 2
            // becomes 2/192.
            for (int part = 0; part < numParts; ++part)
                EXPECT_FLOAT_EQ(engine.partSlots[part].F(slotPitchBendRange), 2.0f / 192.0f);

            auto& enable = ControlIn<QCheckBox>(dialog, 1739);
            EXPECT_FALSE(enable.isChecked());
            enable.setFocus();
            QTest::keyClick(&enable, Qt::Key_Space);
            EXPECT_TRUE(app.Settings().midiOutputEnable);

            auto& bankZeroGm = ControlIn<QCheckBox>(dialog, 1753);
            EXPECT_EQ(bankZeroGm.text(), QStringLiteral("Bank 0 selects General MIDI"));
            EXPECT_TRUE(bankZeroGm.isChecked()) << "on by default";
            EXPECT_TRUE(app.Services().programs->bankZeroSelectsGm);
            bankZeroGm.setFocus();
            QTest::keyClick(&bankZeroGm, Qt::Key_Space);
            EXPECT_FALSE(app.Services().programs->bankZeroSelectsGm) << "the project bank rule";
            ControlIn<QPushButton>(dialog, 8).click();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            dialog.close();
        }
    });
    app.MainFrame().Action(command::preferences)->trigger();
    // Without this, a dialog that did not open would skip all the checks above and still pass.
    ASSERT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "\"Close\" ends the dialog";
    EXPECT_TRUE(told.empty());
    // The settings are read back only after the exit.
    app.ExitInstance();

    QSettings store = UserSettings();
    const AppSettings written = ReadSettings(store);
    EXPECT_EQ(written.midiControllers, (std::array<int32_t, 4>{74, 11, 12, 1}));
    EXPECT_EQ(written.pitchbendRange, 2);
    EXPECT_EQ(written.directXDelay, 80);
    EXPECT_TRUE(written.midiOutputEnable);
    EXPECT_FALSE(written.bankZeroSelectsGm);
    EXPECT_EQ(written.dsoundDeviceOut, "A card that is not there") << "nothing chosen, kept";
    // Leaves nothing behind for the next test or run that uses the same store.
    store.clear();
}

}  // namespace
}  // namespace zendari::test
