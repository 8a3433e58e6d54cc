// The window with its live services: what the monitor thread posts (voices
// and load, MIDI program changes), the recorder commands with their file
// dialog and error messages, the device messages, the sample-rate and
// transport items, the web address rule and the about box.
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <thread>

#include "BrowserStandIn.h"
#include "CAboutDialog.h"
#include "CControlToolBar.h"
#include "FileSupport.h"
#include "LiveFixture.h"
#include "PartEvents.h"
#include "RenderCycle.h"
#include "WebAddress.h"

namespace zendari::test {
namespace {

using LiveCommands = LiveUiTest;

// The monitor thread's passes, run on a thread of their own as the monitor does.
void RunPassesElsewhere(Monitor& monitor, int passes) {
    // The passes run off the test's thread, so whatever they want shown has to be posted to the
    // window. The join means that on return every post is already queued and the test is alone
    // with the monitor again; the posts wait there until the test calls sendPostedEvents.
    std::thread([&monitor, passes] {
        for (int i = 0; i < passes; ++i) RunMonitorPass(monitor);
    }).join();
}

// The monitor counts its passes across the cases. Each case therefore runs exactly 3 + 1 of them,
// so that the next one starts at the beginning of a period again; an extra pass anywhere in the
// loop would shift all later cases.
TEST_F(LiveCommands, EveryFourthMonitorPassShowsTheVoiceLimitAndTheLoadOfThePeriod) {
    // The reported load is milliseconds inside the last 100 callbacks; 100
    // periods make 100 percent.
    const struct {
        int rate;
        // Written as percent times the whole milliseconds of one callback period: 42 * 11 = 462 of
        // 100 * 11 = 1100 ms is 42 percent, and 7 * 23 = 161 of 2300 ms is 7 percent. The period
        // is longer at the lower rate, so the same milliseconds mean a smaller load there.
        int reportedLoadMs;
        int voiceLimit;
        const char* shown;
    } cases[] = {{44100, 42 * 11, 16, "16v 42%"}, {22050, 7 * 23, 64, "64v  7%"}};
    QLineEdit& field = frame->ToolBar().VoicesLoadField();
    for (const auto& c : cases) {
        // The rate comes first because the percentage is worked out against the callback period of
        // the rate in force.
        frame->Action(c.rate == 44100 ? command::rate44100 : command::rate22050)->trigger();
        E().voiceLimit.store(c.voiceLimit);
        services->audio->reportedLoad.store(c.reportedLoadMs);
        // Text left from the previous case would defeat the two checks for an empty field.
        field.clear();
        RunPassesElsewhere(services->monitor, 3);
        // Delivers anything the first three passes might have posted, so that the empty field
        // proves they posted no figures and not merely that none had arrived.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(field.text().isEmpty()) << "three passes show nothing";
        RunPassesElsewhere(services->monitor, 1);
        EXPECT_TRUE(field.text().isEmpty()) << "shown only when the posted event arrives";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(field.text(), QString::fromLatin1(c.shown)) << c.rate;
    }
}

// Follows one program change from the part's event handling through the monitor to the handler
// that the window calls on its own thread. The handler here only notes its arguments, so the test
// sees the packed request as it was sent.
TEST_F(LiveCommands, AMidiProgramChangeReachesTheProgramStoresHandler) {
    std::vector<std::pair<int, uint32_t>> synced;
    frame->ConnectProgramSync([&](int kind, uint32_t request) {
        synced.push_back({kind, request});
    });
    synth->control.pendingBank.store(3);  // bank select 32 = 3 came before
    // The low four bits of a MIDI status byte carry the channel, hence the mask before it is
    // joined with the message type below.
    const int channel = E().partMix[4].I(mixChannel) & 15;
    // The event goes straight to part index 4 with program 5; no MIDI inlet takes part. It leaves
    // the request for the monitor to find, and nothing is posted before the pass runs.
    PartEvent(*synth, 4, uint8_t(midiProgramChange | channel), 5, 0, 0);
    RunPassesElsewhere(services->monitor, 1);
    EXPECT_TRUE(synced.empty()) << "the monitor thread only posts";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(synced[0].first, 1);
    // The request carries a sequence number besides its contents, which is masked off here. What
    // remains is the part in bits 16 and up, the bank in bits 8 to 15 and the program in the low
    // byte: part 4, bank 3, program 5 gives 0x40305.
    EXPECT_EQ(synced[0].second & ~programRequestSequenceMask, (4u << 16) | (3u << 8) | 5u);
}

TEST_F(LiveCommands, NoMidiDeviceAtAllIsAStatusLineAndTheDeviceErrorsOneBox) {
    // Three kinds of message at once: a missing MIDI input, which is only worth a status line, an
    // audio error, which heads the box, and a second error, which has to fit into the same box.
    // The MIDI input line comes first in the list and still does not become the box.
    services->audio->messages = {
        {"MIDI input error", "no MIDI input device found", ""},
        {"Audio outport error", "Audio outport is probably in use by another application",
         "no JACK server, no PulseAudio, no ALSA device"},
        {"MIDI output error", "ALSA: port busy", ""}};
    frame->ShowDeviceMessages();
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("no MIDI input device found"));
    ASSERT_EQ(told.size(), 1u) << "one box for what the devices said at once";
    EXPECT_EQ(told[0].caption, QStringLiteral("Audio outport error"));
    EXPECT_EQ(told[0].text,
              QStringLiteral("Audio outport is probably in use by another application"));
    // The detail is put together from the audio message's own detail, the advice where to choose
    // an output, and on a new line the other error as "caption: text". The missing MIDI input does
    // not appear in it.
    EXPECT_EQ(told[0].detail,
              QStringLiteral("no JACK server, no PulseAudio, no ALSA device: choose "
                             "an output in System > Preferences\n"
                             "MIDI output error: ALSA: port busy"))
        << "what was tried, what to do, then the other error";
    EXPECT_TRUE(services->audio->messages.empty()) << "each message is told once";
}

// The boxes the user would see, without the test's observer.
QList<QMessageBox*> OpenBoxes(const QWidget& window) {
    QList<QMessageBox*> open;
    // A closed box can still be a child of the window until it is deleted, so being found is not
    // enough; only visible ones count as open.
    for (QMessageBox* box : window.findChildren<QMessageBox*>())
        if (box->isVisible()) open << box;
    return open;
}

TEST_F(LiveCommands, DeviceNewsTakesThePlaceOfTheBoxStillOpenOtherBoxesStay) {
    // An empty observer takes away the fixture's collecting one, so from here on Tell and
    // ShowDeviceMessages open real message boxes instead of filling `told`.
    frame->Messenger().SetObserver({});
    frame->Messenger().Tell({QStringLiteral("Wavefile error"), QStringLiteral("not news"), {}});
    services->audio->messages = {{"Audio outport error", "the JACK server has stopped", ""}};
    frame->ShowDeviceMessages();
    // A second round of device news while the first box is still open. It takes that box's place,
    // although its caption differs, and leaves the wave file box alone.
    services->audio->messages = {{"JACK", "the JACK server is back", ""}};
    frame->ShowDeviceMessages();
    QCoreApplication::processEvents();
    QStringList texts;
    for (const QMessageBox* box : OpenBoxes(*frame)) texts << box->text();
    // The order in which the window lists its children is not what is tested; sorting makes the
    // comparison independent of it.
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("not news"), QStringLiteral("the JACK server is back")}));
    for (QMessageBox* box : OpenBoxes(*frame)) box->close();
}

