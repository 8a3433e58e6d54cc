// The main window: selecting a part from the keyboard, the voices/load field
// and part buttons fed by posted events, and the commands' enable rules,
// texts and check marks.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <thread>

#include "CControlToolBar.h"
#include "CPartButton.h"
#include "CZendariSlider.h"
#include "ParameterCatalogue.h"
#include "PatternCommands.h"
#include "SequencerEdit.h"
#include "SlotIds.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

using MainFrameTest = UiTest;

// Stored programs are indexed by part and slot from 0, so part 10 is index 9. The test gives that
// part a sound of its own, switches to it by key and compares three kinds of control with the
// stored slots.
TEST_F(MainFrameTest, CtrlF10EditsPart10AndReloadsThePagesFromItsProgram) {
    data->currentProgram[9][1] = 10;    // OSC1 WM
    data->currentProgram[9][155] = 3;   // OSC1 waveform "Triangle"
    data->currentProgram[9][66] = 13;   // Modulation source 2 "ModWheel"
    // A value that the stored program would not produce; if the reload sent the page's values on
    // to the engine, it would be overwritten and the check below would fail.
    E().partTargets[9].SetF(1, -5.0f);  // the engine already holds part 10's sound
    auto* wm = Find<CZendariSlider>(1022);
    wm->setValue(20);  // an edit of part 1, stored when the part changes

    QTest::keyClick(frame.get(), Qt::Key_F10, Qt::ControlModifier);

    EXPECT_EQ(data->editedPart, 9);
    EXPECT_EQ(wm->value(), 10);
    // The stored 10 is shown as 118, which is 128 - 10, over 1.28: 92.1875, printed as 92.19 in
    // six places after three spaces.
    EXPECT_EQ(ValueText(1022), QString::asprintf("   %6.2f", 118 / 1.28));
    EXPECT_EQ(Find<QComboBox>(1019)->currentText(), QStringLiteral("Triangle"));
    EXPECT_EQ(Find<QLineEdit>(1728)->text(), QStringLiteral("ModWheel"));
    EXPECT_EQ(data->currentProgram[0][1], 20) << "part 1's edit was stored";
    EXPECT_EQ(E().partTargets[9].F(1), -5.0f) << "the reload applies nothing to the engine";
    EXPECT_FALSE(data->suppressed);
    // The button pictures come in runs with one picture per part: from 11 for an idle part and
    // from 23 for the selected one. Part index 9 is selected and shows 32, part index 0 has fallen
    // back to 11.
    EXPECT_EQ(frame->ToolBar().PartButton(9).ImageNumber(), 9 + 23);
    EXPECT_EQ(frame->ToolBar().PartButton(0).ImageNumber(), 0 + 11);

    QTest::mouseClick(&frame->ToolBar().PartButton(4), Qt::LeftButton);
    EXPECT_EQ(data->editedPart, 4) << "the part buttons select too";

    const struct {
        Qt::Key key;
        int part;
    } keys[] = {{Qt::Key_F11, 10}, {Qt::Key_F12, 11}, {Qt::Key_F1, 0}};
    // The function key's number is one more than the part index. F1 comes last so that the test
    // ends on part 1, where the edit made at the start is looked for.
    for (const auto& k : keys) {
        QTest::keyClick(frame.get(), k.key, Qt::ControlModifier);
        EXPECT_EQ(data->editedPart, k.part);
    }
    EXPECT_EQ(wm->value(), 20) << "back on part 1, its stored edit shows again";
}

TEST_F(MainFrameTest, PartMenuNamesTheSelectedPartAktiv) {
    frame->SelectPart(9);
    QMenu* partMenu = nullptr;
    for (QAction* item : frame->menuBar()->actions())
        if (item->text() == QStringLiteral("P&art")) partMenu = item->menu();
    ASSERT_NE(partMenu, nullptr);
    // The texts are brought up to date when the menu is about to open. The signal is emitted by
    // hand, so no menu has to pop up; without it the items could still show their earlier texts.
    emit partMenu->aboutToShow();
    EXPECT_EQ(frame->Action(command::selectPart[9])->text(), QStringLiteral("&10 aktiv\tCtrl+F10"));
    EXPECT_EQ(frame->Action(command::selectPart[0])->text(), QStringLiteral("&1\tCtrl+F1"));
    EXPECT_EQ(frame->Action(command::selectPart[11])->text(), QStringLiteral("&12\tCtrl+F12"));
}

