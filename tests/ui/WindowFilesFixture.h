// The whole program in this process on a data folder of the test's own: the
// application started as `zendari --no-audio --data DIR` starts it, the
// factory data seeded into DIR first, the messages for the user collected,
// the settings cleared before and after. Helpers play MIDI messages through
// the event queue and a rendering thread, as the MIDI input and the audio
// thread would, and run a monitor pass on a thread of its own.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "AppServices.h"
#include "AppSettings.h"
#include "CZendariApp.h"
#include "DataFolder.h"
#include "FileCommands.h"
#include "FileSupport.h"
#include "InstrumentFiles.h"
#include "RenderCycle.h"
#include "UiFixture.h"

namespace zendari::test {

inline void ClearUserSettings() {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, SettingsOrganisation(),
                    SettingsApplication());
    store.clear();
    store.sync();
}

// When the next modal dialog is a question box, presses `answer`; `asked`
// tells whether one opened.
inline void AnswerNextQuestion(QMessageBox::StandardButton answer, bool* asked = nullptr) {
    if (asked) *asked = false;
    WhenModalOpens([answer, asked](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box) {
            modal.close();
            return;
        }
        if (asked) *asked = true;
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
}

class WindowFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUserSettings();
        ASSERT_TRUE(folderDir.isValid());
        folder = std::filesystem::path(folderDir.path().toStdString());
        ASSERT_TRUE(
            SeedDataFolder(FactoryDataFolder(QCoreApplication::applicationDirPath().toStdString()),
                           folder)
                .empty());
        PrepareDataFolder();
        Start();
    }
    void TearDown() override {
        Quit();
        ClearUserSettings();
    }

    // Files a test puts into the data folder before the program starts.
    virtual void PrepareDataFolder() {}

    void Start(const QString& project = {}) {
        CommandLineOptions options;
        options.noAudio = true;
        options.dataFolder = folderDir.path();
        options.projectPath = project;
        app = std::make_unique<CZendariApp>(options, QElapsedTimer{});
        app->SetMessageObserver([this](const UserMessage& m) { told.push_back(m); });
        ASSERT_TRUE(app->InitInstance());
        app->MainFrame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->MainFrame()));
        QCoreApplication::sendPostedEvents();
    }
    // Closes the window and exits as the program does; unsaved changes a
    // test made are let go.
    void Quit() {
        if (!app) return;
        if (app->MainFrame().isVisible() && app->FileCommands().Projects().HasUnsavedChanges())
            AnswerNextQuestion(QMessageBox::Discard);
        app->MainFrame().close();
        app->ExitInstance();
        app.reset();
        QCoreApplication::sendPostedEvents();
    }

    CMainFrame& Frame() const { return app->MainFrame(); }
    // A key of the main window, as the user presses it there (a dialog that
    // was open may have taken the activation).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        QTest::keyClick(&Frame(), key, modifiers);
    }
    SoundData& Data() const { return app->Data(); }
    ProgramStore& Store() const { return app->Programs(); }
    Engine& E() const { return app->Data().synth->engine; }
    std::string Path(const std::string& relative) const { return (folder / relative).string(); }
    ParameterControl* ControlAt(int space, int index) const {
        return ControlFor(Data(), space, index);
    }
    QWidget* WidgetAt(int space, int index) const {
        auto* control = dynamic_cast<CParameterControl*>(ControlAt(space, index));
        return control ? &control->Widget() : nullptr;
    }
    int MidiChannelOf(int part) const { return E().partMix[part].I(mixChannel) & 15; }

    // Short messages (status | d1 << 8 | d2 << 16) into the event queue as
    // the MIDI input pushes them, then rendered on an audio thread until due.
    void PlayMidi(std::initializer_list<uint32_t> messages) {
        Synth& synth = *Data().synth;
        for (uint32_t m : messages) PushEvent(synth.control.queue, E().tickCounter.load(), m, 0);
        std::thread([&synth] {
            std::vector<float> left(256), right(256);
            for (int segment = 0; segment < 8; ++segment)
                RenderFloat(synth, left.data(), right.data(), 256);
        }).join();
    }
    static uint32_t Message(int status, int d1, int d2 = 0) {
        return uint32_t(status) | uint32_t(d1) << 8 | uint32_t(d2) << 16;
    }
    // One monitor pass on a thread of its own (with the engine counted as
    // running), then the events it posted are handled.
    void MonitorPass() {
        E().running.store(1);
        Monitor& monitor = app->Services().monitor;
        std::thread([&monitor] { RunMonitorPass(monitor); }).join();
        E().running.store(0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    bool Told(const QString& piece) const {
        for (const UserMessage& m : told)
            if (m.text.contains(piece) || m.detail.contains(piece)) return true;
        return false;
    }

    QTemporaryDir folderDir;
    std::filesystem::path folder;
    std::unique_ptr<CZendariApp> app;
    std::vector<UserMessage> told;
};

// When the next modal dialog is a file dialog, types `path` into its name
// field and accepts, as the user does. The dialog fills its list after it
// opens and may change the field meanwhile, so this goes on until the
// dialog has taken the name.
inline void ChooseFileInNextDialog(const QString& path, QString* directoryShown = nullptr,
                                   QStringList* filters = nullptr) {
    WhenModalOpens([=](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        auto* name = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!dialog || !name) {
            ADD_FAILURE() << "no file dialog with a name field";
            modal.close();
            return;
        }
        if (directoryShown) *directoryShown = dialog->directory().absolutePath();
        if (filters) *filters = dialog->nameFilters();
        const bool taken = QTest::qWaitFor(
            [dialog, name, &path] {
                name->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
                return !dialog->isVisible();
            },
            5000);
        if (!taken) {
            ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
            QMetaObject::invokeMethod(dialog, "reject");
        }
    });
}

}  // namespace zendari::test