// Answers the recorder's save dialog with `path`.
void AnswerFileDialog(const QString& path) {
    // The dialog runs its own event loop inside the trigger, so this has to be called before the
    // command is triggered; afterwards it would be too late to answer. The path is captured by
    // value because the callback runs when this function has long returned.
    WhenModalOpens([path](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog) {
            ADD_FAILURE() << "expected the file dialog";
            // An unexpected modal window still has to be closed, or the trigger that opened it
            // would never return and the test would hang instead of failing.
            modal.close();
            return;
        }
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Wave files (*.wav)")});
        // Into the name field (typing would open its completer's pop-up).
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        // The name field is looked up by the object name that Qt's own widget dialog gives it.
        // Without the field or the button the dialog is rejected, which ends its event loop and
        // counts as a cancelled choice.
        if (!name || !save) {
            ADD_FAILURE() << "the file dialog has no name field or no Save button";
            dialog->reject();
            return;
        }
        name->setText(path);
        save->click();
    });
}

TEST_F(LiveCommands, RecordingStartsFromTheFileDialogAndTellsWhenTheFileCannotBeCreated) {
    QTemporaryDir dir;
    // A plain file named "takes" stands where the path of the first recording needs a folder.
    // Creating "takes/first.wav" then fails for every user, which a folder without write
    // permission would not ensure for an administrator.
    QFile notAFolder(dir.filePath(QStringLiteral("takes")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    QAction* record = frame->Action(command::recordWave);
    QAction* stop = frame->Action(command::stopRecording);

    AnswerFileDialog(dir.filePath(QStringLiteral("takes/first.wav")));
    record->trigger();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, QStringLiteral("Wavefile error"));
    EXPECT_EQ(told[0].text, QStringLiteral("The recording could not be started."));
    EXPECT_TRUE(told[0].detail.contains(QStringLiteral("takes/first.wav")))
        << told[0].detail.toStdString();
    // A failed start leaves the items as they were before: nothing records, Record is unchecked
    // and Stop keeps the mark.
    EXPECT_FALSE(IsRecording(services->recorder));
    EXPECT_FALSE(record->isChecked());
    EXPECT_TRUE(stop->isChecked() && stop->isEnabled());

    AnswerFileDialog(dir.filePath(QStringLiteral("second")));
    record->trigger();
    EXPECT_TRUE(IsRecording(services->recorder));
    EXPECT_TRUE(record->isChecked() && record->isEnabled());
    EXPECT_FALSE(stop->isChecked());
    // The checked item chosen again changes nothing: no second file dialog.
    bool dialogOpened = false;
    // The watch closes a dialog if one comes after all, so that a failure cannot block the test.
    // It is kept in a QPointer because the timer may already be gone by the time it is deleted.
    const QPointer<QTimer> watch = WhenModalOpens([&](QWidget& modal) {
        dialogOpened = true;
        modal.close();
    });
    record->trigger();
    EXPECT_FALSE(dialogOpened);
    // No dialog came, so the watch is still waiting. It must go before the test continues: it
    // would close the next modal window, and it refers to a local variable.
    delete watch;
    EXPECT_TRUE(IsRecording(services->recorder) && record->isChecked());
    stop->trigger();
    EXPECT_FALSE(IsRecording(services->recorder));
    EXPECT_EQ(told.size(), 1u) << "a good take tells nothing";
    // The name was given as "second", the file is "second.wav". Its 56 bytes are all header: the
    // length field at offset 4 leaves out the first 8 bytes, so it holds 56 - 8 = 48, and offset
    // 24 holds the sample rate.
    const Bytes file = LoadBytes(dir.filePath(QStringLiteral("second.wav")).toStdString());
    ASSERT_EQ(file.size(), 56u) << "the default extension is added; nothing was rendered";
    EXPECT_EQ(U32(file, 24), uint32_t(E().sampleRate));
    EXPECT_EQ(U32(file, 4), 48u);
}

TEST_F(LiveCommands, ADiskThatFillsDuringARecordingIsToldOnceAndAgainWhenItStops) {
    QTemporaryDir dir;
    AnswerFileDialog(dir.filePath(QStringLiteral("full.wav")));
    frame->Action(command::recordWave)->trigger();
    ASSERT_TRUE(IsRecording(services->recorder));
    {
        // The limit lasts to the end of this block, and the recording is stopped inside it, so
        // that finishing the file meets the full disk as well.
        const FileSizeLimit limit(100000);
        std::vector<int16_t> block(2 * 16384);
        // Each render makes 16384 frames * 2 channels * 2 bytes = 65536 bytes. The first fits
        // under 100000, the second brings the sum to 131072 and fails, and the remaining two show
        // that later passes do not repeat the message.
        for (int half = 0; half < 4; ++half) {
            RenderInterleaved16(*synth, block.data(), 16384);
            RunPassesElsewhere(services->monitor, 2);
        }
        // The message posted by the monitor pass is delivered before Stop is triggered; this fixes
        // the order in `told` that the checks below rely on.
        QCoreApplication::sendPostedEvents();
        frame->Action(command::stopRecording)->trigger();
    }
    const QString expected = QStringLiteral("cannot write %1: File too large")
                                 .arg(dir.filePath(QStringLiteral("full.wav")));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].text, expected) << "told by the pass that met it, once";
    EXPECT_EQ(told[1].caption, QStringLiteral("Wavefile error"));
    EXPECT_EQ(told[1].text, QStringLiteral("The wave file could not be written completely."));
    EXPECT_EQ(told[1].detail, expected);
    EXPECT_TRUE(frame->Action(command::stopRecording)->isChecked());
}

