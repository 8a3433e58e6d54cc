// The editor view and the oscillator page: the bindings agree with the
// parameter catalogue, the module-skip mask greys the oscillators' controls,
// the tabs, the meter image rule, and the live displays that the monitor
// thread asks for through a posted event.
#include <QCoreApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <cmath>
#include <set>
#include <thread>

#include "CParameterPage.h"
#include "LiveLevels.h"
#include "PageTables.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

using PagesTest = UiTest;

// Each table row is compared with the widget that carries its id and with the catalogue entry for
// its space and index, so a name, default or range that differs in one of them fails under that
// row's id.
TEST_F(PagesTest, OscillatorBindingsAgreeWithTheCatalogue) {
    const PageTable& table = OscillatorPageTable();
    EXPECT_EQ(table.controls.size(), 47u);
    std::set<int> ids;
    for (const ControlRow& row : table.controls) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id";
        QWidget* widget = Find<QWidget>(row.id);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(row.name));
        EXPECT_EQ(NameOf(row.space, row.index), row.name);
        EXPECT_EQ(DefaultPosition(row.space, row.index), row.defaultPosition);
        EXPECT_EQ(ParameterControlOf(widget)->Position(), row.defaultPosition);
        // Only slider rows have their range compared with the catalogue's highest position; other
        // kinds pass without this check.
        if (row.kind == PageControlKind::slider) {
            EXPECT_EQ(MaxPosition(row.space, row.index), row.range);
        }
        // The lookup by space and index has to give the very control that sits on this widget, or
        // a value set from outside would move a different one.
        EXPECT_EQ(ControlFor(*data, row.space, row.index), ParameterControlOf(widget))
            << "registered for values from outside";
    }
}

// The mask is written straight into the first part's slot, and each control is checked both ways:
// the listed ones grey, the rest enabled.
TEST_F(PagesTest, ModuleSkipBitsGreyOnlyTheirOscillator) {
    struct Case {
        int bit;
        std::set<int> greyed;
    };
    const Case cases[] = {
        {0, {1019, 1020, 1021, 1022, 1105, 1108, 1135}},
        {1, {1001, 1003, 1007, 1023, 1085, 1096, 1114, 1129, 1139, 1810}},
        {2, {1034, 1035, 1036, 1037, 1092, 1099, 1142, 1821}},
    };
    for (const Case& c : cases) {
        // This assigns the whole mask and drops the bit of the case before. Case 1 writes 2, so it
        // also shows that the controls greyed for bit 0 come back.
        E().partSlots[0].SetU(slotSkipMask, 1u << c.bit);
        frame->View().RefreshPartFlags(false);
        for (const ControlRow& row : OscillatorPageTable().controls) {
            const bool greyed = c.greyed.count(row.id) > 0;
            EXPECT_EQ(Find<QWidget>(row.id)->isEnabled(), !greyed)
                << "bit " << c.bit << " control " << row.id;
        }
    }
    // The last case left the mask at 4; clearing it must bring that oscillator's controls back as
    // well.
    E().partSlots[0].SetU(slotSkipMask, 0);
    frame->View().RefreshPartFlags(false);
    for (const ControlRow& row : OscillatorPageTable().controls)
        EXPECT_TRUE(Find<QWidget>(row.id)->isEnabled()) << row.id;
}

TEST_F(PagesTest, TenTabsInOrderWithTheSongBeforeThePartMixer) {
    const QStringList titles = {"8D Access", "Oscillator", "Wave mixer", "Formant", "Filter/Amp",
                                "EG/LFO",    "Effect",     "Sequencer",  "Song",    "Part mixer"};
    QTabWidget& tabs = frame->View().Tabs();
    ASSERT_EQ(tabs.count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tabs.tabText(i), titles[i]);
    EXPECT_EQ(tabs.currentIndex(), 0) << "the 8D page shows first";
    frame->View().SelectTab(8);
    EXPECT_EQ(tabs.currentWidget(), &frame->View().PageArea(8));
    // The page's object name is checked besides the title, so a right title over a wrong page
    // still fails.
    EXPECT_EQ(frame->View().PageArea(8).widget()->objectName(), QStringLiteral("page187"));
    frame->View().SelectTab(9);
    EXPECT_EQ(frame->View().PageArea(9).widget()->objectName(), QStringLiteral("page120"));
}

TEST_F(PagesTest, TabMovesThroughAGroupRowByRow) {
    frame->View().SelectTab(1);
    Find<QWidget>(1019)->setFocus();
    std::vector<int> visited;
    // Each key goes to whichever widget has the focus by then, so the walk follows the real tab
    // chain. The start, 1019, is not recorded; six steps cover the rest of its group and the
    // seventh enters the next one.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Dropping the three-letter prefix leaves the id: "ctl1105" gives 1105.
        visited.push_back(QApplication::focusWidget()->objectName().mid(3).toInt());
    }
    // Waveform, then Track, Detune, WM, then Coarse, Fine, WM, then Oscillator 2.
    EXPECT_EQ(visited, (std::vector<int>{1105, 1135, 1108, 1020, 1021, 1022, 1129}));
}

