// The "8D Access" page on real widgets: the pad's mapping at two window
// sizes, its drag rules, Ctrl and the right button, the markers; the glide
// and a live-display pass moving an assigned slider; assignments from a
// slider's context menu with their check marks and range markers; the label
// fields, their menu and the parameter list dialog; and the morph travelling
// with a part switch.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <functional>
#include <thread>

#include "CMorphLabelField.h"
#include "CMorphPad.h"
#include "CMorphPage.h"
#include "CZendariMeter.h"
#include "CZendariSlider.h"
#include "CZendariSwitch.h"
#include "ControlTick.h"
#include "MorphAssign.h"
#include "ParameterCatalogue.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

constexpr int osc1WmId = 1022;  // "OSC1 WM", sound parameter 1, range 128
constexpr int osc1Wm = 1;
constexpr int osc2WmId = 1023;  // "OSC2 WM", sound parameter 3
constexpr int osc1WmSwitchId = 1108;  // "OSC1 WM on/off", a switch of sound parameter 156
constexpr int osc2Wm = 3;

int MorphCommand(int axis, MorphOperation operation) {
    return command::morphFirst + morphOperations * axis + static_cast<int>(operation);
}

// When the next pop-up menu opens, hands it to `look` and closes it.
void InspectNextMenu(std::function<void(QMenu&)> look) {
    QTimer::singleShot(0, [look] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        look(*menu);
        menu->close();
    });
}

// Polls until a modal dialog is open, hands it to `look` and accepts it.
void AnswerNextDialog(std::function<void(QDialog&)> look) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        look(*dialog);
        dialog->accept();
    });
    timer->start();
}

class MorphPageTest : public UiTest {
protected:
    CMorphPage& Page() { return frame->View().MorphPage(); }
    CMorphPad& Pad() { return Page().Pad(); }
    float Target(int axis, int part = 0) { return E().partSlots[part].F(slotMorphTarget + axis); }
    float Current(int axis) { return E().partSlots[0].F(slotMorphCurrent + axis); }

    // A point of the pad's reference client (600 x 380) in the widget: the
    // reference is scaled evenly to fit and centred.
    QPointF WidgetPoint(double x, double y) {
        const double s = std::min(Pad().width() / 600.0, Pad().height() / 380.0);
        return {(Pad().width() - 600.0 * s) / 2.0 + x * s,
                (Pad().height() - 380.0 * s) / 2.0 + y * s};
    }
    PadCoordinates ReferencePoint(QPointF at) {
        const double s = std::min(Pad().width() / 600.0, Pad().height() / 380.0);
        return {(at.x() - (Pad().width() - 600.0 * s) / 2.0) / s,
                (at.y() - (Pad().height() - 380.0 * s) / 2.0) / s};
    }
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at = WidgetPoint(x, y);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, Pad().mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QApplication::sendEvent(&Pad(), &event);
    }
    void Click(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, modifiers);
    }
    void ResizeWindow(int width, int height) {
        frame->resize(width, height);
        QCoreApplication::processEvents();
        frame->View().MorphPage().layout()->activate();
        QCoreApplication::processEvents();
    }
    // One monitor pass, taken on another thread and shown when its posted
    // events (the pass, then the controls' outside values) arrive.
    void LivePass() {
        E().running.store(1);
        std::thread monitor([&] { frame->View().RefreshLiveDisplays(); });
        monitor.join();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        E().running.store(0);
    }
    void AssignFromMenu(CZendariSlider* slider, int position, int axis, MorphOperation op) {
        slider->SetPosition(position);
        ChooseInNextMenu(MorphCommand(axis, op));
        RightClick(slider);
    }
    // The check marks of the "8D Morph" sub-menus of a slider's menu.
    std::vector<bool> CheckMarks(CZendariSlider* slider) {
        std::vector<bool> marks;
        InspectNextMenu([&marks](QMenu& menu) {
            for (QMenu* sub : menu.findChildren<QMenu*>())
                if (sub->title().startsWith(QStringLiteral("8D Morph")))
                    marks.push_back(sub->menuAction()->isChecked());
        });
        RightClick(slider);
        return marks;
    }
};

struct PadCase {
    double x, y;  // reference coordinates
    int quadrant;
    double px, py;
};
// The quadrants and positions of these points follow from the pad's
// geometry: u = (x - 300) / 260, w = (190 - y) / 160, d = u - w, s = u + w,
// X = (clamp(|d| - 0.09375, 0.05, 0.95) - 0.05) / 0.9, Y likewise from |s|.
constexpr PadCase padCases[] = {
    {300, 100, 1, 0.465307, 0.465307},
    {430, 190, 2, 0.395859, 0.395859},
    {260, 300, 3, 0.433254, 0.775151},
    {100, 250, 4, 0.278333, 1.0},
};

