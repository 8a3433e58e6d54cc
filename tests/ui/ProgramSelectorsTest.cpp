// The toolbar's bank and program selectors and the program store on real
// files: part switching with Ctrl+F10 shows the part's bank and program, a
// MIDI program change loads its part's program and moves the selectors only
// for the part being edited, a choice in the selectors loads the program
// into the part being edited, and the part buttons name their programs.
#include <QComboBox>
#include <QSlider>

#include "BankFile.h"
#include "CControlToolBar.h"
#include "CZendariChannelField.h"
#include "CPartButton.h"
#include "FileSafety.h"
#include "PartEvents.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int cutoffIndex = 16;        // "Filter 1 Cutoff"
constexpr int channelMenuFirst = 32877;  // "Channel 1" of the channel menu

// The engine's cutoff target for the slider at `position` (128 - position
// over 128, kept off zero).
float CutoffTarget(int position) {
    return float((128 - position) / 128.0 + 1e-12);
}

// Bank 3, "Strings", on file: program n is named "Program <n+1>" and has the
// cutoff slider at position 10 + n.
class ProgramSelectors : public WindowFilesTest {
protected:
    void PrepareDataFolder() override {
        auto bank = std::make_unique<Bank>();
        MakeNewBank(*bank, DefaultProgram(), DefaultLabels());
        const NameField name = MakeName("Strings");
        std::copy(name.begin(), name.end(), bank->header.begin());
        for (int n = 0; n < programsPerBank; ++n) {
            bank->names[n] = MakeName("Program " + std::to_string(n + 1));
            bank->records[n][cutoffIndex] = uint8_t(10 + n);
        }
        std::filesystem::create_directories(folder / "Bank");
        ASSERT_TRUE(SaveFileSafely(BankFilePath(folder, 3), BankImage(*bank)).Ok());
    }

    QComboBox& Banks() const { return Frame().ToolBar().BankSelector(); }
    QComboBox& Programs() const { return Frame().ToolBar().ProgramSelector(); }
    // Bank select 3 and a program change on the part's channel, as played.
    void ProgramChange(int part, int bank, int program) {
        const int channel = MidiChannelOf(part);
        PlayMidi({Message(midiController | channel, ccBankSelect, bank),
                  Message(midiProgramChange | channel, program)});
        MonitorPass();
    }
    int ShownCutoff() const { return ControlAt(spaceSound, cutoffIndex)->Position(); }
};

TEST_F(ProgramSelectors, PartSwitchAndMidiProgramChangesKeepTheSelectorsOnThePartBeingEdited) {
    // The template plays drums on part 10 (channel 10, whose program changes
    // the drum parts ignore): part 10 moves to channel 11 with its channel
    // menu on the part mixer.
    auto* channel = Frame().findChild<CZendariChannelField*>(QStringLiteral("ctl1471"));
    ASSERT_NE(channel, nullptr);
    channel->OnContextCommand(channelMenuFirst + 10, ContextTarget{});
    ASSERT_NE(MidiChannelOf(9), MidiChannelOf(0));
    ASSERT_NE(MidiChannelOf(1), MidiChannelOf(9));
    EXPECT_EQ(Banks().currentText(), QStringLiteral("Project bank"));
    EXPECT_EQ(Banks().count(), 129);
    EXPECT_EQ(Banks().itemText(3), QStringLiteral("003 Strings"));
    EXPECT_EQ(Banks().itemText(4), QStringLiteral("004 (empty bank)"));
    EXPECT_EQ(Programs().count(), 12) << "the project bank lists twelve programs";
    EXPECT_EQ(Programs().currentIndex(), 0);

    // Part 10 is not being edited: its sound changes, the selectors stay.
    ProgramChange(9, 3, 5);
    EXPECT_EQ(Store().bankNumber[9], 3);
    EXPECT_EQ(Store().programNumber[9], 5);
    EXPECT_EQ(E().partTargets[9].F(cutoffIndex), CutoffTarget(15)) << "the program sounds";
    EXPECT_EQ(Banks().currentIndex(), 0);
    EXPECT_EQ(Programs().currentIndex(), 0);
    EXPECT_EQ(Frame().ToolBar().PartButton(9).toolTip(), QStringLiteral("Program 6"));

    Press(Qt::Key_F10);
    EXPECT_EQ(Data().editedPart, 9);
    EXPECT_EQ(Banks().currentText(), QStringLiteral("003 Strings"));
    EXPECT_EQ(Programs().count(), 128);
    EXPECT_EQ(Programs().currentText(), QStringLiteral("006 Program 6"));
    EXPECT_EQ(ShownCutoff(), 15) << "the pages show part 10's program";

    // On the edited part's channel: the selectors follow and the pages load.
    ProgramChange(9, 3, 7);
    EXPECT_EQ(Programs().currentText(), QStringLiteral("008 Program 8"));
    EXPECT_EQ(ShownCutoff(), 17);
    EXPECT_EQ(E().partTargets[9].F(cutoffIndex), CutoffTarget(17));

    // Another part's channel: they stay.
    ProgramChange(1, 3, 20);
    EXPECT_EQ(Store().programNumber[1], 20);
    EXPECT_EQ(Programs().currentText(), QStringLiteral("008 Program 8"));
    EXPECT_EQ(ShownCutoff(), 17);
    EXPECT_EQ(E().partTargets[1].F(cutoffIndex), CutoffTarget(30));

    // Back on part 1: the project bank and its program.
    Press(Qt::Key_F1);
    EXPECT_EQ(Banks().currentText(), QStringLiteral("Project bank"));
    EXPECT_EQ(Programs().currentIndex(), 0);
    EXPECT_TRUE(told.empty()) << told.front().text.toStdString();
}

