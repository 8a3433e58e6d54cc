// Undo and redo in the window on the template's sounds: a slider drag, a
// program chosen in the toolbar and a pattern edit each are one step, whose
// undo brings back the sound (rendered and measured) and the controls, and
// whose redo brings the edit back; a step made on another part is undone on
// that part; song edits are undone with the song page's list; the history
// keeps its 200 steps and no more; values from outside are no steps but
// leave the project changed.
#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

#include "CControlToolBar.h"
#include "EditHistory.h"
#include "MainMenu.h"
#include "PartEvents.h"
#include "SequencerRuntime.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int filterAmpTab = 4;
constexpr int sequencerTab = 7;
constexpr int volumeIndex = 20;       // "AMP Volume"
constexpr int stepNoteSlider = 1309;  // "Sequencer Step 1"
constexpr int renderRate = 44100;

// What a rendered note sounds like: its loudness, and its brightness (the
// loudness of its slope against its own: about 2 pi f / rate for a sine of
// f, more for brighter sounds), both the same whatever phase its
// oscillators start in.
struct Sound {
    double rms = 0.0;
    double brightness = 0.0;
};

Sound Measure(const std::vector<float>& x) {
    std::vector<float> slope(x.size() - 1);
    for (std::size_t i = 1; i < x.size(); ++i) slope[i - 1] = x[i] - x[i - 1];
    const double rms = Rms(x);
    return {rms, rms > 0.0 ? Rms(slope) / rms : 0.0};
}

bool Near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance * std::max(std::abs(a), std::abs(b));
}

// The handle's centre of a slider, where a mouse takes it.
QPoint HandleCentre(const QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.upsideDown = slider.orientation() == Qt::Vertical ? !slider.invertedAppearance()
                                                             : slider.invertedAppearance();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider.style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
        .center();
}

class EditHistoryTest : public WindowFilesTest {
protected:
    CEditHistory& History() const { return app->FileCommands().History(); }
    QString ValueText(int id) const {
        auto* field = Frame().findChild<QLineEdit*>(QStringLiteral("value%1").arg(id));
        return field ? field->text() : QString();
    }
    QSlider* SliderAt(int space, int index) const {
        return qobject_cast<QSlider*>(WidgetAt(space, index));
    }
    // The part being edited plays `key` for 0.3 s from silence, rendered as
    // the audio thread renders.
    Sound Play(int key) {
        Synth& synth = *Data().synth;
        const uint32_t channel = uint32_t(MidiChannelOf(Data().editedPart));
        std::vector<float> played;
        std::thread([&] {
            std::vector<float> left(256), right(256);
            const auto render = [&](int segments, std::vector<float>* keep) {
                for (int s = 0; s < segments; ++s) {
                    RenderFloat(synth, left.data(), right.data(), 256);
                    if (keep) keep->insert(keep->end(), left.begin(), left.end());
                }
            };
            render(100, nullptr);  // the parameters settle
            PushEvent(synth.control.queue, E().tickCounter.load(),
                      Message(midiNoteOn | channel, key, 100), 0);
            render(52, &played);
            PushEvent(synth.control.queue, E().tickCounter.load(),
                      Message(midiNoteOff | channel, key, 0), 0);
            render(400, nullptr);  // the release dies away
        }).join();
        return Measure(played);
    }
    void ExpectSameSound(const Sound& a, const Sound& b, const char* what) {
        // Two plays of the same sound differ by about 1 %: the oscillators
        // and the noise run on between them.
        EXPECT_TRUE(Near(a.rms, b.rms, 0.03)) << what << ": rms " << a.rms << " / " << b.rms;
        EXPECT_TRUE(Near(a.brightness, b.brightness, 0.03))
            << what << ": brightness " << a.brightness << " / " << b.brightness;
    }
    void Undo() { Press(Qt::Key_Z); }
    void Redo() { Press(Qt::Key_Y); }
};

TEST_F(EditHistoryTest, ASliderDragIsOneStepAndUndoBringsTheSoundBack) {
    SetSynthSampleRate(*Data().synth, renderRate);
    Frame().View().SelectTab(filterAmpTab);
    QSlider* volume = SliderAt(spaceSound, volumeIndex);
    ASSERT_NE(volume, nullptr);
    const int start = volume->value();
    const QString startText = ValueText(1283);
    const Sound before = Play(60);
    ASSERT_GT(before.rms, 1e-3) << "the template's first part sounds";

    // Down the slider by a third of its height: towards less volume.
    int moves = 0;
    QObject::connect(volume, &QSlider::valueChanged, [&moves] { ++moves; });
    const QPoint at = HandleCentre(*volume);
    QTest::mousePress(volume, Qt::LeftButton, {}, at);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(volume, at + QPoint(0, i * volume->height() / 15));
    QTest::mouseRelease(volume, Qt::LeftButton, {}, at + QPoint(0, volume->height() / 3));
    ASSERT_GT(moves, 1) << "the drag moved the slider step by step";
    const int dragged = volume->value();
    ASSERT_GT(dragged, start + 10);
    EXPECT_EQ(History().StepCount(), 1) << "a drag is one step";
    EXPECT_TRUE(Frame().windowTitle().startsWith(QLatin1Char('*')));
    EXPECT_EQ(Frame().Action(command::undo)->text(), QStringLiteral("&Undo AMP Volume\tCtrl+Z"));
    const Sound edited = Play(60);
    EXPECT_LT(edited.rms, before.rms * 0.7);

    // Undone on another part: the part it was made on comes back first.
    Press(Qt::Key_F3);
    ASSERT_EQ(Data().editedPart, 2);
    Undo();
    EXPECT_EQ(Data().editedPart, 0);
    EXPECT_EQ(volume->value(), start);
    EXPECT_EQ(ValueText(1283), startText);
    ExpectSameSound(Play(60), before, "undone");
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("New project - Zendari"))
        << "back where the project was loaded";

    Redo();
    EXPECT_EQ(volume->value(), dragged);
    ExpectSameSound(Play(60), edited, "redone");
}