TEST_F(MorphPageTest, ThePadMapsPointsToTheirQuadrantAtEveryWindowSize) {
    for (const QSize size : {QSize(800, 600), QSize(1600, 1200), QSize(1400, 560)}) {
        ResizeWindow(size.width(), size.height());
        for (const PadCase& c : padCases) {
            for (int axis = 0; axis < 8; ++axis)
                E().partSlots[0].SetF(slotMorphTarget + axis, -1.0f);
            Click(c.x, c.y);
            const int x = 2 * (c.quadrant - 1);
            for (int axis = 0; axis < 8; ++axis) {
                SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << " at "
                                                  << c.x << ", " << c.y << " axis " << axis);
                if (axis == x)
                    EXPECT_NEAR(Target(axis), c.px, 1e-4);
                else if (axis == x + 1)
                    EXPECT_NEAR(Target(axis), c.py, 1e-4);
                else
                    EXPECT_EQ(Target(axis), -1.0f) << "another quadrant's axis";
            }
        }
    }
}

TEST_F(MorphPageTest, DragsKeepToTheirQuadrantUnlessCtrlAndTheRightButtonCentres) {
    Mouse(QEvent::MouseButtonPress, 300, 100, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 430, 190, Qt::LeftButton);  // into quadrant 2: ignored
    EXPECT_NEAR(Target(0), 0.465307, 1e-4);
    EXPECT_EQ(Target(2), 0.0f);
    Mouse(QEvent::MouseMove, 300, 30, Qt::LeftButton);
    EXPECT_NEAR(Target(0), 0.951441, 1e-4) << "the top corner";
    Mouse(QEvent::MouseButtonRelease, 260, 300, Qt::LeftButton);  // let go in quadrant 3
    EXPECT_NEAR(Target(1), 0.951441, 1e-4);
    EXPECT_EQ(Target(5), 0.0f);
    Mouse(QEvent::MouseMove, 300, 100, Qt::LeftButton);
    EXPECT_NEAR(Target(0), 0.951441, 1e-4) << "the drag has ended";

    // With Ctrl every pair follows, wherever the pointer goes.
    Mouse(QEvent::MouseButtonPress, 260, 300, Qt::LeftButton, Qt::ControlModifier);
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(Target(2 * q), 0.433254, 1e-4) << "quadrant " << q + 1;
        EXPECT_NEAR(Target(2 * q + 1), 0.775151, 1e-4) << "quadrant " << q + 1;
    }
    Mouse(QEvent::MouseMove, 430, 190, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 430, 190, Qt::LeftButton);
    for (int axis = 0; axis < 8; ++axis) EXPECT_NEAR(Target(axis), 0.395859, 1e-4);

    Mouse(QEvent::MouseButtonPress, 100, 250, Qt::RightButton);
    for (int axis = 0; axis < 8; ++axis) EXPECT_EQ(Target(axis), 0.5f) << "axis " << axis;
}

TEST_F(MorphPageTest, MarkersAreDrawnWhereTheCurrentPositionsMapBack) {
    const float positions[8] = {0.2f, 0.9f, 1.0f, 0.0f, 0.5f, 0.5f, 0.75f, 0.3f};
    for (int axis = 0; axis < 8; ++axis)
        E().partSlots[0].SetF(slotMorphCurrent + axis, positions[axis]);
    for (const QSize size : {QSize(800, 600), QSize(1600, 1200)}) {
        ResizeWindow(size.width(), size.height());
        const QImage image = Pad().grab().toImage();
        for (int q = 1; q <= 4; ++q) {
            SCOPED_TRACE(::testing::Message() << size.width() << " quadrant " << q);
            const QPointF at = Pad().MarkerAt(q);
            const PadPoint back = PadPointAt(ReferencePoint(at));
            EXPECT_EQ(back.quadrant, q);
            EXPECT_NEAR(back.x, positions[2 * q - 2], 1e-6);
            EXPECT_NEAR(back.y, positions[2 * q - 1], 1e-6);
            const qreal ratio = image.devicePixelRatio();
            EXPECT_EQ(image.pixelColor((at * ratio).toPoint()), QColor(200, 40, 30))
                << "the marker is painted there";
        }
    }
}

