// The "Sequencer" page on real widgets: its controls by id, kind and range;
// step edits, the gate presses, skip and mute, the step buttons and the
// chord menu writing the pattern data; selecting a pattern or a measure
// reloading the page; the part's switches and the tempo; and a rendered,
// running sequencer shown after a monitor pass.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <thread>

#include "CZendariSlider.h"
#include "MenuFields.h"
#include "ParameterCatalogue.h"
#include "RenderCycle.h"
#include "SequencerButtons.h"
#include "SequencerRuntime.h"
#include "StepNoteField.h"
#include "UiEvents.h"
#include "UiFixture.h"

namespace zendari::test {
namespace {

constexpr int sequencerTab = 7;

// The ids of the step rows for steps 1..16, as the page's data model lists them.
using StepIds = std::array<int, 16>;
constexpr StepIds noteLampIds = {1170, 1196, 1216, 1238, 1261, 1271, 1284, 1299,
                                 1327, 1335, 1343, 1351, 1359, 1367, 1375, 1383};
constexpr StepIds noteSliderIds = {1309, 1310, 1312, 1314, 1316, 1318, 1320, 1322,
                                   1324, 1328, 1336, 1344, 1352, 1360, 1368, 1376};
constexpr StepIds noteFieldIds = {1308, 1311, 1313, 1315, 1317, 1319, 1321, 1323,
                                  1325, 1329, 1337, 1345, 1353, 1361, 1369, 1377};
constexpr StepIds controlLampIds = {1148, 1177, 1204, 1224, 1247, 1265, 1275, 1289,
                                    1304, 1331, 1339, 1347, 1355, 1363, 1371, 1379};
constexpr StepIds controlAIds = {1165, 1192, 1213, 1235, 1260, 1270, 1282, 1297,
                                 1326, 1334, 1342, 1350, 1358, 1366, 1374, 1382};
constexpr StepIds controlBIds = {1143, 1174, 1202, 1221, 1245, 1264, 1274, 1286,
                                 1302, 1330, 1338, 1346, 1354, 1362, 1370, 1378};
constexpr StepIds gateIds = {1157, 1183, 1209, 1230, 1254, 1268, 1279, 1294,
                             1307, 1333, 1341, 1349, 1357, 1365, 1373, 1381};
constexpr StepIds noteTimeIds = {1436, 1438, 1440, 1442, 1444, 1446, 1448, 1450,
                                 1454, 1455, 1456, 1458, 1459, 1460, 1461, 1462};
constexpr StepIds arpKeyIds = {1387, 1389, 1390, 1415, 1416, 1417, 1418, 1419,
                               1420, 1422, 1424, 1426, 1428, 1430, 1432, 1434};
constexpr StepIds skipIds = {1153, 1181, 1207, 1227, 1250, 1266, 1277, 1292,
                             1306, 1332, 1340, 1348, 1356, 1364, 1372, 1380};
constexpr StepIds muteIds = {1388, 1391, 1392, 1394, 1396, 1398, 1400, 1402,
                             1404, 1406, 1407, 1408, 1409, 1410, 1411, 1412};

class SequencerPageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        frame->View().SelectTab(sequencerTab);
    }
    PartSequence& Part(int p = 0) { return synth->sequencerData.parts[p]; }
    SequencerStep& Step(int row, int step, int p = 0) { return Part(p).rows[row].steps[step]; }
    CZendariStepButton::Image Lamp(int id) { return Find<CZendariStepButton>(id)->Shown(); }
    // Messages posted to the main window (refresh requests) are handled.
    static void Settle() { QCoreApplication::sendPostedEvents(); }
};

