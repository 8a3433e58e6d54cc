// MIDI learn on real widgets: "MIDI Learn" from a slider's context menu
// takes the next controller played, whose moves then drive the slider (from
// the live-display pass); "Controller assignment..." lists it and forgets
// the selected line; an 8D label field learns too; "MIDI Forget" clears a
// control's controllers; the map is written at exit.
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "ContextMenus.h"
#include "MainMenu.h"
#include "PartEvents.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int filterAmpTab = 4;
constexpr int volumeIndex = 20;  // "AMP Volume", a slider always in use
constexpr int morphTab = 0;
constexpr int firstLabelField = 1980;  // "Morph 1-X", space 10 at index 299

// The enable states of "MIDI Learn" and "MIDI Forget" in the next pop-up
// menu, which is then closed.
struct LearnItems {
    bool learn = false;
    bool forget = false;
};
void ReadNextMenu(LearnItems& items) {
    QTimer::singleShot(0, [&items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        if (QAction* a = FindCommand(*menu, command::midiLearn)) items.learn = a->isEnabled();
        if (QAction* a = FindCommand(*menu, command::midiForget)) items.forget = a->isEnabled();
        menu->close();
    });
}

class ControllerLearn : public WindowFilesTest {
protected:
    QWidget& Volume() const { return *WidgetAt(spaceSound, volumeIndex); }
    void Controller(int controller, int value) {
        PlayMidi({Message(midiController | MidiChannelOf(0), controller, value)});
        MonitorPass();
    }
    void Command(QWidget& control, int command) {
        ChooseInNextMenu(command);
        RightClick(&control);
    }
    LearnItems Items(QWidget& control) {
        LearnItems items;
        ReadNextMenu(items);
        RightClick(&control);
        return items;
    }
    ControllerMap& Map() const { return app->Files().controllerMap; }
};

TEST_F(ControllerLearn, ALearnedControllerDrivesTheSliderIsListedForgottenAndWrittenAtExit) {
    Frame().View().SelectTab(filterAmpTab);
    const LearnItems fresh = Items(Volume());
    EXPECT_TRUE(fresh.learn);
    EXPECT_FALSE(fresh.forget) << "nothing to forget yet";

    Command(Volume(), command::midiLearn);
    EXPECT_TRUE(LearnArmed(Map()));
    Controller(20, 0);
    EXPECT_EQ(AssignmentOf(Map(), 20).index, volumeIndex);
    EXPECT_EQ(ControlAt(spaceSound, volumeIndex)->Position(), 128) << "value 0: the bottom";
    const float bottom = E().partTargets[0].F(volumeIndex);
    Controller(20, 127);
    EXPECT_EQ(ControlAt(spaceSound, volumeIndex)->Position(), 0) << "value 127: the top";
    EXPECT_GT(E().partTargets[0].F(volumeIndex), bottom) << "applied: louder at the top";
    EXPECT_TRUE(Items(Volume()).forget);

    // The dialog lists it and forgets the line chosen.
    bool listed = false;
    WhenModalOpens([&](QWidget& dialog) {
        auto& list = ControlIn<QListWidget>(dialog, 1744);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MIDI controller assignment"));
        EXPECT_EQ(list.count(), 128);
        listed = list.item(20)->text() == QStringLiteral("020 : AMP Volume");
        EXPECT_EQ(list.item(21)->text(), QStringLiteral("021 : <not assigned>"));
        list.setCurrentRow(20);
        dialog.findChild<QPushButton*>(QStringLiteral("forgetButton"))->click();
        EXPECT_EQ(list.item(20)->text(), QStringLiteral("020 : <not assigned>"));
        ControlIn<QPushButton>(dialog, 8).click();
    });
    Frame().Action(command::controllerAssignment)->trigger();
    EXPECT_TRUE(listed);
    Controller(20, 64);
    EXPECT_EQ(ControlAt(spaceSound, volumeIndex)->Position(), 0) << "forgotten: it moves nothing";

    // An 8D label field learns its axis; "MIDI Forget" on the slider clears
    // what it learned.
    Frame().View().SelectTab(morphTab);
    QWidget* label = Frame().findChild<QWidget*>(QStringLiteral("ctl%1").arg(firstLabelField));
    ASSERT_NE(label, nullptr);
    Command(*label, command::midiLearn);
    Controller(21, 127);
    EXPECT_EQ(AssignmentOf(Map(), 21).space, spaceMorphAxis);
    EXPECT_EQ(AssignmentOf(Map(), 21).index, 299);
    Frame().View().SelectTab(filterAmpTab);
    Command(Volume(), command::midiLearn);
    Controller(22, 10);
    Command(Volume(), command::midiForget);
    EXPECT_FALSE(AssignmentOf(Map(), 22).Assigned());

    Quit();
    const Bytes file = LoadBytes(Path("Project/ZDMIDI.zdm"));
    ASSERT_EQ(file.size(), 512u);
    EXPECT_EQ(U16(file, 2 * 21), spaceMorphAxis);
    EXPECT_EQ(U16(file, 256 + 2 * 21), 299);
    EXPECT_EQ(U16(file, 2 * 20), 0xFFFF) << "not assigned";
    EXPECT_EQ(U16(file, 2 * 22), 0xFFFF);
}

// A map file that cannot be read is told at start and never replaced: what
// was learned is told as not saved at exit.
class UnreadableControllerMap : public ControllerLearn {
protected:
    void PrepareDataFolder() override {
        std::filesystem::create_directories(folder / "Project" / "ZDMIDI.zdm" / "inside");
    }
};

TEST_F(UnreadableControllerMap, IsToldAtStartAndTheLearnedMapAsNotSavedAtExit) {
    EXPECT_TRUE(Told(QStringLiteral("ZDMIDI.zdm")));
    told.clear();
    Frame().View().SelectTab(filterAmpTab);
    Command(Volume(), command::midiLearn);
    Controller(30, 1);
    ASSERT_TRUE(AssignmentOf(Map(), 30).Assigned());
    Quit();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, QStringLiteral("Controller map error"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Project" / "ZDMIDI.zdm" / "inside"));
}

}  // namespace
}  // namespace zendari::test