TEST_F(MorphPageTest, AssignmentsFromTheSliderMenuMarkTheSliderAndTheLivePassMovesIt) {
    auto* wm = Find<CZendariSlider>(osc1WmId);
    ASSERT_NE(wm, nullptr);
    AssignFromMenu(wm, 40, 0, MorphOperation::upper);   // value 88 at position 1
    AssignFromMenu(wm, 100, 0, MorphOperation::lower);  // value 28 at position 0
    EXPECT_EQ(CheckMarks(wm),
              (std::vector<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(wm->MorphAxis(), 0);
    EXPECT_EQ(wm->MorphUpper(), 88);
    EXPECT_EQ(wm->MorphLower(), 28);
    EXPECT_FALSE(Find<CZendariSlider>(osc2WmId)->HasMorphRange());

    // Quadrant 1's X to its far end with the fastest glide: the current
    // position follows at the next 100th tick, and the next live pass moves
    // the slider to 128 - trunc(1.003 x 88).
    auto* speed = Find<CZendariSlider>(morphSpeedId);
    speed->setValue(128);
    Click(300, 20);  // beyond the top corner: X = Y = 1
    ASSERT_EQ(Target(0), 1.0f);
    while (E().tickCounter.load() % 100 != 99) ControlTick(*synth);
    EXPECT_EQ(Current(0), 0.0f);
    ControlTick(*synth);
    EXPECT_NEAR(Current(0), 1.0, 1e-3);
    EXPECT_EQ(wm->value(), 100) << "nothing moves before the live pass";
    LivePass();
    EXPECT_EQ(wm->value(), 40);
    EXPECT_NEAR(E().partTargets[0].F(osc1Wm), (64 - 40) * 1.98 / 128 + 1e-12, 1e-6)
        << "and applied";

    // Moving the parameter to axis 2 Y moves the check mark and the marker.
    AssignFromMenu(wm, 64, 3, MorphOperation::center);
    EXPECT_EQ(CheckMarks(wm),
              (std::vector<bool>{false, false, false, true, false, false, false, false}));
    EXPECT_EQ(wm->MorphAxis(), 3);
    EXPECT_EQ(wm->MorphUpper(), 128);
    EXPECT_EQ(wm->MorphLower(), 0);
    AssignFromMenu(wm, 64, 3, MorphOperation::clear);
    EXPECT_FALSE(wm->HasMorphRange());
    EXPECT_FALSE(AxisCarries(*data, 3, spaceSound, osc1Wm));
}

TEST_F(MorphPageTest, ASwitchAssignedOnAndOffFollowsItsAxis) {
    auto* wm = Find<CZendariSwitch>(osc1WmSwitchId);
    ASSERT_NE(wm, nullptr);
    wm->SetPosition(1);
    ChooseInNextMenu(MorphCommand(0, MorphOperation::upper));
    RightClick(wm);
    wm->SetPosition(0);
    ChooseInNextMenu(MorphCommand(0, MorphOperation::lower));
    RightClick(wm);
    ASSERT_TRUE(AxisCarries(*data, 0, spaceSound, 156));

    Find<CZendariSlider>(morphSpeedId)->setValue(128);
    for (const bool far : {true, false}) {
        Click(far ? 300 : 310, far ? 20 : 180);  // quadrant 1 with X at 1, then at 0
        for (int tick = 0; tick < 100; ++tick) ControlTick(*synth);
        LivePass();
        EXPECT_EQ(wm->isChecked(), far) << "axis at " << (far ? 1 : 0);
    }
}

TEST_F(MorphPageTest, LabelFieldsTheirMenuAndTheParameterList) {
    auto* field = Find<CMorphLabelField>(morphLabelFirstId + 2);  // "Morph 2-X"
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Morph 2-X"));
    EXPECT_EQ(field->toolTip(), QStringLiteral("Morph 2-X"));
    EXPECT_EQ(ControlFor(*data, spaceMorphAxis, 301), field) << "registered for outside values";
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Brightness and bite"));
    EXPECT_EQ(field->text(), QStringLiteral("Brightness and ")) << "at most 15 characters";
    frame->View().StorePages();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data->currentLabels[0][32])),
              "Brightness and ");

    // A value from outside moves the axis target directly.
    SetFromOutside(*data, 0, spaceMorphAxis, 301, 127);
    EXPECT_EQ(Target(2), 1.0f);

    // "MIDI Learn" and "MIDI Forget" go to the controller map attached to the
    // morph's menu actions; without one they are disabled.
    struct Learned final : ParameterMenuActions {
        ParameterMenuState StateFor(const ContextTarget&) const override {
            return {true, false, false, {}};
        }
        void Learn(const ContextTarget& t) override { learned = t; }
        void Forget(const ContextTarget&) override {}
        void AssignMorph(const ContextTarget&, int, MorphOperation) override {}
        ContextTarget learned;
    } learn;
    bool learnEnabled = true;
    InspectNextMenu(
        [&](QMenu& menu) { learnEnabled = FindCommand(menu, command::midiLearn)->isEnabled(); });
    RightClick(field);
    EXPECT_FALSE(learnEnabled);
    CMorphMenuActions& actions = Page().MenuActions();
    actions.SetLearnActions(&learn);
    ChooseInNextMenu(command::midiLearn);
    RightClick(field);
    EXPECT_EQ(learn.learned.control, field);
    EXPECT_EQ(learn.learned.space, spaceMorphAxis);
    EXPECT_EQ(learn.learned.index, 301);
    actions.SetLearnActions(nullptr);

    // The parameter list of axis 2 X, in entry order.
    for (const auto& [id, axis] : {std::pair{osc2WmId, 2}, {osc1WmId, 2}, {1020, 4}})
        AssignFromMenu(Find<CZendariSlider>(id), 10, axis, MorphOperation::upper);
    QString title;
    QStringList names;
    AnswerNextDialog([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("parameterList"));
        for (int i = 0; list && i < list->count(); ++i) names.push_back(list->item(i)->text());
    });
    ChooseInNextMenu(command::morphParameterList);
    RightClick(field);
    EXPECT_EQ(title, QStringLiteral("8D Parameter 2 X"));
    EXPECT_EQ(names, (QStringList{"OSC2 WM", "OSC1 WM"}));
}