TEST_F(SequencerPageTest, EveryControlHasItsKindRangeNameAndBinding) {
    enum class Kind { lamp, slider, noteField, gate, noteTime, arpKey, skipMute };
    struct Row {
        const StepIds* ids;
        Kind kind;
        int space;  // -1: no parameter
        int range;  // slider maximum, or the menu's number of entries
        int defaultPosition;
        const char* name;  // with %1 for the step number
    };
    const Row rows[] = {
        {&noteLampIds, Kind::lamp, -1, 0, 0, nullptr},
        {&noteSliderIds, Kind::slider, 3, 72, 48, "Sequencer Step %1"},
        {&noteFieldIds, Kind::noteField, -1, 0, 0, nullptr},
        {&controlLampIds, Kind::lamp, -1, 0, 0, nullptr},
        {&controlAIds, Kind::slider, 4, 128, 128, "Sequencer Control A %1"},
        {&controlBIds, Kind::slider, 5, 128, 128, "Sequencer Control B %1"},
        {&gateIds, Kind::gate, -1, 0, 0, nullptr},
        {&noteTimeIds, Kind::noteTime, 11, 18, 4, "note time %1"},
        {&arpKeyIds, Kind::arpKey, 7, 9, 0, "Arpeggio key for step %1"},
        {&skipIds, Kind::skipMute, -1, 0, 0, nullptr},
        {&muteIds, Kind::skipMute, -1, 0, 0, nullptr},
    };
    for (const Row& row : rows) {
        for (int s = 0; s < 16; ++s) {
            const int id = (*row.ids)[s];
            SCOPED_TRACE(id);
            QWidget* widget = Find<QWidget>(id);
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->isVisible());
            switch (row.kind) {
                case Kind::lamp:
                    ASSERT_NE(qobject_cast<QAbstractButton*>(widget), nullptr);
                    EXPECT_NE(dynamic_cast<CZendariStepButton*>(widget), nullptr);
                    EXPECT_EQ(static_cast<QAbstractButton*>(widget)->text(),
                              QString::asprintf("%02d", s + 1));
                    break;
                case Kind::slider:
                    ASSERT_NE(dynamic_cast<CZendariSlider*>(widget), nullptr);
                    EXPECT_EQ(static_cast<QSlider*>(widget)->maximum(), row.range);
                    EXPECT_EQ(static_cast<QSlider*>(widget)->value(), row.defaultPosition);
                    break;
                case Kind::noteField:
                    EXPECT_NE(dynamic_cast<CStepNoteField*>(widget), nullptr);
                    break;
                case Kind::gate:
                    ASSERT_NE(dynamic_cast<CZendariGateButton*>(widget), nullptr);
                    EXPECT_EQ(static_cast<QPushButton*>(widget)->text(), QStringLiteral("50%"));
                    break;
                case Kind::noteTime:
                    EXPECT_NE(dynamic_cast<CZendariNoteTimeField*>(widget), nullptr);
                    break;
                case Kind::arpKey:
                    EXPECT_NE(dynamic_cast<CZendariArpKeyField*>(widget), nullptr);
                    break;
                case Kind::skipMute: {
                    auto* button = qobject_cast<QAbstractButton*>(widget);
                    ASSERT_NE(button, nullptr);
                    EXPECT_TRUE(button->isCheckable());
                    EXPECT_FALSE(button->isChecked());
                    EXPECT_EQ(button->text(), row.ids == &skipIds ? QStringLiteral("Skip")
                                                                  : QStringLiteral("Mute"));
                    break;
                }
            }
            if (row.space < 0) continue;
            CParameterControl* control = ControlById(id);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Binding().space, row.space);
            EXPECT_EQ(control->Binding().index, s);
            EXPECT_EQ(widget->toolTip(), QString::fromUtf8(row.name).arg(s + 1));
            // A menu field's range is its last entry.
            if (row.kind == Kind::noteTime || row.kind == Kind::arpKey) {
                EXPECT_EQ(control->Binding().range + 1, row.range);
            }
            EXPECT_EQ(control->Position(), row.defaultPosition);
            EXPECT_EQ(ControlFor(*data, row.space, s), control) << "registered";
        }
    }

    auto* tempo = Find<CZendariSlider>(1384);
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->maximum(), 255);
    EXPECT_EQ(tempo->value(), 194);
    EXPECT_EQ(tempo->toolTip(), QStringLiteral("Sequencer Tempo"));
    EXPECT_EQ(ValueText(1384), QStringLiteral("101")) << "295 - 194 beats per minute";
    struct Selector {
        int id;
        QStringList entries;
    };
    const Selector selectors[] = {
        {1413, {"Key restart", "Key hold"}},
        {1414, {"No function", "Live record", "Arpeggiate", "Pattern select", "Mute part"}},
    };
    for (const Selector& sel : selectors) {
        auto* box = Find<QComboBox>(sel.id);
        ASSERT_NE(box, nullptr) << sel.id;
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
        EXPECT_EQ(shown, sel.entries);
        EXPECT_EQ(box->currentIndex(), 0);
    }
    // The selector rows: group 1..4, bank 1..8, pattern 1..8, measure 1..4,
    // the first button of each row on.
    const std::vector<std::vector<int>> selectorRows = {
        {1534, 1536, 1538, 1539},
        {1540, 1541, 1542, 1543, 1544, 1545, 1546, 1547},
        {1548, 1549, 1550, 1551, 1552, 1553, 1554, 1555},
        {1556, 1557, 1558, 1559},
    };
    for (const auto& ids : selectorRows) {
        for (std::size_t v = 0; v < ids.size(); ++v) {
            auto* button = Find<QAbstractButton>(ids[v]);
            ASSERT_NE(button, nullptr) << ids[v];
            EXPECT_EQ(button->isChecked(), v == 0) << ids[v];
        }
    }
    // Part switches: sequencer on, restart with part 1, and the inverse of
    // the tempo link, as the part's settings stand.
    EXPECT_EQ(Find<QCheckBox>(1451)->isChecked(), Part().sequencerOn != 0);
    EXPECT_TRUE(Find<QCheckBox>(1457)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(1453)->isChecked());
    for (int id : {1560, 1561}) EXPECT_NE(Find<CZendariTransportButton>(id), nullptr) << id;
}