TEST_F(EditHistoryTest, AProgramChosenInTheToolbarIsUndoneWithItsSoundAndControls) {
    SetSynthSampleRate(*Data().synth, renderRate);
    QComboBox& programs = Frame().ToolBar().ProgramSelector();
    ASSERT_EQ(programs.currentIndex(), 0);
    const auto shownPositions = [this] {
        std::vector<int> p;
        for (int i = 1; i < 328; ++i)
            if (ParameterControl* c = ControlAt(spaceSound, i)) p.push_back(c->Position());
        return p;
    };
    const std::vector<int> positions = shownPositions();
    const PartSlotArray targets = E().partTargets[0];
    const Sound before = Play(48);

    // The project bank's second program (the template's bass).
    programs.setCurrentIndex(1);
    emit programs.activated(1);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(Store().programNumber[0], 1);
    ASSERT_NE(shownPositions(), positions);
    EXPECT_EQ(History().StepCount(), 1);
    const Sound edited = Play(48);
    const std::vector<int> editedPositions = shownPositions();

    Undo();
    EXPECT_EQ(Store().programNumber[0], 0);
    EXPECT_EQ(programs.currentIndex(), 0);
    EXPECT_EQ(shownPositions(), positions);
    for (int slot = 0; slot < 512; ++slot)
        EXPECT_EQ(E().partTargets[0].U(slot), targets.U(slot)) << "target slot " << slot;
    ExpectSameSound(Play(48), before, "undone");
    EXPECT_FALSE(Near(edited.rms, before.rms, 0.1) &&
                 Near(edited.brightness, before.brightness, 0.1))
        << "the second program sounds different";

    Redo();
    EXPECT_EQ(Store().programNumber[0], 1);
    EXPECT_EQ(programs.currentIndex(), 1);
    EXPECT_EQ(shownPositions(), editedPositions);
    ExpectSameSound(Play(48), edited, "redone");
}

// The first step's note an octave up (Page Up on its slider), then the
// part's pattern cleared from the menu: each is one step.
TEST_F(EditHistoryTest, PatternEditsAreUndoneWithTheNotesThePatternPlays) {
    SetSynthSampleRate(*Data().synth, renderRate);
    SequencerData& seq = Data().synth->sequencerData;
    SharedStore(seq.parts[0].sequencerOn, 1);
    const auto playStep = [this] {
        RequestTransport(*Data().synth, Transport::startPattern);
        Synth& synth = *Data().synth;
        std::vector<float> left(256), right(256), played;
        std::thread([&] {
            for (int s = 0; s < 24; ++s) {
                RenderFloat(synth, left.data(), right.data(), 256);
                if (s >= 4) played.insert(played.end(), left.begin(), left.end());
            }
        }).join();
        RequestTransport(*Data().synth, Transport::stopPattern);
        std::thread([&] {
            for (int s = 0; s < 300; ++s) RenderFloat(synth, left.data(), right.data(), 256);
        }).join();
        return ZeroCrossingFrequency(played, renderRate);
    };
    Frame().View().SelectTab(sequencerTab);
    auto* note = Frame().findChild<QSlider*>(QStringLiteral("ctl%1").arg(stepNoteSlider));
    ASSERT_NE(note, nullptr);
    const int32_t startNote = seq.parts[0].rows[0].steps[0][stepNote];
    const double startHz = playStep();
    ASSERT_GT(startHz, 20.0) << "the first step sounds";

    note->setFocus();
    QTest::keyClick(note, Qt::Key_PageUp);
    const int32_t octaveUp = seq.parts[0].rows[0].steps[0][stepNote];
    ASSERT_EQ(octaveUp, startNote + 12);
    EXPECT_NEAR(playStep() / startHz, 2.0, 0.2);

    Frame().Action(command::clearPart)->trigger();
    EXPECT_EQ(seq.parts[0].rows[0].steps[0][stepNote], 48);
    EXPECT_EQ(History().StepCount(), 2);
    EXPECT_EQ(Frame().Action(command::undo)->text(), QStringLiteral("&Undo Clear part\tCtrl+Z"));

    Undo();
    EXPECT_EQ(seq.parts[0].rows[0].steps[0][stepNote], octaveUp);
    Undo();
    EXPECT_EQ(seq.parts[0].rows[0].steps[0][stepNote], startNote);
    EXPECT_EQ(note->value(), 96 - startNote) << "the page shows the pattern again";
    EXPECT_NEAR(playStep() / startHz, 1.0, 0.05);
    Redo();
    EXPECT_EQ(note->value(), 96 - octaveUp);
    EXPECT_NEAR(playStep() / startHz, 2.0, 0.2);
}