// Loud levels have low image numbers. Zero, negative and NaN levels have no usable logarithm and
// must still give 23. At 10.0, d = 84/76 and 24 d^2 = 29.3, so 24 - 29 = -5 is kept to 0.
TEST(MeterImage, TwentyFourImagesOnTheDecibelScale) {
    struct Case {
        float level;
        int image;
    };
    // d = (20 log10 v + 64) / 76, image 24 - trunc(24 d^2) within 0..23.
    const Case cases[] = {
        {1.0f, 7},   // 24 - trunc(24 * (64/76)^2) = 24 - 17
        {0.5f, 11},  // d = 0.76289, 24 d^2 = 13.97
        {0.1f, 16},  // d = 0.57895, 24 d^2 = 8.04
        {0.001f, 23},        {0.0f, 23},    {-1.0f, 23},
        {std::nanf(""), 23}, {0.0011f, 23},  // d^2 small: 24 - 0 kept to 23
        {10.0f, 0},                          // d > 1: kept to 0
    };
    for (const Case& c : cases) EXPECT_EQ(MeterImage(c.level), c.image) << c.level;
}

// The monitor thread is joined before events are delivered, which separates what the thread does
// itself from what its posted event does later.
TEST_F(PagesTest, LiveDisplaysArePostedByTheMonitorAndShownOnTheInterfaceThread) {
    PartSlotArray& part0 = E().partSlots[0];
    part0.SetU(slotSkipMask, 0);
    frame->View().RefreshPartFlags(true);
    // The bit is set with no refresh after it, so the control can only turn grey through the live
    // display pass.
    part0.SetU(slotSkipMask, 1u << 1);
    part0.SetF(slotPeakFilter1, 4096.0f * 4096.0f);
    part0.SetF(slotPeakAmp, 0.25f);
    E().globals.SetF(globalPeakLeft, 0.25f);
    QWidget* osc2Coarse = Find<QWidget>(1001);
    ASSERT_TRUE(osc2Coarse->isEnabled());

    std::thread monitor([&] { frame->View().RefreshLiveDisplays(); });
    monitor.join();
    // Delivers waiting events at once, without an event loop; an event posted by mistake would
    // take effect here.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(osc2Coarse->isEnabled()) << "nothing happens while the engine is not running";
    EXPECT_EQ(part0.F(slotPeakAmp), 0.25f) << "and no register is taken";

    E().running.store(1);
    // The thread object can be reused because it was joined; assigning to a joinable one would end
    // the program.
    monitor = std::thread([&] { frame->View().RefreshLiveDisplays(); });
    monitor.join();
    EXPECT_TRUE(osc2Coarse->isEnabled()) << "the monitor thread only posts";
    EXPECT_EQ(part0.F(slotPeakAmp), 0.0f) << "the pass takes and clears the peaks";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(osc2Coarse->isEnabled()) << "the part refresh runs when the event arrives";
    E().running.store(0);
}

// The registers hold squared peaks, so each level is a square root: 0.36 gives 0.6, and the
// master's 0.04 gives 0.2, doubled to 0.4.
TEST(LiveLevels, PeaksBecomeAmplitudes) {
    auto synth = MakeSynth();
    Engine& e = synth->engine;
    e.partSlots[3].SetF(slotPeakFilter1, 4096.0f * 4096.0f);  // filter inputs / 4096
    e.partSlots[3].SetF(slotPeakFilter2, 2048.0f * 2048.0f);
    e.partSlots[3].SetF(slotPeakAmp, 0.36f);
    e.partSlots[3].SetF(slotPeakPart, 0.81f);
    e.globals.SetF(globalPeakLeft, 0.25f);  // master doubled
    e.globals.SetF(globalPeakRight, 0.04f);
    const LiveLevels levels = TakeLiveLevels(e);
    EXPECT_FLOAT_EQ(levels.part[3][levelFilter1], 1.0f);
    EXPECT_FLOAT_EQ(levels.part[3][levelFilter2], 0.5f);
    EXPECT_FLOAT_EQ(levels.part[3][levelAmp], 0.6f);
    EXPECT_FLOAT_EQ(levels.part[3][levelPart], 0.9f);
    EXPECT_FLOAT_EQ(levels.masterLeft, 1.0f);
    EXPECT_FLOAT_EQ(levels.masterRight, 0.4f);
    // Taking the levels also resets the registers, so the next pass reports only peaks that came
    // after this one.
    EXPECT_EQ(e.partSlots[3].F(slotPeakPart), 0.0f);
    EXPECT_EQ(e.globals.F(globalPeakLeft), 0.0f);
}

}  // namespace
}  // namespace zendari::test