// Sixteen columns fit the main window's first size, 800 x 600, with the
// longest texts of the step fields and the key function whole.
TEST_F(SequencerPageTest, FitsTheInitialWindowWithItsLongestTexts) {
    EXPECT_EQ(frame->size(), QSize(800, 600));
    QWidget& page = *frame->View().PageArea(sequencerTab).widget();
    EXPECT_LE(page.minimumSizeHint().width(), page.width());
    EXPECT_LE(page.minimumSizeHint().height(), page.height());
    const auto fits = [](const QWidget* field, const QString& text, int margins) {
        return field->fontMetrics().horizontalAdvance(text) + margins <= field->width();
    };
    constexpr int fieldMargins = 6;  // frame and text margins of a line edit
    for (int s = 0; s < 16; ++s) {
        EXPECT_TRUE(
            fits(Find<QWidget>(noteTimeIds[s]), QString::fromUtf8("1/32 \u00b3"), fieldMargins))
            << s;
        EXPECT_TRUE(fits(Find<QWidget>(arpKeyIds[s]), QStringLiteral("8.key"), fieldMargins)) << s;
    }
    auto* keyFunction = Find<QComboBox>(1414);
    EXPECT_GE(keyFunction->width(), keyFunction->sizeHint().width()) << "\"Pattern select\" whole";
}