// Two entries inserted on the song page, then a part muted in the second:
// three steps, undone and redone with the song and the page's list.
TEST_F(EditHistoryTest, SongEditsAreUndoneWithThePagesList) {
    constexpr int songTab = 8;
    constexpr int insertId = 1921;
    constexpr int firstPartButtonId = 1944;
    Frame().View().SelectTab(songTab);
    Song& song = Data().synth->sequencerData.song;
    auto* list = Frame().findChild<QListWidget*>(QStringLiteral("ctl1909"));
    ASSERT_NE(list, nullptr);
    const auto click = [this](int id) {
        auto* button = Frame().findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto lines = [list] {
        QStringList all;
        for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
        return all;
    };
    ASSERT_EQ(song.length, 0);
    const QStringList empty = lines();
    click(insertId);
    const QStringList one = lines();
    click(insertId);
    ASSERT_EQ(song.length, 2);
    const QStringList two = lines();
    click(firstPartButtonId);  // part 1 muted in the entry selected
    const QStringList muted = lines();
    ASSERT_NE(muted, two);
    const int32_t mutedMask = SharedLoad(song.entries[SharedLoad(song.current)].playMask);
    ASSERT_NE(mutedMask, 0x0FFF);
    EXPECT_EQ(History().StepCount(), 3);
    EXPECT_TRUE(Frame().windowTitle().startsWith(QLatin1Char('*')));

    Undo();
    EXPECT_EQ(song.length, 2);
    EXPECT_EQ(SharedLoad(song.entries[0].playMask), 0x0FFF);
    EXPECT_EQ(SharedLoad(song.entries[1].playMask), 0x0FFF);
    EXPECT_EQ(lines(), two);
    Undo();
    EXPECT_EQ(song.length, 1);
    EXPECT_EQ(lines(), one);
    Undo();
    EXPECT_EQ(song.length, 0);
    EXPECT_EQ(lines(), empty);
    EXPECT_FALSE(Frame().windowTitle().startsWith(QLatin1Char('*')));
    for (int i = 0; i < 3; ++i) Redo();
    EXPECT_EQ(song.length, 2);
    EXPECT_EQ(lines(), muted);
}

// A key on the part mixer's level slider of part 3 each time: 250 steps,
// of which the newest 200 are kept.
TEST_F(EditHistoryTest, TheHistoryKeepsTwoHundredStepsAndANewEditEndsTheRedo) {
    QSlider* level = SliderAt(spaceMixer, 2);  // the last bound: part 12's
    ASSERT_NE(level, nullptr);
    level->setFocus();
    const int start = level->value();
    std::vector<int> shown{start};
    for (int i = 0; i < 250; ++i) {
        QTest::keyClick(level, i % 2 ? Qt::Key_Down : Qt::Key_Up);
        shown.push_back(level->value());
    }
    ASSERT_NE(shown[50], shown[51]);
    EXPECT_EQ(History().StepCount(), historyDepth);
    int undone = 0;
    while (History().CanUndo()) {
        History().Undo();
        ++undone;
    }
    EXPECT_EQ(undone, historyDepth);
    EXPECT_EQ(level->value(), shown[250 - historyDepth]);
    EXPECT_TRUE(History().IsModified()) << "the loaded project lies beyond the history";
    History().Redo();
    EXPECT_EQ(level->value(), shown[251 - historyDepth]);
    QTest::keyClick(level, Qt::Key_Up);
    EXPECT_FALSE(History().CanRedo());
}

TEST_F(EditHistoryTest, ValuesFromOutsideAreNoStepsButChangeTheProject) {
    QSlider* volume = SliderAt(spaceSound, volumeIndex);
    ASSERT_NE(volume, nullptr);
    volume->setFocus();
    QTest::keyClick(volume, Qt::Key_Down);
    const int edited = volume->value();
    ASSERT_EQ(History().StepCount(), 1);
    History().MarkSaved();
    EXPECT_FALSE(History().IsModified());

    // A learned controller moves the cutoff (posted to its control).
    ParameterControl* cutoff = ControlAt(spaceSound, 16);
    const int cutoffBefore = cutoff->Position();
    SetFromOutside(Data(), 0, spaceSound, 16, 20);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(cutoff->Position(), 108);
    EXPECT_EQ(History().StepCount(), 1);
    EXPECT_TRUE(History().IsModified());
    EXPECT_TRUE(Frame().windowTitle().startsWith(QLatin1Char('*')));

    Undo();
    EXPECT_EQ(volume->value(), edited - 1);
    EXPECT_EQ(cutoff->Position(), 108) << "the outside value stays";
    EXPECT_NE(cutoffBefore, 108);
}

}  // namespace
}  // namespace zendari::test
