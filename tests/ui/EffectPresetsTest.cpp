// The effect page's presets on a real effect bank file: the lists show
// "Project" and the bank's names, a chosen preset moves the reverb sliders
// and "Project" brings back the project's, "Save preset" stores the current
// sliders under a name in the slot chosen in "Save preset as ..." and writes
// the 2,064-byte file, "Project" saves nothing and a failed write is told
// and changes nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "EffectBank.h"
#include "FileSafety.h"
#include "WindowFilesFixture.h"

namespace zendari::test {
namespace {

constexpr int effectTab = 6;
constexpr int reverbList = 1615;
constexpr int reverbSave = 1632;
constexpr int reverbOn = 1885;
constexpr int reverbTime = 1617;
constexpr int firstReverbIndex = 11;  // predelay .. damping: global 11..16
constexpr std::array<uint16_t, 6> plate = {10, 20, 30, 40, 50, 60};

// The effect bank holds reverb preset 2, "Plate".
class EffectPresets : public WindowFilesTest {
protected:
    void PrepareDataFolder() override {
        EffectBank bank;
        const std::string name = "Plate";
        std::copy(name.begin(), name.end(), bank.reverb[1].name.begin());
        std::copy(plate.begin(), plate.end(), bank.reverb[1].values.begin());
        std::filesystem::create_directories(folder / "Bank");
        ASSERT_TRUE(SaveFileSafely(EffectBankPath(folder), EffectBankImage(bank)).Ok());
    }
    void SetUp() override {
        WindowFilesTest::SetUp();
        if (HasFatalFailure()) return;
        Frame().View().SelectTab(effectTab);
        // The reverb on (the template may have it on already), so its
        // controls are not greyed.
        auto* on = Find<QAbstractButton>(reverbOn);
        ASSERT_NE(on, nullptr);
        if (!on->isChecked()) QTest::mouseClick(on, Qt::LeftButton);
        ASSERT_TRUE(on->isChecked());
    }
    template <typename W>
    W* Find(int id) const {
        return Frame().findChild<W*>(QStringLiteral("ctl%1").arg(id));
    }
    std::array<int, 6> ReverbSliders() const {
        std::array<int, 6> positions{};
        for (int k = 0; k < 6; ++k)
            positions[k] = ControlAt(spaceGlobal, firstReverbIndex + k)->Position();
        return positions;
    }
    // The value text under the "Reverb Time" slider.
    QString TimeText() const {
        auto* field = Frame().findChild<QLineEdit*>(QStringLiteral("value%1").arg(reverbTime));
        return field ? field->text() : QString();
    }
    void Choose(int entry) {
        QComboBox* list = Find<QComboBox>(reverbList);
        list->setCurrentIndex(entry);
        emit list->activated(entry);
        QCoreApplication::sendPostedEvents();
    }
    // "Save preset", and in its dialog the entry `slot` renamed to `name`.
    void SavePresetAs(int slot, const QString& name, bool ok = true) {
        WhenModalOpens([slot, name, ok](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save preset as ..."));
            auto* names = dialog.findChild<QComboBox*>(QStringLiteral("presetName"));
            if (!names) {
                ADD_FAILURE() << "no \"New name\" list";
                dialog.close();
                return;
            }
            EXPECT_EQ(names->count(), 25);
            names->setCurrentIndex(slot);
            emit names->activated(slot);
            names->lineEdit()->setText(name);
            ControlIn<QPushButton>(dialog, ok ? 1 : 2).click();
        });
        QTest::mouseClick(Find<QPushButton>(reverbSave), Qt::LeftButton);
    }
};

TEST_F(EffectPresets, APresetMovesTheReverbSlidersAndProjectBringsTheProjectsBack) {
    QComboBox* list = Find<QComboBox>(reverbList);
    ASSERT_EQ(list->count(), 25);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Project"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("Plate"));
    std::array<int, 6> project{};
    for (int k = 0; k < 6; ++k) project[k] = Data().globalSettings[firstReverbIndex + k];
    ASSERT_NE(ReverbSliders(), (std::array<int, 6>{10, 20, 30, 40, 50, 60}));

    const QString timeText = TimeText();

    Choose(2);
    EXPECT_EQ(ReverbSliders(), (std::array<int, 6>{10, 20, 30, 40, 50, 60}));
    EXPECT_NE(TimeText(), timeText) << "each moved slider applies its value";
    Choose(0);
    EXPECT_EQ(ReverbSliders(), project) << "\"Project\" restores the project's positions";
    EXPECT_EQ(TimeText(), timeText);
}

TEST_F(EffectPresets, SavePresetWritesTheFileProjectSavesNothingAndAFailedWriteIsTold) {
    Choose(2);
    auto* time = dynamic_cast<QSlider*>(WidgetAt(spaceGlobal, firstReverbIndex + 1));
    ASSERT_NE(time, nullptr);
    time->setValue(77);

    SavePresetAs(5, QString::fromUtf8("Caf\u00e9 hall"));
    const Bytes file = LoadBytes(Path("Bank/ZDEffect.zdb"));
    ASSERT_EQ(file.size(), 2064u);
    const std::size_t preset5 = 4 * 44;
    EXPECT_EQ(std::string(file.begin() + preset5, file.begin() + preset5 + 10),
              std::string("Caf\xe9 hall\0", 10))
        << "the name in Windows-1252";
    const uint16_t expected[6] = {10, 77, 30, 40, 50, 60};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(U16(file, preset5 + 32 + 2 * k), expected[k]) << k;
    EXPECT_EQ(Find<QComboBox>(reverbList)->itemText(5), QString::fromUtf8("Caf\u00e9 hall"));
    EXPECT_EQ(Find<QComboBox>(reverbList)->currentIndex(), 5) << "the list stands on it";

    SavePresetAs(0, QStringLiteral("Nothing"));
    SavePresetAs(6, QStringLiteral("Cancelled"), false);
    EXPECT_EQ(LoadBytes(Path("Bank/ZDEffect.zdb")), file) << "neither wrote anything";

    // The Bank folder becomes a file: the write fails, the preset stays.
    std::filesystem::remove_all(folder / "Bank");
    { std::ofstream(Path("Bank")) << "not a folder"; }
    told.clear();
    SavePresetAs(5, QStringLiteral("Lost"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].detail.contains(QStringLiteral("ZDEffect.zdb")))
        << told[0].detail.toStdString();
    EXPECT_EQ(Find<QComboBox>(reverbList)->itemText(5), QString::fromUtf8("Caf\u00e9 hall"));
    EXPECT_EQ(PresetName(app->Files().effectBank, EffectKind::reverb, 5), "Caf\u00e9 hall");
}

}  // namespace
}  // namespace zendari::test
