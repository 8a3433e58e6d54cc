// The parameter controls on the real oscillator page: keyboard edits reach
// the engine and the value field, outside values arrive through the posted
// event in order, and the context menus come back through the main window.
#include <QCoreApplication>
#include <QImage>
#include <QSlider>
#include <thread>

#include "CZendariSlider.h"
#include "MenuFields.h"
#include "ParameterCatalogue.h"
#include "SequencerButtons.h"
#include "UiEvents.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

// Works the controls as a user or another thread would and follows each change to the engine's
// targets, the value field, the stored records or the posted messages. Some controls are taken
// from the window, others are built in the test from a ControlContext and bound by hand. A menu
// choice is armed with ChooseInNextMenu before the click that opens the menu. Sliders count
// positions from the top, so value and position run in opposite directions: value = range -
// position.
constexpr int osc1WmId = 1022;
// The place of the parameter in spaceSound, which is unrelated to the widget's number above.
constexpr int osc1WmIndex = 1;

// "OSC1 WM": target (64 - p) * 1.98 / 128 + 1e-12, text "   %6.2f" of v / 1.28.
float WmTarget(int position) {
    // Position 61 gives 3 * 1.98 / 128 = 0.0464, position 128 gives -0.99. At 64 only the 1e-12
    // remains, so the middle is not exactly zero. The sum is made in double and then narrowed,
    // hence the comparisons with a tolerance.
    return float((64 - position) * 1.98 / 128 + 1e-12);
}
QString WmText(int position) {
    // Position 64 gives 64 / 1.28 = 50.00, position 61 gives 52.34. The number is padded to six
    // characters after three blanks, and the tests compare the blanks too.
    return QString::asprintf("   %6.2f", (128 - position) / 1.28);
}

using ControlsTest = UiTest;