TEST_F(MainFrameTest, VoicesLoadFieldAndPartButtonsFollowThePostedFigures) {
    struct Case {
        int limit;
        double load;
        const char* text;
    };
    // The limit fills two places and the load three, so the text keeps its width: 8 and 5.4 give "
    // 8v  5%", with the load rounded, and a load of 100 leaves no space after the "v".
    for (const Case& c :
         {Case{16, 42.0, "16v 42%"}, Case{8, 5.4, " 8v  5%"}, Case{64, 100.0, "64v100%"}}) {
        EXPECT_EQ(VoicesLoadText(c.limit, c.load), QString::fromLatin1(c.text));
    }

    QLineEdit& field = frame->ToolBar().VoicesLoadField();
    // Activity is flagged by MIDI channel, not by part. Part index 3 is put on channel 7 and the
    // flag is set for 7, so its button lights up only if the part's channel is looked up.
    E().partMix[3].SetI(mixChannel, 7);
    data->synth->control.midiActivity[7].store(1);
    // Posted from another thread, as the monitor would do it. Widgets may be touched only on the
    // window's thread, so the field must still be unchanged after the join.
    std::thread monitor([&] { frame->PostVoicesLoad(16, 42.0); });
    monitor.join();
    EXPECT_NE(field.text(), QStringLiteral("16v 42%")) << "shown only when the event arrives";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(field.text(), QStringLiteral("16v 42%"));
    EXPECT_EQ(frame->ToolBar().PartButton(3).ImageNumber(), 3 + 36) << "MIDI activity";
    EXPECT_EQ(frame->ToolBar().PartButton(0).ImageNumber(), 0 + 23) << "selected";

    // The first refresh used up the activity flag. As no new MIDI arrived, the second takes the
    // button from the activity picture back to the idle one.
    frame->PostVoicesLoad(16, 40.0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame->ToolBar().PartButton(3).ImageNumber(), 3 + 11)
        << "no activity since the last refresh";
}