// Pixels of a widget's picture that are plainly red.
int RedPixels(QWidget& widget) {
    // The widget is painted into a picture of its own, so the count does not depend on what covers
    // the window on the screen.
    const QImage picture = widget.grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The comparison adds 1 or 0. Pure red (255, 0, 0) counts, while black, white and the
            // greys do not, as their three parts are alike.
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return red;
}

TEST_F(LiveCommands, TheStatusBarShowsTheRecordingItsFileAndRunningTimeInRedWhileItRecords) {
    auto* pane = frame->statusBar()->findChild<QLabel*>(QStringLiteral("recordingPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->isVisible()) << "nothing to show before the first recording";
    QTemporaryDir dir;
    AnswerFileDialog(dir.filePath(QStringLiteral("take one.wav")));
    frame->Action(command::recordWave)->trigger();
    ASSERT_TRUE(IsRecording(services->recorder));
    // 65 seconds of output, as the audio thread hands it to the recorder.
    std::vector<int16_t> block(2 * 4096);
    // The loop ends less than one block past 65 seconds, so the time shown cannot reach 1:06. At
    // 44100, for example, 700 blocks of 4096 frames make 2867200 frames, or 65.02 seconds.
    for (int frames = 0; frames < 65 * E().sampleRate; frames += 4096) {
        RenderInterleaved16(*synth, block.data(), 4096);
        // True for the first block and then for every fourth, so the monitor keeps running during
        // the recording and not only at its end.
        if (frames % (4 * 4096) == 0) RunPassesElsewhere(services->monitor, 1);
    }
    // The pane is updated through the event loop, so the test waits with events running instead of
    // looking once; if the text never comes, the wait ends and what the pane last said is printed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return pane->isVisible() && pane->text() == QStringLiteral("Recording take one.wav 1:05");
    })) << pane->text().toStdString();
    EXPECT_GT(RedPixels(*pane), 20) << "in red while it records";

    frame->Action(command::stopRecording)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return pane->text() == QStringLiteral("Recorded take one.wav 1:05");
    })) << pane->text().toStdString();
    EXPECT_EQ(RedPixels(*pane), 0);
}