TEST_F(ControlsTest, KeyboardMovesOsc1WmForThePartBeingEdited) {
    // Parts count from 0 here, so the edits below must land in partTargets[4].
    frame->SelectPart(4);
    auto* slider = Find<CZendariSlider>(osc1WmId);
    ASSERT_NE(slider, nullptr);
    // Compared exactly later on: an untouched part must keep the very same number, not just a
    // close one.
    const float part0Before = E().partTargets[0].F(osc1WmIndex);
    slider->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(slider, Qt::Key_Up);

    EXPECT_EQ(slider->value(), 61) << "Up moves the handle towards position 0, the top";
    EXPECT_NEAR(E().partTargets[4].F(osc1WmIndex), WmTarget(61), 1e-6);
    EXPECT_EQ(E().partTargets[0].F(osc1WmIndex), part0Before) << "part 0 is not being edited";
    EXPECT_EQ(ValueText(osc1WmId), WmText(61));

    // From 61 a page of 4 leads down to 65, past the default, so the reset that follows has
    // something to undo.
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(slider->value(), 65) << "page size 4";

    QTest::keyClick(slider, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(slider->value(), 64) << "keypad 0 returns to the default";
    EXPECT_NEAR(E().partTargets[4].F(osc1WmIndex), WmTarget(64), 1e-6);
    EXPECT_EQ(ValueText(osc1WmId), WmText(64));
}

// This slider runs to 100 and rests at 50, which shows that the reset takes the control's own
// default and not the 64 of the slider above.
TEST_F(ControlsTest, FinePitchKeypadZeroReturnsToFifty) {
    auto* fine = Find<CZendariSlider>(1021);
    fine->setFocus();
    QTest::keyClick(fine, Qt::Key_End);
    ASSERT_EQ(fine->value(), 100);
    QTest::keyClick(fine, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(fine->value(), 50);
    QTest::keyClick(fine, Qt::Key_0);
    EXPECT_EQ(fine->value(), 50) << "the main keyboard's 0 is no reset";
}

// Every kind shows a value from another thread only when the posted event
// is handled, at the position the value asks for.
TEST_F(ControlsTest, OutsideValuesArriveThroughThePostedEvent) {
    struct Case {
        int id;
        int index;
        int value;
        int position;
    };
    // Sliders turn the value round: 127 gives position 128 - 127 = 1. The switch 1108 changes
    // between 63 and 64. The selector 1019 takes 5 as it is, and 127 brings the menu fields to 20,
    // 54 and 15. The order of rows counts where a control appears twice, since each row must start
    // away from its target position.
    const Case cases[] = {
        {osc1WmId, 1, 127, 1}, {osc1WmId, 1, 0, 128}, {1108, 156, 64, 1},  {1108, 156, 63, 0},
        {1019, 155, 5, 5},     {1720, 65, 127, 20},   {1667, 85, 127, 54}, {1810, 238, 127, 15},
    };
    for (const Case& c : cases) {
        CParameterControl* control = ControlById(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        const int before = control->Position();
        ASSERT_NE(before, c.position) << c.id;
        // The thread is joined at once, so the test stays in step, yet the value still comes from
        // outside the window's thread.
        std::thread midi([&] { SetFromOutside(*data, 0, spaceSound, c.index, c.value); });
        midi.join();
        EXPECT_EQ(control->Position(), before) << c.id << ": nothing moves before the event";
        // Delivers what is waiting without running an event loop, so the test decides when the
        // control may move.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(control->Position(), c.position) << c.id << " value " << c.value;
    }
}

TEST_F(ControlsTest, OutsideValuesAreShownInArrivalOrderAndOtherPartsLeaveThePage) {
    auto* slider = Find<CZendariSlider>(osc1WmId);
    std::thread midi([&] {
        for (int value : {10, 90, 30}) SetFromOutside(*data, 0, spaceSound, osc1WmIndex, value);
        // Part 5 is not on the page, so no control has to move for it. Its target is therefore
        // checked before the posted events are handled.
        SetFromOutside(*data, 5, spaceSound, osc1WmIndex, 127);
    });
    midi.join();
    EXPECT_NEAR(E().partTargets[5].F(osc1WmIndex), WmTarget(1), 1e-6)
        << "another part's sound changes at once";
    QCoreApplication::sendPostedEvents();
    // 10, 90 and 30 arrive in this order, so the slider ends at 98, and the target and text below
    // must belong to that position too.
    EXPECT_EQ(slider->value(), 128 - 30) << "the last value to arrive wins";
    EXPECT_NEAR(E().partTargets[0].F(osc1WmIndex), WmTarget(98), 1e-6);
    EXPECT_EQ(ValueText(osc1WmId), WmText(98));
}

// A recording stand-in for the controller map and the morph.
struct RecordedActions final : ParameterMenuActions {
    // Gives the same answer for any control; a test enables the menu items by filling in the
    // state.
    ParameterMenuState StateFor(const ContextTarget&) const override { return state; }
    void Learn(const ContextTarget& t) override {
        learned = t;
        // The count tells a repeated call from none, which the stored target alone could not show.
        ++learns;
    }
    void Forget(const ContextTarget& t) override { forgotten = t; }
    void AssignMorph(const ContextTarget& t, int a, MorphOperation op) override {
        assigned = t;
        axis = a;
        operation = op;
    }
    ParameterMenuState state;
    ContextTarget learned, forgotten, assigned;
    int learns = 0;
    // Starts outside the valid axes, and the operation starts at clear, so neither can match the
    // expected result before AssignMorph is called.
    int axis = -1;
    MorphOperation operation = MorphOperation::clear;
};

TEST_F(ControlsTest, ParameterMenuCommandsReachTheControlThatOpenedIt) {
    RecordedActions actions;
    auto* slider = Find<CZendariSlider>(osc1WmId);
    // Away from the default, so the value handed over with the target, 128 - 40 = 88, is
    // recognisable.
    slider->SetPosition(40);

    ChooseInNextMenu(command::midiLearn);
    RightClick(slider);
    EXPECT_EQ(actions.learns, 0) << "without the controller map the items are disabled";

    frame->SetParameterMenuActions(&actions);
    // Set after the frame was given the address, so the menu has to ask for the state when it
    // opens.
    actions.state = {true, true, true, {}};
    ChooseInNextMenu(command::midiLearn);
    RightClick(slider);
    EXPECT_EQ(actions.learns, 1);
    EXPECT_EQ(actions.learned.control, slider);
    EXPECT_EQ(actions.learned.space, spaceSound);
    EXPECT_EQ(actions.learned.index, osc1WmIndex);
    EXPECT_EQ(actions.learned.value, 128 - 40) << "a slider's value is its range minus position";
    EXPECT_EQ(actions.learned.range, 128);

    // "8D Morph  2 Y", "Assign lower value".
    ChooseInNextMenu(command::morphFirst + 5 * 3 + 1);
    RightClick(slider);
    // The command holds both numbers, five commands to an axis: offset 5 * 3 + 1 is axis 3 with
    // operation 1, the lower value. Axis 3 reads "2 Y" because the axes count 1 X, 1 Y, 2 X, 2 Y
    // from 0.
    EXPECT_EQ(actions.axis, 3);
    EXPECT_EQ(actions.operation, MorphOperation::lower);
    EXPECT_EQ(actions.assigned.index, osc1WmIndex);

    // A mixer slider registers for MIDI learn but shows no menu.
    CZendariSlider mixerSlider(ControlContext{data.get(), frame.get(), frame.get()});
    // The binding lists name, space, index, part, range and default. Here the part is fixed at 2;
    // -1 in its place, as for the cutoff slider below, names no fixed part.
    mixerSlider.BindSlider({"Part Level 3", spaceMixer, 2, 2, 128, 36}, nullptr, 8, 8);
    // Starts as true, so the check below passes only if the helper reports that no menu came up.
    bool shown = true;
    ChooseInNextMenu(command::midiLearn, &shown);
    RightClick(&mixerSlider);
    EXPECT_FALSE(shown);
    // The right click made the slider the target even without a menu, so a command sent straight
    // to the frame must still find it.
    frame->RouteContextCommand(command::midiLearn);
    EXPECT_EQ(actions.learns, 2);
    EXPECT_EQ(actions.learned.space, spaceMixer);
    EXPECT_EQ(actions.learned.control, &mixerSlider);
}

TEST_F(ControlsTest, FixedPartSliderEditsItsOwnPartWhateverPartIsEdited) {
    // Part 7 is edited while the slider belongs to part 2, so a slider that followed the edited
    // part would change the wrong target.
    frame->SelectPart(7);
    CZendariSlider level(ControlContext{data.get(), frame.get(), frame.get()});
    CValueField field;
    level.BindSlider({"Part Level 3", spaceMixer, 2, 2, 128, 36}, &field, 8, 8);
    const float part3 = E().mixTargets[2].F(mixTargetVolume);
    const float part8 = E().mixTargets[7].F(mixTargetVolume);
    const QString text = field.text();
    level.setFocus();
    QTest::keyClick(&level, Qt::Key_End);
    EXPECT_NE(E().mixTargets[2].F(mixTargetVolume), part3);
    EXPECT_EQ(E().mixTargets[7].F(mixTargetVolume), part8);
    EXPECT_NE(field.text(), text);
    // The record of part 2 receives the position, 128 after End. Part 7 must still hold its own
    // default, as storing writes only the slider's own part.
    level.StoreToRecords();
    EXPECT_EQ(data->mixerSettings[2][2], 128);
    EXPECT_EQ(data->mixerSettings[7][2], DefaultPosition(spaceMixer, 2, 7));
}

TEST_F(ControlsTest, MenuFieldsTakeTheChosenEntry) {
    struct Case {
        int id;
        int command;
        int position;
        const char* text;
    };
    // For the inputs the menu order is not the code order: entry 3 is position 11, entry 15 is
    // position 0, entry 16 is position 16. In the source and destination rows the two agree. The
    // texts are those of the field, which may be shorter than the menu's.
    const Case cases[] = {
        {1728, command::sourceFirst + 13, 13, "ModWheel"},
        {1728, command::sourceFirst + 20, 20, "Sequencer B"},
        {1673, command::destinationFirst + 77, 77, "Amp overdrive"},
        {1673, command::destinationFirst + 0, 0, "Pitch"},
        {1810, command::inputFirst + 3, 11, "Osc1 sh"},  // "Oscillator 1 subharmonic"
        {1810, command::inputFirst + 15, 0, "(open)"},
        {1810, command::inputFirst + 16, 16, "MultiOsc"},  // "Multi oscillator"
    };
    for (const Case& c : cases) {
        auto* field = Find<CZendariMenuField>(c.id);
        ASSERT_NE(field, nullptr) << c.id;
        ChooseInNextMenu(c.command);
        RightClick(field);
        EXPECT_EQ(field->Position(), c.position) << c.id << " command " << c.command;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.text));
    }
    // The left button opens the same menu.
    auto* source = Find<CZendariMenuField>(1728);
    ChooseInNextMenu(command::sourceFirst + 5);
    QTest::mouseClick(source, Qt::LeftButton);
    EXPECT_EQ(source->Position(), 5);
}

TEST_F(ControlsTest, ArpKeyWithCtrlGoesToAllSixteenStepsNoteTimeAndVoicesFields) {
    const ControlContext context{data.get(), frame.get(), frame.get()};
    // Held by pointer because Qt widgets can be neither copied nor moved. All sixteen must exist
    // before the Ctrl choice, which has to reach each of them.
    std::vector<std::unique_ptr<CZendariArpKeyField>> steps;
    for (int step = 0; step < 16; ++step) {
        steps.push_back(std::make_unique<CZendariArpKeyField>(context));
        steps.back()->Bind({"Arpeggio key", spaceArpKey, step, -1, 8, 0}, nullptr);
    }
    ChooseInNextMenu(command::arpKeyFirst + 2);
    RightClick(steps[5].get());
    EXPECT_EQ(steps[5]->Position(), 2);
    EXPECT_EQ(steps[6]->Position(), 0) << "without Ctrl only the field itself";

    ChooseInNextMenu(command::arpKeyFirst + 3);
    // Key 3 differs from the 2 already set on step 5, so the clicked field too must change along
    // with the others.
    RightClick(steps[5].get(), Qt::ControlModifier);
    for (const auto& field : steps) {
        EXPECT_EQ(field->Position(), 3);
        EXPECT_EQ(field->text(), QStringLiteral("3.key"));
    }

    CZendariNoteTimeField noteTime(context);
    noteTime.Bind({"note time", spaceNoteTime, 0, -1, 17, 4}, nullptr);
    struct NoteCase {
        int length;  // 0 "1/32" .. 5 "1/1"
        int form;    // menu order: standard, triplet, dotted
        int code;
    };
    // Codes run three to a length, in the order triplet, standard, dotted, while the menu lists
    // standard first. Length 2 starts at 3 * 2 = 6, so triplet is 6, standard 7 and dotted 8; the
    // ends of the range are 0 and 17.
    for (const NoteCase& c : {NoteCase{2, 0, 7}, NoteCase{2, 1, 6}, NoteCase{2, 2, 8},
                              NoteCase{0, 1, 0}, NoteCase{5, 2, 17}}) {
        // This menu is never shown. It only serves to look up the command number behind a length
        // and form, which is then chosen in the field's own menu.
        QMenu menu;
        FillNoteTimeMenu(menu);
        QMenu* length = menu.findChildren<QMenu*>().at(c.length);
        const int command = CommandOf(length->actions().at(c.form));
        ChooseInNextMenu(command);
        RightClick(&noteTime);
        EXPECT_EQ(noteTime.Position(), c.code)
            << length->title().toStdString() << " form " << c.form;
        EXPECT_EQ(noteTime.text(),
                  QString::fromUtf8(EntryName(ValueList(spaceNoteTime, 0), c.code).data()));
    }

    CZendariVoicesField voices(context);
    voices.Bind({"max. Voices for Part 3", spaceMixer, 10, 2, 16, 0}, nullptr);
    // The offset is a place in the menu, not a number of voices: 13 stands for 16 voices.
    ChooseInNextMenu(command::voicesFirst + 13);
    QTest::mouseClick(&voices, Qt::LeftButton);
    EXPECT_EQ(voices.text(), QStringLiteral("16")) << "the left button opens the voices menu";
    EXPECT_EQ(data->synth->engine.partMix[2].I(10), 16);
}

TEST_F(ControlsTest, DestinationMenuOffersEveryCodeOnce) {
    QMenu menu;
    FillDestinationMenu(menu);
    // One counter for each code from 0 to 81; the size has to follow the list of destinations, as
    // does the loop at the end. A 0 there means a code left out, a 2 a code offered twice.
    std::vector<int> seen(82, 0);
    // Entries that choose no destination give a negative code and are passed over.
    const auto count = [&](const QMenu& m) {
        for (QAction* a : m.actions())
            if (const int code = DestinationCode(CommandOf(a)); code >= 0) ++seen[code];
    };
    count(menu);
    // The search also finds nested menus, and each is counted by its own entries only, so nothing
    // is counted twice through its parent.
    for (const QMenu* sub : menu.findChildren<QMenu*>()) count(*sub);
    for (int code = 0; code < 82; ++code) EXPECT_EQ(seen[code], 1) << "destination " << code;
}

TEST_F(ControlsTest, MorphRangeMarkerIsPaintedBesideTheHandle) {
    // Built without a window, as only painting is tested here.
    CZendariSlider slider(ControlContext{data.get(), nullptr, nullptr});
    slider.BindSlider({"Filter 1 Cutoff", spaceSound, 16, -1, 128, 64}, nullptr, 8, 8);
    // The size is fixed because both the columns searched and the expected height depend on it.
    slider.resize(40, 220);
    // Counts pixels of exactly the marker's colour in the six columns 33 to 38, so dividing by 6
    // gives the number of rows.
    const auto markerPixels = [&] {
        const QImage image = slider.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 33; x < 39; ++x)
                if (image.pixelColor(x, y) == QColor(0, 96, 160)) ++count;
        return count;
    };
    EXPECT_EQ(markerPixels(), 0);
    slider.SetMorphRange(3, 20, 100);
    // Values 20..100 of 128 span (80/128) of the band 1/11..10/11 of 220 pixels.
    const int expectedRows = int(220 * 9.0 / 11.0 * 80.0 / 128.0);
    // The band is 220 * 9 / 11 = 180 pixels high, and 80 / 128 of it is 112.5, cut to 112. Two
    // rows are allowed for rounding at the ends.
    EXPECT_NEAR(markerPixels() / 6.0, expectedRows, 2.0);
    slider.ClearMorphRange();
    EXPECT_EQ(markerPixels(), 0);
}