TEST_F(SequencerPageTest, StepEditsWriteThePatternOfTheMeasureBeingEdited) {
    // Note 96 - position, controls 128 - position, in row 0 (pattern 1A1,
    // measure 1).
    Find<CZendariSlider>(noteSliderIds[3])->setValue(36);
    EXPECT_EQ(Step(0, 3)[stepNote], 60);
    EXPECT_EQ(Find<QLabel>(noteFieldIds[3])->text(), QStringLiteral("C4"));
    Find<CZendariSlider>(controlAIds[0])->setValue(28);
    EXPECT_EQ(Step(0, 0)[stepControlA], 100);
    Find<CZendariSlider>(controlBIds[15])->setValue(0);
    EXPECT_EQ(Step(0, 15)[stepControlB], 128);

    // The menus of the note time and arpeggio key fields.
    ChooseInNextMenu(command::noteTimeFirst + 10);  // "1/4" standard
    RightClick(Find<QWidget>(noteTimeIds[5]));
    EXPECT_EQ(Step(0, 5)[stepNoteTime], 10);
    EXPECT_EQ(Find<QLineEdit>(noteTimeIds[5])->text(), QStringLiteral("1/4"));
    ChooseInNextMenu(command::arpKeyFirst + 3);
    RightClick(Find<QWidget>(arpKeyIds[2]));
    EXPECT_EQ(Step(0, 2)[stepArpKey], 3);
    EXPECT_EQ(Find<QLineEdit>(arpKeyIds[2])->text(), QStringLiteral("3.key"));

    // Four presses of a gate button return it to its value: 50 -> 75 ->
    // 100 -> 25 -> 50, each stored.
    auto* gate = Find<CZendariGateButton>(gateIds[4]);
    std::vector<int> stored;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(gate, Qt::LeftButton);
        stored.push_back(Step(0, 4)[stepGate]);
        EXPECT_EQ(gate->text(), QStringLiteral("%1%").arg(stored.back()));
    }
    EXPECT_EQ(stored, (std::vector<int>{75, 100, 25, 50}));

    // Skip and mute follow their switches.
    QTest::mouseClick(Find<QToolButton>(skipIds[7]), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>(muteIds[8]), Qt::LeftButton);
    EXPECT_EQ(Step(0, 7)[stepSkip], 1);
    EXPECT_EQ(Step(0, 8)[stepMute], 1);
    QTest::mouseClick(Find<QToolButton>(muteIds[8]), Qt::LeftButton);
    EXPECT_EQ(Step(0, 8)[stepMute], 0);

    // Measure 3 (value 2): the same controls now edit row 2.
    QTest::mouseClick(Find<QAbstractButton>(1558), Qt::LeftButton);
    EXPECT_EQ(Part(5).measure, 2) << "every part edits the measure";
    EXPECT_EQ(Find<CZendariSlider>(noteSliderIds[3])->value(), 48) << "reloaded from row 2";
    Find<CZendariSlider>(noteSliderIds[3])->setValue(24);
    QTest::mouseClick(Find<QToolButton>(skipIds[0]), Qt::LeftButton);
    EXPECT_EQ(Step(2, 3)[stepNote], 72);
    EXPECT_EQ(Step(2, 0)[stepSkip], 1);
    EXPECT_EQ(Step(0, 3)[stepNote], 60) << "measure 1 kept its note";
    EXPECT_EQ(Step(0, 0)[stepSkip], 0);
}

TEST_F(SequencerPageTest, StepButtonsSetTheLengthsThatEndAtThem) {
    using Image = CZendariStepButton::Image;
    // Measure 2: the ninth note button ends the pattern at step 16 + 9.
    QTest::mouseClick(Find<QAbstractButton>(1557), Qt::LeftButton);
    QTest::mouseClick(Find<CZendariStepButton>(noteLampIds[8]), Qt::LeftButton);
    EXPECT_EQ(Part().rows[0].noteLength, 25) << "the pattern's first row holds its lengths";
    EXPECT_EQ(Lamp(noteLampIds[8]), Image::normal);
    EXPECT_EQ(Lamp(noteLampIds[9]), Image::disabled) << "beyond the note length";
    EXPECT_EQ(Lamp(noteLampIds[15]), Image::disabled);
    QTest::mouseClick(Find<CZendariStepButton>(controlLampIds[3]), Qt::LeftButton);
    EXPECT_EQ(Part().rows[0].controlLength, 20);
    EXPECT_EQ(Lamp(controlLampIds[3]), Image::normal);
    EXPECT_EQ(Lamp(controlLampIds[4]), Image::disabled);
    EXPECT_EQ(Lamp(noteLampIds[9]), Image::disabled) << "the rows keep their own lengths";
    // Measure 1 lies wholly inside both lengths.
    QTest::mouseClick(Find<QAbstractButton>(1556), Qt::LeftButton);
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(Lamp(noteLampIds[s]), Image::normal) << s;
        EXPECT_EQ(Lamp(controlLampIds[s]), Image::normal) << s;
    }
}

TEST_F(SequencerPageTest, TheChordMenuSetsTheStepsChordAndItsName) {
    auto* field = Find<CStepNoteField>(noteFieldIds[1]);
    // Chord codes: 1..3 "Major" and its inversions; 22 "6" (four notes).
    struct Case {
        int code;
        QString shown;
    } cases[] = {
        {2, QStringLiteral("C3'\nMajor")}, {6, QStringLiteral("C3''\nminor")},
        {25, QStringLiteral("C3'''\n6")},  {65, QStringLiteral("C3'''\nmMaj7")},
        {0, QStringLiteral("C3")},
    };
    for (const Case& c : cases) {
        ChooseInNextMenu(command::chordFirst + c.code);
        RightClick(field);
        EXPECT_EQ(Step(0, 1)[stepChord], c.code);
        EXPECT_EQ(field->text(), c.shown) << c.code;
    }
    // The chord's name goes with the note: moving the slider keeps it.
    ChooseInNextMenu(command::chordFirst + 1);
    RightClick(field);
    Find<CZendariSlider>(noteSliderIds[1])->setValue(34);  // note 62
    EXPECT_EQ(field->text(), QStringLiteral("D4\nMajor"));
}