TEST_F(LiveCommands, SampleRateItemsSetTheEngineRateAndCarryItsCheckMark) {
    // The same rate is chosen twice in a row on purpose: a checkable item toggles when triggered,
    // and choosing the current rate again must not take its mark away.
    for (const SampleRateCommand& chosen : {sampleRateCommands[0], sampleRateCommands[3],
                                            sampleRateCommands[3], sampleRateCommands[1]}) {
        frame->Action(chosen.command)->trigger();
        EXPECT_EQ(E().sampleRate, chosen.rate);
        for (const SampleRateCommand& item : sampleRateCommands)
            EXPECT_EQ(frame->Action(item.command)->isChecked(), item.rate == chosen.rate)
                << "after " << chosen.rate << ", item " << item.rate;
    }
    EXPECT_TRUE(told.empty());
}

TEST_F(LiveCommands, TransportItemsAskTheSequencerToStartAndStop) {
    const struct {
        int command;
        Transport transport;
    } cases[] = {{command::startSequencer, Transport::startPattern},
                 {command::stopSequencer, Transport::stopPattern},
                 {command::startSong, Transport::startSong},
                 {command::stopSong, Transport::stopSong}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the value read afterwards can only come from this item.
        // Nothing renders here, so no sequencer takes the request away before it is read.
        synth->sequencer.transportRequest.store(0);
        frame->Action(c.command)->trigger();
        EXPECT_EQ(synth->sequencer.transportRequest.load(), uint32_t(c.transport)) << c.command;
    }
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostGoToTheBrowser) {
    const struct {
        const char* address;
        bool browsable;
    } cases[] = {{"https://zendari.org/", true},
                 {"http://example.com/a?b=c", true},
                 {"HTTPS://EXAMPLE.COM", true},
                 {"file:///etc/passwd", false},
                 {"ftp://example.com/", false},
                 {"javascript:alert(1)", false},
                 {"mailto:someone@example.com", false},
                 {"http://", false},
                 {"example.com", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsBrowsableAddress(QUrl(QString::fromLatin1(c.address))), c.browsable)
            << c.address;
    EXPECT_TRUE(IsBrowsableAddress(QUrl(HomePageAddress())));
}

TEST_F(LiveCommands, TheWebItemOpensTheHomePageAndOtherSchemesAreRefused) {
    Browser browser;
    const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                 QStringLiteral("file")};
    for (const QString& scheme : schemes) QDesktopServices::setUrlHandler(scheme, &browser, "Open");

    frame->Action(command::webPage)->trigger();
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://zendari.org/"))});
    EXPECT_TRUE(told.empty());

    EXPECT_FALSE(OpenWebAddress(QStringLiteral("file:///etc/passwd"), frame->Messenger()));
    EXPECT_EQ(browser.opened.size(), 1) << "a file address never reaches a handler";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, QStringLiteral("Error: URL failed"));
    EXPECT_EQ(told[0].text, QStringLiteral("Web page not found"));
    EXPECT_EQ(told[0].icon, MessageIcon::error);

    // Handlers are registered for the whole process while `browser` lives only in this test, so
    // they are taken back before it goes.
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(LiveCommands, TheAboutBoxShowsTheBuildsVersionTheRightsAndTheHomePage) {
    QString caption, text;
    // The texts are copied out while the box is open, as its labels may not outlive it. Without
    // the label `text` stays empty and the checks after the trigger fail.
    WhenModalOpens([&](QWidget& modal) {
        caption = modal.windowTitle();
        if (auto* label = modal.findChild<QLabel*>(QStringLiteral("aboutText")))
            text = label->text();
        EXPECT_FALSE(modal.findChild<QLabel*>(QStringLiteral("bitmap363"))->pixmap().isNull());
        modal.close();
    });
    frame->Action(command::about)->trigger();
    EXPECT_EQ(caption, QStringLiteral("About Zendari Software Synthesizer"));
    EXPECT_TRUE(text.contains(QStringLiteral("Version " ZENDARI_VERSION))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("All rights reserved")));
    EXPECT_TRUE(text.contains(QStringLiteral("https://zendari.org/")));
}

}  // namespace
}  // namespace zendari::test
