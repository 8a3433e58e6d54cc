// The on-screen keyboard on the real window: a mouse click on a key and the
// computer keys play the part being edited, at the velocity set, through
// the keyboard's MIDI inlet into the event queue (drained by the rendering
// thread as the audio thread drains it) and the engine sounds; the octave
// moves; the View menu hides the keyboard and the next start remembers it.
#include <QAction>
#include <QSpinBox>

#include "CKeyboardStrip.h"
#include "HeldKeyMap.h"
#include "MainMenu.h"
#include "MidiDevices.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

class KeyboardStripTest : public WindowFilesTest {
protected:
    CKeyboardStrip& Strip() const { return Frame().View().KeyboardStrip(); }
    // As the audio thread does: the inlets into the queue, then 8 blocks of
    // 256 frames; the loudness of what sounded.
    double Render() {
        Synth& synth = *Data().synth;
        MidiDevices& midi = app->Services().audio->midi;
        std::vector<float> left(256), right(256), all;
        std::thread([&] {
            for (int segment = 0; segment < 8; ++segment) {
                DrainMidiInputs(midi, synth);
                RenderFloat(synth, left.data(), right.data(), 256);
                all.insert(all.end(), left.begin(), left.end());
            }
        }).join();
        return Rms(all);
    }
    const PartKeys& KeysOf(int part) const { return Data().synth->control.heldKeys.parts[part]; }
};

TEST_F(KeyboardStripTest, AClickOnAKeyPlaysThePartBeingEditedAtTheVelocitySet) {
    ASSERT_TRUE(Strip().isVisible());
    ASSERT_LT(Render(), 1e-6) << "silence before";
    Strip().findChild<QSpinBox*>(QStringLiteral("keyboardVelocity"))->setValue(77);
    auto* keys = Strip().findChild<QWidget*>(QStringLiteral("keyboardKeys"));
    const QPoint c4 = keys->mapFrom(&Strip(), Strip().KeyCentre(60));
    QTest::mousePress(keys, Qt::LeftButton, {}, c4);
    EXPECT_GT(Render(), 1e-3) << "the note sounds";
    EXPECT_EQ(KeysOf(0).state[60], keyHeld);
    EXPECT_EQ(KeysOf(0).velocity[60], 77);
    QTest::mouseRelease(keys, Qt::LeftButton, {}, c4);
    Render();
    EXPECT_NE(KeysOf(0).state[60], keyHeld);

    // Part 2 being edited: its channel.
    Press(Qt::Key_F2);
    ASSERT_NE(MidiChannelOf(1), MidiChannelOf(0));
    QTest::mousePress(keys, Qt::LeftButton, {}, c4);
    Render();
    EXPECT_EQ(KeysOf(1).state[60], keyHeld);
    EXPECT_NE(KeysOf(0).state[60], keyHeld);
    QTest::mouseRelease(keys, Qt::LeftButton, {}, c4);
    Render();
    EXPECT_NE(KeysOf(1).state[60], keyHeld);
}

TEST_F(KeyboardStripTest, TheComputerKeysPlayTwoRowsAndTheArrowsMoveTheOctave) {
    Strip().setFocus();
    ASSERT_EQ(Strip().Octave(), 48);
    struct Case {
        Qt::Key key;
        int played;
    };
    for (const Case& c : {Case{Qt::Key_Z, 48}, Case{Qt::Key_S, 49}, Case{Qt::Key_Slash, 64},
                          Case{Qt::Key_Q, 60}, Case{Qt::Key_BracketRight, 79}}) {
        QTest::keyPress(&Strip(), c.key);
        Render();
        EXPECT_EQ(KeysOf(0).state[c.played], keyHeld) << c.played;
        QTest::keyRelease(&Strip(), c.key);
        Render();
        EXPECT_NE(KeysOf(0).state[c.played], keyHeld) << c.played;
    }
    QTest::keyClick(&Strip(), Qt::Key_Right);
    EXPECT_EQ(Strip().Octave(), 60);
    QTest::keyPress(&Strip(), Qt::Key_Z);
    Render();
    EXPECT_EQ(KeysOf(0).state[60], keyHeld);
    // Leaving the keyboard lets go of what it holds.
    Frame().View().setFocus();
    Render();
    EXPECT_NE(KeysOf(0).state[60], keyHeld);
}

TEST_F(KeyboardStripTest, TheViewMenuHidesTheKeyboardAndTheNextStartRemembers) {
    QAction* show = Frame().Action(command::showKeyboard);
    ASSERT_TRUE(show->isChecked());
    show->trigger();
    EXPECT_FALSE(Strip().isVisible());
    EXPECT_FALSE(show->isChecked());
    Quit();
    Start();
    EXPECT_FALSE(Strip().isVisible());
    EXPECT_FALSE(Frame().Action(command::showKeyboard)->isChecked());
    Frame().Action(command::showKeyboard)->trigger();
    EXPECT_TRUE(Strip().isVisible());
}

}  // namespace
}  // namespace zendari::test