TEST_F(ProgramSelectors, AChoiceInTheSelectorsLoadsTheProgramIntoThePartBeingEdited) {
    const auto choose = [](QComboBox& box, int index) {
        box.setCurrentIndex(index);
        emit box.activated(index);
        QCoreApplication::sendPostedEvents();
    };
    EXPECT_NE(ShownCutoff(), 10);
    choose(Banks(), 3);
    EXPECT_EQ(Store().bankNumber[0], 3);
    EXPECT_EQ(Store().programNumber[0], 0) << "the program at the same place of the new bank";
    EXPECT_EQ(Programs().count(), 128);
    EXPECT_EQ(Programs().currentText(), QStringLiteral("001 Program 1"));
    EXPECT_EQ(ShownCutoff(), 10);
    EXPECT_EQ(E().partTargets[0].F(cutoffIndex), CutoffTarget(10));

    choose(Programs(), 40);
    EXPECT_EQ(Store().programNumber[0], 40);
    EXPECT_EQ(ShownCutoff(), 50);
    EXPECT_EQ(E().partTargets[0].F(cutoffIndex), CutoffTarget(50));
    EXPECT_EQ(Frame().ToolBar().PartButton(0).toolTip(), QStringLiteral("Program 41"));

    // Back to the project bank: twelve programs, the place kept within them.
    choose(Banks(), 0);
    EXPECT_EQ(Store().bankNumber[0], 0);
    EXPECT_EQ(Store().programNumber[0], 11);
    EXPECT_EQ(Programs().count(), 12);
    EXPECT_EQ(Programs().currentIndex(), 11);

    // A bank file that cannot be read is told and the selectors stay.
    std::filesystem::create_directories(folder / "Bank" / "ZDBank005.zdb" / "inside");
    choose(Banks(), 5);
    EXPECT_EQ(Store().bankNumber[0], 0);
    EXPECT_EQ(Banks().currentIndex(), 0);
    EXPECT_TRUE(Told(QStringLiteral("ZDBank005.zdb")));
}

// A program belongs to its part: loading one, from the selectors or by
// MIDI, leaves the part mixer and the global settings as the user set them.
TEST_F(ProgramSelectors, AProgramLoadedLeavesThePartMixerAndTheGlobalSettingsAlone) {
    constexpr int levelColumn = 2;       // "Part Level 12", the last one bound
    constexpr int reverbTimeIndex = 12;  // "Reverb Time"
    auto* level = dynamic_cast<QSlider*>(WidgetAt(spaceMixer, levelColumn));
    auto* reverbTime = dynamic_cast<QSlider*>(WidgetAt(spaceGlobal, reverbTimeIndex));
    ASSERT_TRUE(level && reverbTime);
    level->setValue(level->value() + 20);
    reverbTime->setValue(reverbTime->value() + 20);
    const int levelSet = level->value();
    const int timeSet = reverbTime->value();
    const float volumeTarget = E().mixTargets[11].F(mixTargetVolume);

    Programs().setCurrentIndex(3);
    emit Programs().activated(3);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(Store().programNumber[0], 3);
    ProgramChange(0, 3, 7);
    ASSERT_EQ(Store().programNumber[0], 7);
    EXPECT_EQ(level->value(), levelSet);
    EXPECT_EQ(reverbTime->value(), timeSet);
    EXPECT_EQ(E().mixTargets[11].F(mixTargetVolume), volumeTarget);
}

}  // namespace
}  // namespace zendari::test
