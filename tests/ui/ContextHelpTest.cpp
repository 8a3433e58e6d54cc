// Context help on the real window: Shift+F1 or the toolbar's button, then a
// click, tells the control's name and what it does instead of moving it;
// Escape leaves the mode; every kind of control says what it belongs to and
// how its MIDI learn and 8D menus are reached.
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "CControlToolBar.h"
#include "CMorphPage.h"
#include "ContextHelp.h"
#include "ContextHelpTexts.h"
#include "MainMenu.h"
#include "ParameterHelp.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

// Checks the help mode from two sides. The first three tests send real keys and clicks to the
// window and watch the mode, the checked state of its action, the override cursor and the popup.
// The later ones skip the mode and ask DescribeSpot directly for the name and lines at a point of
// a widget. Controls are found by number, so a test selects the tab that holds a control before it
// clicks there.
class ContextHelpTest : public UiTest {
protected:
    // Finds the mode by object name and throws when it is absent or of another type, since
    // dynamic_cast also yields null for a null pointer. An ASSERT macro cannot do this job here:
    // it returns without a value, which a function returning a reference does not allow.
    CContextHelp& Mode() const {
        auto* mode =
            dynamic_cast<CContextHelp*>(frame->findChild<QObject*>(QStringLiteral("contextHelp")));
        if (!mode) throw std::runtime_error("no context help");
        return *mode;
    }
    // Asks at the middle of the widget, in the widget's own coordinates. The menu actions passed
    // along are the same object the axis test assigns through, so help and assignment work on one
    // state.
    ControlHelp HelpFor(QWidget& widget) const {
        return DescribeSpot(widget, widget.rect().center(),
                            &frame->View().MorphPage().MenuActions());
    }
};