TEST_F(SequencerPageTest, ChoosingBankAndPatternReloadsEveryStepRow) {
    // Bank 3 ("C"), pattern 5: code 2 x 32 + 4 x 4 = 80 in group 1.
    const int code = 80;
    Step(code, 0)[stepNote] = 72;
    Step(code, 0)[stepChord] = 1;
    Step(code, 1)[stepControlA] = 28;
    Step(code, 2)[stepGate] = 100;
    Step(code, 3)[stepSkip] = 1;
    Step(code, 4)[stepMute] = 1;
    Step(code, 5)[stepNoteTime] = 16;
    Step(code, 6)[stepArpKey] = 8;
    Part().rows[code].noteLength = 12;
    Part().rows[code].controlLength = 6;

    QTest::mouseClick(Find<QAbstractButton>(1542), Qt::LeftButton);
    QTest::mouseClick(Find<QAbstractButton>(1552), Qt::LeftButton);
    for (int p = 0; p < numParts; ++p) {
        EXPECT_EQ(Part(p).bank, 2) << p;
        EXPECT_EQ(Part(p).number, 4) << p;
    }
    EXPECT_EQ(Find<CZendariSlider>(noteSliderIds[0])->value(), 24);
    EXPECT_EQ(Find<QLabel>(noteFieldIds[0])->text(), QStringLiteral("C5\nMajor"));
    EXPECT_EQ(Find<CZendariSlider>(controlAIds[1])->value(), 100);
    EXPECT_EQ(Find<QPushButton>(gateIds[2])->text(), QStringLiteral("100%"));
    EXPECT_TRUE(Find<QToolButton>(skipIds[3])->isChecked());
    EXPECT_TRUE(Find<QToolButton>(muteIds[4])->isChecked());
    EXPECT_EQ(Find<QLineEdit>(noteTimeIds[5])->text(), QStringLiteral("1/1"));
    EXPECT_EQ(Find<QLineEdit>(arpKeyIds[6])->text(), QStringLiteral("8.key"));
    EXPECT_EQ(Lamp(noteLampIds[12]), CZendariStepButton::Image::disabled);
    EXPECT_EQ(Lamp(controlLampIds[6]), CZendariStepButton::Image::disabled);
    EXPECT_TRUE(Find<QAbstractButton>(1542)->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>(1540)->isChecked());

    // A pattern edit elsewhere (the menu's clear, paste ...) posts the full
    // refresh to the main window; the page reloads from the data.
    Step(code, 0)[stepNote] = 36;
    QCoreApplication::postEvent(frame.get(), new ValueEvent(UiMessage::sequencerRefresh, 0));
    Settle();
    EXPECT_EQ(Find<CZendariSlider>(noteSliderIds[0])->value(), 60);
}

TEST_F(SequencerPageTest, PartSwitchesKeyFunctionAndTempo) {
    QTest::mouseClick(Find<QCheckBox>(1451), Qt::LeftButton);
    EXPECT_EQ(Part().sequencerOn, 1);
    QTest::mouseClick(Find<QCheckBox>(1457), Qt::LeftButton);
    EXPECT_EQ(Part().restartWithPart1, 0);

    auto* tempo = Find<CZendariSlider>(1384);
    tempo->setValue(175);
    EXPECT_EQ(ValueText(1384), QStringLiteral("120"));
    EXPECT_EQ(synth->sequencer.masterTempo, 120);
    // Ticked, the part leaves the common tempo: the slider goes to 128, about
    // 100 % of it; unticked it returns to the common tempo.
    QTest::mouseClick(Find<QCheckBox>(1453), Qt::LeftButton);
    EXPECT_EQ(Part().tempoLink, 0);
    EXPECT_EQ(tempo->value(), 128);
    EXPECT_EQ(ValueText(1384), QString::asprintf("%4.1f", 100.0 * (127.0 / 255.0 + 0.5)));
    QTest::mouseClick(Find<QCheckBox>(1453), Qt::LeftButton);
    EXPECT_EQ(Part().tempoLink, 1);
    EXPECT_EQ(tempo->value(), 175);
    EXPECT_EQ(ValueText(1384), QStringLiteral("120"));

    // In "Arpeggiate" a note field shows the transposition of the found key.
    Find<CZendariSlider>(noteSliderIds[0])->setValue(41);  // note 55
    auto* keyFunction = Find<QComboBox>(1414);
    keyFunction->setCurrentIndex(2);
    emit keyFunction->activated(2);
    EXPECT_EQ(Part().keyFunction, 2);
    EXPECT_EQ(Find<QLabel>(noteFieldIds[0])->text(), QStringLiteral("k+7"));
    EXPECT_EQ(Find<QLabel>(noteFieldIds[1])->text(), QStringLiteral("k+0"));
}

