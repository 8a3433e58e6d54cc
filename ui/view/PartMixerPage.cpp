// The "Part mixer" page (dialog 120): twelve strips, one per part, each bound
// to its fixed part's mixer columns whatever part is being edited (MIDI
// channel and split, voices, reverb and chorus sends, pan, level with the
// part's output meter, mute, solo), and the master strip (reverb and chorus
// return levels, master pan, master level with the left and right meters).
// Under each strip's caption the name of the program its part plays, cut
// to the strip's width (the tooltip shows it whole).
#include <QGridLayout>
#include <array>

#include "CParameterPage.h"
#include "ElidedText.h"
#include "EngineDimensions.h"
#include "PageTables.h"

namespace zendari {

namespace {

using K = PageControlKind;

constexpr GroupRow groups[] = {{nullptr, 0, 0, 1, 1}};

// Rows of a strip; each strip takes two grid columns.
enum StripRow {
    captionRow,
    programRow,  // the program's name, this page's own label
    channelRow,
    voicesRow,
    sendRow,
    panRow,
    levelRow,
    muteRow,
    soloRow
};
constexpr int stripRowCount = 9;  // caption, channel, voices, two sends, pan, level, mute, solo
constexpr int stripColumns = 2;
constexpr int masterColumn = numParts * stripColumns;

struct StripIds {
    int channel, voices, reverb, chorus, pan, level, meter, mute, solo;
};
constexpr StripIds stripIds[numParts] = {
    {1449, 1452, 1190, 1187, 1486, 1421, 1893, 1498, 1499},
    {1463, 1474, 1197, 1193, 1487, 1080, 1895, 1500, 1501},
    {1464, 1475, 1203, 1199, 1488, 1083, 1897, 1502, 1503},
    {1465, 1476, 1208, 1205, 1489, 1098, 1899, 1504, 1505},
    {1466, 1477, 1212, 1210, 1490, 1104, 1901, 1506, 1507},
    {1467, 1478, 1217, 1214, 1491, 1110, 1903, 1508, 1509},
    {1468, 1480, 1222, 1219, 1492, 1116, 1905, 1510, 1511},
    {1469, 1481, 1228, 1225, 1493, 1122, 1907, 1512, 1513},
    {1470, 1482, 1233, 1231, 1494, 1128, 1910, 1514, 1515},
    {1471, 1483, 1239, 1236, 1495, 1136, 1912, 1516, 1517},
    {1472, 1484, 1246, 1242, 1496, 1144, 1914, 1518, 1519},
    {1473, 1485, 1252, 1249, 1497, 1154, 1916, 1520, 1521},
};

// Mixer columns (space 1).
constexpr int reverbColumn = 0;
constexpr int chorusColumn = 1;
constexpr int levelColumn = 2;
constexpr int panColumn = 3;
constexpr int channelColumn = 4;
constexpr int muteColumn = 9;
constexpr int voicesColumn = 10;
constexpr int soloColumn = 11;
constexpr int voicesRange = 16;
constexpr int firstPartVoices = 4;
constexpr int channelEntries = 16;

constexpr ControlRow MixerRow(int id, PageControlKind kind, const char* name, int column, int range,
                              int defaultPosition, const char* label, Place place) {
    ControlRow row{id, kind, name, spaceMixer, column, range, defaultPosition};
    row.label = label;
    row.place = place;
    if (kind == K::slider) {
        row.tickFrequency = 8;
        row.pageSize = 8;
    }
    return row;
}

// The level reads " +12 dB" at most, the return levels "   1.000".
constexpr const char* levelSample = " +12 dB";
constexpr const char* returnSample = "   1.000";

constexpr std::array<ControlRow, numParts * stripRowCount> PartStrips() {
    std::array<ControlRow, numParts * stripRowCount> rows{};
    for (int p = 0; p < numParts; ++p) {
        const StripIds& id = stripIds[p];
        const int c = p * stripColumns;
        ControlRow* r = &rows[stripRowCount * p];
        r[0] = Numbered(PlainRow(0, K::caption, "Part %d", "Part %d", Cell(0, captionRow, c, 2)),
                        p + 1);
        r[1] = MixerRow(id.channel, K::channelField, "MIDI channel and key range of Part %d",
                        channelColumn, channelEntries, p, "Channel", Cell(0, channelRow, c, 2));
        r[2] =
            MixerRow(id.voices, K::voicesField, "max. Voices for Part %d", voicesColumn,
                     voicesRange, p == 0 ? firstPartVoices : 0, "Voices", Cell(0, voicesRow, c, 2));
        r[3] = WithoutValueField(MixerRow(id.reverb, K::slider, "Reverb Level %d", reverbColumn,
                                          128, 128, "Rev", Cell(0, sendRow, c)));
        r[4] = WithoutValueField(MixerRow(id.chorus, K::slider, "Chorus Level %d", chorusColumn,
                                          128, 128, "Cho", Cell(0, sendRow, c + 1)));
        r[5] = Lying(WithoutValueField(MixerRow(id.pan, K::slider, "Panning %d", panColumn, 128, 64,
                                                nullptr, Cell(0, panRow, c, 2))));
        r[6] = FieldFor(WithMeters(MixerRow(id.level, K::slider, "Part Level %d", levelColumn, 128,
                                            36, nullptr, Cell(0, levelRow, c, 2)),
                                   id.meter),
                        levelSample);
        r[7] = MixerRow(id.mute, K::switchCaption, "Mute Part %d", muteColumn, 127, 0, nullptr,
                        Cell(0, muteRow, c, 2));
        r[8] = MixerRow(id.solo, K::switchCaption, "Solo Part %d", soloColumn, 127, 0, nullptr,
                        Cell(0, soloRow, c, 2));
        r[7].off = r[7].on = "M";
        r[8].off = r[8].on = "S";
        // Every row but the caption is bound to the strip's part.
        for (int k = 1; k < stripRowCount; ++k) r[k] = ForPart(r[k], p);
    }
    return rows;
}

constexpr ControlRow MasterSlider(int id, const char* name, int index, int defaultPosition,
                                  const char* label, Place place) {
    return InSpace(Slider128(id, name, index, defaultPosition, label, place), spaceGlobal);
}
constexpr ControlRow ReturnSlider(int id, const char* name, int index, const char* label,
                                  Place place) {
    return FieldFor(MasterSlider(id, name, index, 128, label, place), returnSample);
}

constexpr std::array<ControlRow, 5> masterStrip = {
    PlainRow(0, K::caption, nullptr, "Master", Cell(0, captionRow, masterColumn, 2)),
    ReturnSlider(1259, "Reverb Master Level", 8, "Rev", Cell(0, sendRow, masterColumn)),
    ReturnSlider(1256, "Chorus Master Level", 9, "Cho", Cell(0, sendRow, masterColumn + 1)),
    Lying(WithoutValueField(
        MasterSlider(1522, "Master Panning", 7, 64, nullptr, Cell(0, panRow, masterColumn, 2)))),
    FieldFor(WithMeters(MasterSlider(1161, "Master Level", 6, 36, nullptr,
                                     Cell(0, levelRow, masterColumn, 2)),
                        1889, 1891),
             levelSample),
};

constexpr auto controls = Join(PartStrips(), masterStrip);

// The program names under the captions, on two lines to show more of them.
constexpr int programNameLines = 2;
class CPartProgramNames final : public CPageExtension {
public:
    explicit CPartProgramNames(CParameterPage& page) : CPageExtension(&page) {
        QGridLayout& grid = page.GroupGrid(0);
        for (int p = 0; p < numParts; ++p) {
            auto* name = new CElidedLabel(grid.parentWidget(), programNameLines);
            name->setObjectName(QStringLiteral("partProgram%1").arg(p + 1));
            grid.addWidget(name, programRow, p * stripColumns, 1, stripColumns);
            names_[p] = name;
        }
    }
    void Reload() override {}
    void Show(int part, const QString& name) {
        if (part >= 0 && part < numParts) names_[part]->SetFullText(name);
    }

private:
    std::array<CElidedLabel*, numParts> names_{};
};

CPageExtension* MakePartProgramNames(CParameterPage& page, const ControlContext&) {
    return new CPartProgramNames(page);
}

const PageTable partMixerPage{"Part mixer", 120, groups, controls, {}, MakePartProgramNames};

}  // namespace

void ShowPartProgramName(CParameterPage& partMixer, int part, const QString& name) {
    if (auto* names = dynamic_cast<CPartProgramNames*>(partMixer.Extension()))
        names->Show(part, name);
}

const PageTable& PartMixerPageTable() {
    return partMixerPage;
}

}  // namespace zendari