TEST_F(ContextHelpTest, ShiftF1AndAClickOnASliderShowItsNameAndText) {
    frame->View().SelectTab(4);
    auto* cutoff = Find<QSlider>(1052);
    ASSERT_NE(cutoff, nullptr);

    // The key goes to the window, not to the slider: the mode belongs to the window and the click
    // decides later which control is meant.
    QTest::keyClick(frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(Mode().Active());
    EXPECT_TRUE(frame->Action(command::contextHelp)->isChecked()) << "the button stays down";
    // Qt returns null when no override cursor is set, so this must hold before the shape is read
    // in the next check.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);

    QTest::mouseClick(cutoff, Qt::LeftButton);
    EXPECT_FALSE(Mode().Active()) << "one click, one answer";
    EXPECT_FALSE(frame->Action(command::contextHelp)->isChecked());
    // Override cursors form a stack in Qt. Null means that each one set has been restored; one
    // left behind would cover the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QLabel* popup = Mode().Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    const QString text = popup->text();
    // Fragments are searched instead of the full text, one for each thing the help has to tell:
    // name, purpose, owner, MIDI learn and morph menu.
    for (const char* part :
         {"Filter 1 Cutoff", "cutoff frequency", "sound parameter of the program of part 1",
          "MIDI Learn", "8D Morph 1 X"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
    // Escape goes to the popup, as the mode itself is already off. The same pointer is read
    // afterwards, so closing may hide the label but must not delete it at once.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible()) << "Escape closes the help";
}

TEST_F(ContextHelpTest, TheClickThatAsksDoesNotActButTheNextOneDoes) {
    frame->View().SelectTab(4);
    auto* track = Find<QAbstractButton>(1293);
    ASSERT_NE(track, nullptr);
    // The state is remembered, not assumed, so the test holds whether the switch starts on or off.
    const bool was = track->isChecked();

    QTest::keyClick(frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::mouseClick(track, Qt::LeftButton);
    EXPECT_EQ(track->isChecked(), was) << "the switch was only asked about";
    ASSERT_NE(Mode().Popup(), nullptr);
    EXPECT_TRUE(Mode().Popup()->text().contains(QStringLiteral("WaveDelay Tracking On/Off")));
    // The popup is closed first, so that the second click meets only the switch.
    QTest::keyClick(Mode().Popup(), Qt::Key_Escape);

    QTest::mouseClick(track, Qt::LeftButton);
    EXPECT_NE(track->isChecked(), was);
}

TEST_F(ContextHelpTest, EscapeLeavesTheModeStartedByTheToolbarButton) {
    frame->View().SelectTab(1);
    // The tool bar makes its own widget for an action. The cast gives null if there is none or if
    // it is no QToolButton, which the next check catches.
    auto* button = qobject_cast<QToolButton*>(
        frame->ToolBar().widgetForAction(frame->Action(command::contextHelp)));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(Mode().Active());

    QTest::keyClick(frame.get(), Qt::Key_Escape);
    EXPECT_FALSE(Mode().Active());
    EXPECT_FALSE(frame->Action(command::contextHelp)->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    auto* phase = Find<QAbstractButton>(1147);
    ASSERT_NE(phase, nullptr);
    const bool was = phase->isChecked();
    QTest::mouseClick(phase, Qt::LeftButton);
    EXPECT_NE(phase->isChecked(), was) << "controls act again";
    // Nothing was asked about in this test, so no popup may have been made, neither by Escape nor
    // by the ordinary click.
    EXPECT_EQ(Mode().Popup(), nullptr);
}

TEST_F(ContextHelpTest, EachKindOfControlSaysWhatItBelongsToAndHowItsMenusAreReached) {
    // Each row gives the tab to select, the number in the widget's object name "ctl<id>", the
    // exact help name and fragments its text must contain. "Pattern group 2" appears twice on
    // purpose: 1536 on tab 7 speaks of the parts, 1924 on tab 8 of the song entry, so the text
    // follows the control and not just its name.
    const struct {
        int tab;
        int id;
        const char* name;
        std::initializer_list<const char*> says;
    } cases[] = {
        {4, 1052, "Filter 1 Cutoff", {"Slider", "sound parameter", "MIDI Learn", "8D Morph"}},
        {1, 1147, "OSC/NOISE sync'd to Note ON", {"Switch", "sound parameter", "MIDI Learn"}},
        {1, 1019, "OSC1 waveform", {"Selector", "sound parameter", "MIDI Learn"}},
        {1, 1720, "Modulation source 1", {"Click it", "no MIDI Learn"}},
        {6, 1885, "Reverb on/off", {"whole instrument", "no MIDI Learn"}},
        {6, 1630, "Reverb Predelay", {"whole instrument", "no MIDI Learn"}},
        {9, 1421, "Part Level 1", {"part mixer setting of part 1", "no MIDI Learn"}},
        {9, 1452, "max. Voices for Part 1", {"part mixer setting of part 1", "voices"}},
        {9,
         1449,
         "MIDI channel and key range of Part 1",
         {"Set Splitpoint", "part mixer setting of part 1"}},
        {7, 1309, "Sequencer Step 1", {"Step 1 of measure 1 of pattern 1 A 1", "no MIDI Learn"}},
        {7, 1308, "Chord of step 1", {"chord menu", "Step 1 of measure 1"}},
        {7, 1387, "Arpeggio key for step 1", {"all 16 steps", "Step 1 of measure 1"}},
        {7, 1384, "Sequencer Tempo", {"sequencer setting of part 1"}},
        {0, 1980, "Morph 1-X", {"8D axis", "Show 8D Parameterlist"}},
        {0, 1990, "8D pad", {"Ctrl", "8D Morph"}},
        {7, 1170, "Note steps: the pattern ends at step 1", {"end the pattern's notes"}},
        {7, 1157, "Gate time of step 1", {"25 to 50, 75 and 100"}},
        {7, 1153, "Skip step 1", {"no time at all"}},
        {7, 1536, "Pattern group 2", {"every part plays and edits"}},
        {8, 1924, "Pattern group 2", {"song entry"}},
        {8, 1921, "Insert the entry after the selected line", {"Insert >>", "255 entries"}},
        {8, 1909, "The song: select an entry to edit it, or a place to insert", {"repeats"}},
        {0, 34000, "Select sound bank", {"project bank"}},
        {0, 34002, "Number of voices/processor load", {"16v 42%"}},
    };
    for (const auto& c : cases) {
        frame->View().SelectTab(c.tab);
        QWidget* widget = frame->findChild<QWidget*>(QStringLiteral("ctl%1").arg(c.id));
        // A missing widget ends the whole test, rows after it included, while a wrong name or text
        // is reported and the loop goes on.
        ASSERT_NE(widget, nullptr) << c.id;
        const ControlHelp help = HelpFor(*widget);
        EXPECT_EQ(help.name.toStdString(), c.name) << c.id;
        // Joining the lines lets a fragment match whichever line it stands in.
        const QString text = help.lines.join(QLatin1Char(' '));
        for (const char* part : c.says)
            EXPECT_TRUE(text.contains(QString::fromUtf8(part)))
                << c.id << " should say \"" << part << "\": " << text.toStdString();
    }
}

TEST_F(ContextHelpTest, TabsMenusAndThePagesThemselvesDescribeThemselves) {
    QTabBar* tabs = frame->View().Tabs().tabBar();
    // One widget draws all tabs, so the point chooses the answer: the middle of tab 9, not the
    // middle of the bar.
    const ControlHelp tab =
        DescribeSpot(*tabs, tabs->tabRect(9).center(), &frame->View().MorphPage().MenuActions());
    EXPECT_EQ(tab.name.toStdString(), "Part mixer tab");
    EXPECT_TRUE(tab.lines.join(' ').contains(QStringLiteral("twelve parts")));

    QMenuBar* bar = frame->menuBar();
    QAction* midi = nullptr;
    // The text is compared with its mnemonic sign, "&MIDI", while the help name expected below is
    // without it.
    for (QAction* item : bar->actions())
        if (item->text() == QStringLiteral("&MIDI")) midi = item;
    ASSERT_NE(midi, nullptr);
    // No menu actions are given here, so DescribeSpot has to cope with null for a menu title.
    const ControlHelp menu = DescribeSpot(*bar, bar->actionGeometry(midi).center(), nullptr);
    EXPECT_EQ(menu.name.toStdString(), "MIDI menu");
    EXPECT_TRUE(menu.lines.join(' ').contains(QStringLiteral("Panic")));

    frame->View().SelectTab(5);
    const ControlHelp page = HelpFor(*frame->findChild<QWidget*>(QStringLiteral("page107")));
    EXPECT_EQ(page.name.toStdString(), "EG/LFO page");
    EXPECT_TRUE(page.lines.join(' ').contains(QStringLiteral("envelope generators")));

    const ControlHelp newProject =
        HelpFor(*frame->ToolBar().widgetForAction(frame->Action(command::newProject)));
    EXPECT_EQ(newProject.name.toStdString(), "New project");
    EXPECT_TRUE(newProject.lines.join(' ').contains(QStringLiteral("Project > New, key Ctrl+N")))
        << newProject.lines.join(' ').toStdString();
}

TEST_F(ContextHelpTest, AnAssignedParameterNamesItsAxis) {
    frame->View().SelectTab(4);
    CParameterControl* cutoff = ControlById(1052);
    ASSERT_NE(cutoff, nullptr);
    const ParameterBinding& b = cutoff->Binding();
    // Axes count from 0 as 1 X, 1 Y, 2 X, 2 Y, so the 2 passed here must read "axis 2 X" in the
    // help. The target carries the control's binding and its present value.
    frame->View().MorphPage().MenuActions().AssignMorph(
        {cutoff, b.space, b.index, cutoff->ContextValue(), b.range, false}, 2,
        MorphOperation::upper);
    // The help is asked for after the assignment, so its text has to be built from the state of
    // the moment.
    const QString text = HelpFor(cutoff->Widget()).lines.join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("assigned to 8D axis 2 X"))) << text.toStdString();
}

// Every widget of the window that names itself in a tooltip has help under
// that name, and every parameter a sentence of what it does.
TEST_F(ContextHelpTest, EveryControlOfTheWindowHasHelp) {
    int parameters = 0;
    // The search is recursive and no tab is selected, so help must also work for controls on pages
    // that are not showing.
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        if (widget->toolTip().isEmpty() || qobject_cast<QToolBar*>(widget)) continue;
        const ControlHelp help = HelpFor(*widget);
        const std::string what =
            widget->objectName().toStdString() + " \"" + widget->toolTip().toStdString() + "\"";
        EXPECT_EQ(help.name.toStdString(), widget->toolTip().toStdString()) << what;
        EXPECT_FALSE(help.lines.isEmpty()) << what;
        const CParameterControl* control = ParameterControlOf(widget);
        // Only bound controls have a parameter name to look up; others with a tooltip need just a
        // name and some lines.
        if (control && control->IsBound()) {
            ++parameters;
            EXPECT_FALSE(ParameterPurpose(control->Binding().name).isEmpty()) << what;
        }
    }
    // Without a lower limit the test would pass even if the loop found no parameters at all.
    EXPECT_GT(parameters, 300) << "every page's controls were looked at";
}

}  // namespace
}  // namespace zendari::test