// Records the messages the sequencer buttons post.
class MessageLog final : public QObject {
public:
    // Leaves Qt's own events to QObject and stores the rest as a number counted from QEvent::User
    // with its value. The cast is unchecked, so only ValueEvents may be posted to this object.
    bool event(QEvent* e) override {
        if (e->type() < QEvent::User) return QObject::event(e);
        messages.push_back({e->type() - QEvent::User, static_cast<ValueEvent*>(e)->Value()});
        return true;
    }
    std::vector<std::pair<int, int>> messages;
};

TEST_F(ControlsTest, SequencerButtonsPostTheirMessages) {
    // Declared before the buttons and so destroyed after them, since they keep its address.
    MessageLog log;
    CZendariGroupButtons row(2, 8, &log);
    std::pair<int, int> chosen{-1, -1};
    row.SetChosenHandler([&](int r, int v) { chosen = {r, v}; });
    QTest::mouseClick(row.Button(5), Qt::LeftButton);
    // Messages are posted, not sent, so the log stays empty until they are delivered; only those
    // for the log are handled here.
    QCoreApplication::sendPostedEvents(&log);
    EXPECT_EQ(row.Value(), 5);
    EXPECT_FALSE(row.Button(0)->isChecked()) << "exactly one button is on";
    // The handler receives row and value, while the two messages below carry just the row.
    EXPECT_EQ(chosen, std::make_pair(2, 5));
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], std::make_pair(13, 2)) << "sequencer page message with the row";
    EXPECT_EQ(log.messages[1], std::make_pair(16, 2)) << "then the song page's";

    CZendariStepButton step(7, &log);
    int pressed = -1;
    step.SetPressedHandler([&](int s) { pressed = s; });
    QTest::mouseClick(&step, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(&log);
    EXPECT_EQ(pressed, 7);
    // Steps count from 0 inside and from 1 on the button, in two digits: step 7 shows "08".
    EXPECT_EQ(step.text(), QStringLiteral("08"));
    EXPECT_EQ(step.Shown(), CZendariStepButton::Image::normal) << "the page redraws the row";
    step.Show(CZendariStepButton::Image::current);
    EXPECT_EQ(step.Shown(), CZendariStepButton::Image::current);
    // The log still holds the two messages of the row, so the step's message is the third.
    ASSERT_EQ(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[2].first, 12);

    // Created at 25 %, so the first press gives 50 %.
    CZendariGateButton gate;
    std::vector<int> values;
    // Five presses go once round the four values: after 100 comes 25 again, and the fifth press
    // repeats the first result.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(&gate, Qt::LeftButton);
        values.push_back(gate.Value());
    }
    EXPECT_EQ(values, (std::vector<int>{50, 75, 100, 25, 50}));
    EXPECT_EQ(gate.text(), QStringLiteral("50%"));
}

}  // namespace
}  // namespace zendari::test