// The sequencer menu's pattern commands on the pattern data, each followed by
// the sequencer page's redraw; the paste item is disabled until a copy and
// then names what was copied.
TEST_F(MainFrameTest, PatternCommandsCopyPasteAndClearThroughTheMenuAndItsKeys) {
    constexpr int sequencerTab = 7;
    constexpr int step6NoteSlider = 1318;
    // Menu items without a handler are greyed, so the pattern commands are connected before any of
    // them is used. Paste stays disabled even then, as nothing has been copied.
    ConnectPatternCommands(*frame, *data);
    frame->View().SelectTab(sequencerTab);
    QAction* paste = frame->Action(command::paste);
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(paste->text(), QStringLiteral("&Paste\tCtrl+V"));

    // Reads the pattern data itself and not the page, so that the stored notes and the redrawn
    // sliders are checked separately. Part, row and step count from 0, and a row is one measure.
    const auto note = [&](int part, int row, int step) {
        return synth->sequencerData.parts[part].rows[row].steps[step][stepNote];
    };
    frame->SelectPart(2);
    SelectPattern(*data, PatternSelector::measure, 2);
    // Steps are numbered through the whole pattern here, 16 to a measure: measure index 2 and step
    // index 5 make 2 * 16 + 5 = 37.
    SetStepField(*data, 2, 2 * 16 + 5, stepNote, 60);  // part 3, measure 3, step 6
    QTest::keyClick(frame.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(paste->text(), QStringLiteral("&Paste part measure\tCtrl+V"));

    // The paste goes to the part and measure selected at the time of pasting, so both are changed
    // between copy and paste; pasting in the old place would prove nothing.
    frame->SelectPart(6);
    SelectPattern(*data, PatternSelector::measure, 0);
    QTest::keyClick(frame.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(note(6, 0, 5), 60) << "part 7's first measure took part 3's third";
    // The measure that was copied from is left alone in the target part: its step still has the
    // default note 48.
    EXPECT_EQ(note(6, 2, 5), 48);
    // The redraw is posted, so the slider shows the new note only after the events are delivered.
    // The slider runs the other way round: note 60 stands at 96 - 60 = 36, and the default 48 at
    // 96 - 48 = 48.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Find<CZendariSlider>(step6NoteSlider)->value(), 96 - 60) << "the page redrawn";

    frame->Action(command::clearPartMeasure)->trigger();
    EXPECT_EQ(note(6, 0, 5), 48);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Find<CZendariSlider>(step6NoteSlider)->value(), 96 - 48);

    const struct {
        Qt::Key key;
        const char* text;
    } copies[] = {{Qt::Key_C, "&Paste pattern\tCtrl+V"},
                  {Qt::Key_T, "&Paste part\tCtrl+V"},
                  {Qt::Key_U, "&Paste pattern measure\tCtrl+V"}};
    // Each copy replaces the one before, and the paste item names the latest.
    for (const auto& c : copies) {
        QTest::keyClick(frame.get(), c.key, Qt::ControlModifier);
        EXPECT_EQ(paste->text(), QString::fromLatin1(c.text));
    }
}

TEST_F(MainFrameTest, SyncCommandsSetTheSequencersFlagsAndTheirCheckMarks) {
    const int syncCommands[] = {command::internalSync, command::externalSync,
                                command::externalSyncSong, command::externalSyncPattern};
    const struct {
        int command;
        bool external, song, pattern;
    } cases[] = {{command::externalSyncSong, true, true, false},
                 {command::externalSyncPattern, true, false, true},
                 {command::externalSync, true, false, false},
                 {command::internalSync, false, false, false}};
    // The order of the cases makes each flag go off again after it was on: song falls when pattern
    // rises, pattern falls with plain external sync, and external falls last with internal sync. A
    // command that only set its own flag would fail.
    for (const auto& c : cases) {
        frame->Action(c.command)->trigger();
        EXPECT_EQ(synth->sync.external.load() != 0, c.external) << c.command;
        EXPECT_EQ(synth->sync.song.load() != 0, c.song) << c.command;
        EXPECT_EQ(synth->sync.pattern.load() != 0, c.pattern) << c.command;
        for (int other : syncCommands)
            EXPECT_EQ(frame->Action(other)->isChecked(), other == c.command)
                << "after " << c.command << ", item " << other;
    }
}

TEST_F(MainFrameTest, RecorderItemsAndSampleRateFollowTheirState) {
    QAction* record = frame->Action(command::recordWave);
    QAction* stop = frame->Action(command::stopRecording);
    EXPECT_FALSE(record->isEnabled() || record->isChecked() || stop->isEnabled() ||
                 stop->isChecked())
        << "without the recorder both are greyed and carry no check mark";
    // Connecting a handler is what makes an item usable, even one that does nothing; the check
    // marks come from SetRecording.
    frame->ConnectCommand(command::recordWave, [] {});
    frame->ConnectCommand(command::stopRecording, [] {});
    // Record is checked while recording, stop while not, and a checked item
    // is never greyed.
    for (const bool recording : {false, true, false}) {
        frame->SetRecording(recording);
        EXPECT_EQ(record->isChecked(), recording);
        EXPECT_EQ(stop->isChecked(), !recording);
        EXPECT_TRUE(record->isEnabled() && stop->isEnabled()) << recording;
    }

    for (const SampleRateCommand& rate : sampleRateCommands)
        EXPECT_EQ(frame->Action(rate.command)->isChecked(), rate.rate == E().sampleRate)
            << rate.rate;
}

TEST_F(MainFrameTest, CommandsWaitForTheirWorkPanicReleasesEveryPart) {
    QAction* newProject = frame->Action(command::newProject);
    EXPECT_FALSE(newProject->isEnabled()) << "no project files yet";
    EXPECT_EQ(newProject->text(), QStringLiteral("&New\tCtrl+N"));
    EXPECT_EQ(newProject->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    int created = 0;
    // The same item that was greyed above becomes usable once it has a handler, and its key then
    // calls the handler exactly once.
    frame->ConnectCommand(command::newProject, [&] { ++created; });
    QTest::keyClick(frame.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(created, 1);

    // Requests left from the setup are cleared, so that a release bit found afterwards comes from
    // the panic key. Only that bit is tested, as the request word can hold others.
    for (int part = 0; part < numParts; ++part) E().voiceRequests[part].store(0);
    QTest::keyClick(frame.get(), Qt::Key_F12, Qt::AltModifier);
    for (int part = 0; part < numParts; ++part)
        EXPECT_TRUE(E().voiceRequests[part].load() & requestRelease) << part;

    QWidget* panicButton = frame->ToolBar().widgetForAction(frame->Action(command::panic));
    // The enter event is made by hand and sent to the button, so the hover text is tested without
    // moving the real mouse pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(panicButton, &enter);
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("MIDI Panic switch : all notes off"));
    EXPECT_EQ(panicButton->toolTip(),
              QStringLiteral("Panic: every sounding note of every part stops at once (Alt+F12)"));
    EXPECT_EQ(frame->ToolBar().BankSelector().toolTip(), QStringLiteral("Select sound bank"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("New project - Zendari"));
}

}  // namespace
}  // namespace zendari::test