TEST_F(MorphPageTest, PositionsAssignmentsAndLabelsTravelWithAPartSwitch) {
    auto* wm = Find<CZendariSlider>(osc1WmId);
    AssignFromMenu(wm, 30, 5, MorphOperation::upper);
    Click(260, 300);  // quadrant 3
    auto* label = Find<CMorphLabelField>(morphLabelFirstId + 5);
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("Part 1 axis"));

    frame->SelectPart(1);
    EXPECT_EQ(label->text(), QStringLiteral("Morph 3-Y"));
    EXPECT_FALSE(wm->HasMorphRange()) << "part 2 has no assignments";
    EXPECT_EQ(Target(4, 1), 0.0f);
    label->selectAll();
    QTest::keyClicks(label, QStringLiteral("Part 2 axis"));

    frame->SelectPart(0);
    EXPECT_EQ(label->text(), QStringLiteral("Part 1 axis"));
    EXPECT_EQ(wm->MorphAxis(), 5);
    EXPECT_EQ(wm->MorphUpper(), 98);
    // Positions travel as stored: trunc(128 x position) / 128.
    EXPECT_FLOAT_EQ(Target(4), std::trunc(128 * 0.433254) / 128);
    EXPECT_FLOAT_EQ(Target(5), std::trunc(128 * 0.775151) / 128);
    frame->SelectPart(1);
    EXPECT_EQ(label->text(), QStringLiteral("Part 2 axis"));
}

TEST_F(MorphPageTest, TheMeterShowsTheCurrentPartsAmplifier) {
    auto* meter = Find<CZendariMeter>(morphMeterId);
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->Image(), 23);
    frame->SelectPart(2);
    E().partSlots[2].SetF(slotPeakAmp, 1.0f);   // a peak of 1.0: image 7
    E().partSlots[0].SetF(slotPeakAmp, 0.01f);  // another part's level is not shown
    LivePass();
    EXPECT_EQ(meter->Image(), 7);
}

// The page's "Volume" is the second control of "AMP Volume": when another
// slider of it is bound later (the amplifier page), each follows the other.
TEST_F(MorphPageTest, TheVolumeSliderFollowsTheAmplifiersSlider) {
    auto* volume = Find<CZendariSlider>(morphVolumeId);
    ASSERT_EQ(volume->Binding().index, 20);
    CZendariSlider amp(ControlContext{data.get(), frame.get(), frame.get()});
    amp.BindSlider({"AMP Volume", spaceSound, 20, -1, 128, 64}, nullptr, 8, 8);
    ASSERT_EQ(ControlFor(*data, spaceSound, 20), &amp);
    amp.setValue(20);
    LivePass();
    EXPECT_EQ(volume->value(), 20);
    volume->setFocus();
    QTest::keyClick(volume, Qt::Key_Down);
    EXPECT_EQ(amp.value(), volume->value());
    EXPECT_NE(amp.value(), 20);
}

}  // namespace
}  // namespace zendari::test