TEST_F(SequencerPageTest, ExternalClockTempoShowsOnTheTempoSliderOfALinkedPart) {
    E().running.store(1);
    synth->sync.external.store(1);
    // 120 beats per minute at 44,100 Hz: 44100 x 60 / (120 x 96) samples per unit.
    synth->sync.measuredSamplesPerUnit.store(229.6875f);
    std::thread monitor([this] { frame->View().RefreshLiveDisplays(); });
    monitor.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Find<CZendariSlider>(1384)->value(), 295 - 120);
    EXPECT_EQ(ValueText(1384), QStringLiteral("120"));
}

// The sequencer rendered for real: after a monitor pass the step being played
// shows the current image, the position text counts its units, and start
// and stop show whether the pattern runs. Stop leaves no note sounding.
TEST_F(SequencerPageTest, ARunningSequencerShowsItsStepAfterAMonitorPass) {
    using Image = CZendariStepButton::Image;
    QTest::mouseClick(Find<QCheckBox>(1451), Qt::LeftButton);  // part 1 plays
    Find<CZendariSlider>(1384)->setValue(175);                 // 120 beats per minute
    // A unit lasts trunc(44100 x 60 / (120 x 96)) = 229 samples, a 1/16 step
    // 24 units. Render into step 4 (index 3): 3.5 steps.
    constexpr int samplesPerUnit = 229;
    constexpr int frames = 3 * 24 * samplesPerUnit + 12 * samplesPerUnit;
    QTest::mouseClick(Find<CZendariTransportButton>(1561), Qt::LeftButton);
    E().running.store(1);
    std::vector<float> left(32), right(32);
    int rendered = 0;
    for (; rendered < frames; rendered += 32) RenderFloat(*synth, left.data(), right.data(), 32);
    ASSERT_TRUE(SequencerRunning(*synth));

    std::thread monitor([this] { frame->View().RefreshLiveDisplays(); });
    monitor.join();
    QCoreApplication::sendPostedEvents();
    const int units = synth->sequencer.parts[0].unitCounter;
    EXPECT_NEAR(units, rendered / samplesPerUnit, 1);
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(Lamp(noteLampIds[s]), s == 3 ? Image::current : Image::normal) << s;
    EXPECT_EQ(Lamp(controlLampIds[3]), Image::current) << "the control lane runs with the notes";
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("sequencerPosition"))->text(),
              QString::asprintf("0001:%02d:%02d", units / 96 + 1, units % 96));
    EXPECT_TRUE(Find<CZendariTransportButton>(1561)->ShowsRunning());
    EXPECT_TRUE(Find<CZendariTransportButton>(1560)->ShowsRunning());

    QTest::mouseClick(Find<CZendariTransportButton>(1560), Qt::LeftButton);
    for (int i = 0; i < 64; ++i) RenderFloat(*synth, left.data(), right.data(), 32);
    EXPECT_FALSE(SequencerRunning(*synth));
    for (int v = 0; v < numVoices; ++v)
        EXPECT_EQ(E().voiceControl[v].I(vc::gate), 0) << "voice " << v << " still held";
    std::thread again([this] { frame->View().RefreshLiveDisplays(); });
    again.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Find<CZendariTransportButton>(1561)->ShowsRunning());
    EXPECT_FALSE(Find<CZendariTransportButton>(1560)->ShowsRunning());
    for (int s = 0; s < 16; ++s) EXPECT_EQ(Lamp(noteLampIds[s]), Image::normal) << s;
}

}  // namespace
}  // namespace zendari::test
