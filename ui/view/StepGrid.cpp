// The step columns. One table lists the rows with their control ids for
// steps 1..16; building, reloading and the tab order are loops over it.
#include "StepGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "CZendariSlider.h"
#include "EditRecording.h"
#include "MenuFields.h"
#include "ParameterCatalogue.h"
#include "SequencerApply.h"
#include "SequencerButtons.h"
#include "SequencerEdit.h"
#include "SequencerSteps.h"
#include "SoundData.h"
#include "StepNoteField.h"

namespace zendari {

namespace {

// Shows sixteen steps of the edited part's pattern as columns of controls and writes the user's
// changes to the sequence data. Build walks the stepRows table and lets CreateCell make one widget
// per row and step; parameter controls are listed in bound_, and the remaining widgets are kept in
// arrays by column. Handlers work with columns 0 to 15 and add FirstStep when they run, so the
// same widgets serve whichever measure is selected. The widgets hold copies of the data, so Reload
// has to run after the edited part, pattern or measure changes. ShowLamps by itself is enough for
// a new length or playing position.
enum class RowKind : uint8_t {
    noteLamps,
    noteSlider,
    noteField,
    controlLamps,
    controlA,
    controlB,
    gate,
    noteTime,
    arpKey,
    skip,
    mute,
};

// The index into ids is the column, 0 to 15. A null label leaves the first grid column of that row
// empty.
struct StepRow {
    RowKind kind;
    const char* label;
    std::array<int, stepsPerRow> ids;
};

// The position in this table is also the grid row and sets the tab order, so moving an entry moves
// the row on the page and in the keyboard's path. CreateCell needs a case for every kind listed
// here.
constexpr StepRow stepRows[] = {
    {RowKind::noteLamps,
     "Steps",
     {1170, 1196, 1216, 1238, 1261, 1271, 1284, 1299, 1327, 1335, 1343, 1351, 1359, 1367, 1375,
      1383}},
    {RowKind::noteSlider,
     "Note",
     {1309, 1310, 1312, 1314, 1316, 1318, 1320, 1322, 1324, 1328, 1336, 1344, 1352, 1360, 1368,
      1376}},
    {RowKind::noteField,
     nullptr,
     {1308, 1311, 1313, 1315, 1317, 1319, 1321, 1323, 1325, 1329, 1337, 1345, 1353, 1361, 1369,
      1377}},
    {RowKind::controlLamps,
     "Ctl",
     {1148, 1177, 1204, 1224, 1247, 1265, 1275, 1289, 1304, 1331, 1339, 1347, 1355, 1363, 1371,
      1379}},
    {RowKind::controlA,
     "Ctl A",
     {1165, 1192, 1213, 1235, 1260, 1270, 1282, 1297, 1326, 1334, 1342, 1350, 1358, 1366, 1374,
      1382}},
    {RowKind::controlB,
     "Ctl B",
     {1143, 1174, 1202, 1221, 1245, 1264, 1274, 1286, 1302, 1330, 1338, 1346, 1354, 1362, 1370,
      1378}},
    {RowKind::gate,
     "Gate",
     {1157, 1183, 1209, 1230, 1254, 1268, 1279, 1294, 1307, 1333, 1341, 1349, 1357, 1365, 1373,
      1381}},
    {RowKind::noteTime,
     "Time",
     {1436, 1438, 1440, 1442, 1444, 1446, 1448, 1450, 1454, 1455, 1456, 1458, 1459, 1460, 1461,
      1462}},
    {RowKind::arpKey,
     "Arp",
     {1387, 1389, 1390, 1415, 1416, 1417, 1418, 1419, 1420, 1422, 1424, 1426, 1428, 1430, 1432,
      1434}},
    {RowKind::skip,
     nullptr,
     {1153, 1181, 1207, 1227, 1250, 1266, 1277, 1292, 1306, 1332, 1340, 1348, 1356, 1364, 1372,
      1380}},
    {RowKind::mute,
     nullptr,
     {1388, 1391, 1392, 1394, 1396, 1398, 1400, 1402, 1404, 1406, 1407, 1408, 1409, 1410, 1411,
      1412}},
};

constexpr int rowCount = static_cast<int>(std::size(stepRows));
// Sixteen columns share the page's width: the grid's text is a little
// smaller than the page's.
constexpr double fontScale = 0.9;

// Binding data of the rows that are parameter controls.
struct SliderSpec {
    int space;
    // The highest position, itself included: ShowSequencerValue clamps to 0..range, so 128 allows
    // 129 positions.
    int range;
    int defaultPosition;
    int ticks;
    int page;
};

// Kinds other than noteSlider and controlA fall to the control B values. CreateCell calls
// BindSlider for the three slider kinds alone, so no other kind gets here.
SliderSpec SliderOf(RowKind kind) {
    switch (kind) {
        case RowKind::noteSlider:
            return {spaceStepNote, 72, 48, 12, 12};
        case RowKind::controlA:
            return {spaceStepCtrlA, 128, 128, 16, 8};
        default:
            return {spaceStepCtrlB, 128, 128, 16, 8};
    }
}

// Looks the row up so that Build need not hard-code positions; noteField, for example, is row 2. A
// kind absent from the table would yield row 0, so a kind passed here must keep its entry.
int RowOf(RowKind kind) {
    for (int r = 0; r < rowCount; ++r)
        if (stepRows[r].kind == kind) return r;
    return 0;
}

QString ControlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

// The step passed in is the column without the measure's offset. It serves both for the name and
// as the binding's index, so a control keeps its binding when the measure changes.
ParameterBinding BindingFor(int space, int step, int range, int defaultPosition) {
    return {QString::fromStdString(NameOf(space, step)), space, step, -1, range, defaultPosition};
}

QToolButton* CreateFlagSwitch(const QString& caption, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(tip);
    button->setCheckable(true);
    // Strong focus lets a click as well as the Tab key give the button the keyboard; a tool button
    // by default accepts it by Tab alone.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

}  // namespace

// Remembers the previous flag instead of assuming it was off, so scopes can nest: an inner scope
// ending inside an outer one restores true, and the outer one restores the first state.
SequencerReadOnlyScope::SequencerReadOnlyScope(SoundData& data)
    : data_(data), was_(data.sequencerEdit.readOnly) {
    SetSequencerReadOnly(data_, true);
}

SequencerReadOnlyScope::~SequencerReadOnlyScope() {
    SetSequencerReadOnly(data_, was_);
}

void ShowSequencerValue(CParameterControl& control) {
    SoundData& sound = control.Data();
    const ParameterBinding& b = control.Binding();
    // The position is read from the data and clamped to the control's range, so a stored 200 on a
    // range of 128 is shown as 128.
    const int stored = PositionFor(sound, sound.editedPart, b.space, b.index);
    // Apply is the same step that carries a control's value onward, so the sequencer is made
    // read-only around it. Otherwise showing a value, perhaps a clamped one, could be taken for an
    // edit.
    const SequencerReadOnlyScope readOnly(sound);
    control.SetPosition(std::clamp(stored, 0, b.range));
    control.Apply();
}

CStepGrid::CStepGrid(const ControlContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("stepGrid"));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * fontScale);
    setFont(small);
    // Reload writes to the note fields, gates, switches and lamps without checking for null, so
    // Build must have made them all.
    Build();
    Reload();
}

void CStepGrid::Build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    // The note fields first: each note slider shows its text in one.
    const int fieldRow = RowOf(RowKind::noteField);
    // Sliders are row 1 and their fields row 2, so the main loop would reach a slider while its
    // entry in noteFields_ was still null, and BindSlider calls Follow on that entry.
    for (int s = 0; s < stepsPerRow; ++s) grid->addWidget(CreateCell(fieldRow, s), fieldRow, s + 1);
    std::vector<QWidget*> tabOrder;
    for (int r = 0; r < rowCount; ++r) {
        if (stepRows[r].label) {
            auto* label = new QLabel(QString::fromUtf8(stepRows[r].label), this);
            grid->addWidget(label, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        for (int s = 0; s < stepsPerRow; ++s) {
            // The note fields exist already and are taken from noteFields_; creating them again
            // would leave two sets and bind their ids twice.
            QWidget* cell = r == fieldRow ? noteFields_[s] : CreateCell(r, s);
            if (r != fieldRow) grid->addWidget(cell, r, s + 1);
            tabOrder.push_back(cell);
        }
    }
    // Links the cells in pairs, row by row from left to right. The order has to be set explicitly
    // because the note fields were created ahead of the rows above them.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The note sliders get 3 of 7 parts of the spare height and the two control rows 2 each; the
    // other rows keep their own height.
    for (RowKind sliders : {RowKind::noteSlider, RowKind::controlA, RowKind::controlB})
        grid->setRowStretch(RowOf(sliders), sliders == RowKind::noteSlider ? 3 : 2);
    for (int s = 1; s <= stepsPerRow; ++s) grid->setColumnStretch(s, 1);
}

QWidget* CStepGrid::CreateCell(int rowIndex, int step) {
    const StepRow& row = stepRows[rowIndex];
    const int id = row.ids[step];
    switch (row.kind) {
        case RowKind::noteLamps:
        case RowKind::controlLamps: {
            const bool notes = row.kind == RowKind::noteLamps;
            auto* lamp = new CZendariStepButton(step, context_.frame, this);
            lamp->setObjectName(ControlName(id));
            lamp->setToolTip(
                notes ? QStringLiteral("Note steps: the pattern ends at step %1").arg(step + 1)
                      : QStringLiteral("Control steps: the control lane loops "
                                       "at step %1")
                            .arg(step + 1));
            // The step count is worked out at the time of the press, since the measure may have
            // changed after the button was built. Column 3 in the second measure gives 16 + 3 + 1
            // = 20 steps.
            lamp->SetPressedHandler([this, notes](int s) {
                const EditScope edit(context_.edits, notes ? QStringLiteral("Note steps")
                                                           : QStringLiteral("Control steps"));
                SoundData& sound = *context_.data;
                const int steps = FirstStep() + s + 1;
                if (notes)
                    SetNoteLength(sound, sound.editedPart, steps);
                else
                    SetControlLength(sound, sound.editedPart, steps);
                // A new length can switch any lamp of the row on or off, not just the pressed one,
                // so all are redrawn.
                ShowLamps();
            });
            (notes ? noteLamps_ : controlLamps_)[step] = lamp;
            return lamp;
        }
        case RowKind::noteField: {
            auto* field = new CStepNoteField(step, context_, this);
            field->setObjectName(ControlName(id));
            // A note field is recorded twice: here, so that Control finds it by id, and in
            // noteFields_, so that its slider and Reload reach it by column.
            bound_.push_back({id, field});
            noteFields_[step] = field;
            return field;
        }
        case RowKind::noteSlider:
        case RowKind::controlA:
        case RowKind::controlB:
            BindSlider(rowIndex, step);
            // Relies on BindSlider adding its control as the last entry of bound_. The menu field
            // case below depends on BindMenuField in the same way.
            return &bound_.back().control->Widget();
        case RowKind::noteTime:
        case RowKind::arpKey:
            BindMenuField(rowIndex, step);
            return &bound_.back().control->Widget();
        case RowKind::gate: {
            auto* gate = new CZendariGateButton(this);
            gate->setObjectName(ControlName(id));
            gate->setToolTip(QStringLiteral("Gate time of step %1").arg(step + 1));
            gate->SetChangedHandler([this, step](int value) {
                const EditScope edit(context_.edits, QStringLiteral("Gate time"));
                SoundData& sound = *context_.data;
                SetStepField(sound, sound.editedPart, FirstStep() + step, stepGate, value);
            });
            gates_[step] = gate;
            return gate;
        }
        case RowKind::skip:
        case RowKind::mute: {
            const bool skip = row.kind == RowKind::skip;
            const QString caption = skip ? QStringLiteral("Skip") : QStringLiteral("Mute");
            QToolButton* button = CreateFlagSwitch(
                caption, QStringLiteral("%1 step %2").arg(caption).arg(step + 1), this);
            button->setObjectName(ControlName(id));
            // The clicked signal comes from the user, whereas setChecked in Reload emits toggled
            // but not clicked, so filling the switches does not write them back.
            connect(button, &QToolButton::clicked, this,
                    [this, step, skip](bool on) { SetFlag(step, skip ? stepSkip : stepMute, on); });
            (skip ? skips_ : mutes_)[step] = button;
            return button;
        }
    }
    return nullptr;
}

void CStepGrid::BindSlider(int rowIndex, int step) {
    const StepRow& row = stepRows[rowIndex];
    const SliderSpec spec = SliderOf(row.kind);
    auto* slider = new CZendariSlider(context_, this);
    slider->setObjectName(ControlName(row.ids[step]));
    slider->setMinimumHeight(24);
    CValueField* field = nullptr;
    if (row.kind == RowKind::noteSlider) {
        // The slider writes its text into its own field, which stays hidden:
        // the note field beneath shows it on two lines.
        field = new CValueField(this);
        field->setObjectName(QStringLiteral("value%1").arg(row.ids[step]));
        field->hide();
        // Needs the note field of this column to exist, which Build ensures by creating that row
        // first.
        noteFields_[step]->Follow(*field);
    }
    // The control A and B sliders pass a null field, as they have no text of their own on the
    // grid.
    slider->BindSlider(BindingFor(spec.space, step, spec.range, spec.defaultPosition), field,
                       spec.ticks, spec.page);
    bound_.push_back({row.ids[step], slider});
}

void CStepGrid::BindMenuField(int rowIndex, int step) {
    const StepRow& row = stepRows[rowIndex];
    const bool noteTime = row.kind == RowKind::noteTime;
    // The cast gives both branches of the conditional a common pointer type; two unrelated derived
    // pointers would not compile.
    CZendariMenuField* field =
        noteTime ? static_cast<CZendariMenuField*>(new CZendariNoteTimeField(context_, this))
                 : new CZendariArpKeyField(context_, this);
    field->setObjectName(ControlName(row.ids[step]));
    field->ShowMenuMark(false);
    field->setMinimumWidth(0);
    const int space = noteTime ? spaceNoteTime : spaceArpKey;
    // Range and default are asked for per space and step here, unlike the sliders, whose numbers
    // are fixed in SliderOf.
    field->Bind(BindingFor(space, step, MaxPosition(space, step), DefaultPosition(space, step)),
                nullptr);
    bound_.push_back({row.ids[step], field});
}

// Gives the pattern step shown in the first column: measure 2 starts at step 32. An out-of-range
// measure is held to the nearest valid one, so 7 is treated as 3 and starts at 48, which keeps the
// steps computed from it inside the pattern.
int CStepGrid::FirstStep() const {
    const SoundData& sound = *context_.data;
    const int measure = SharedLoad(sound.synth->sequencerData.parts[sound.editedPart].measure);
    return stepsPerRow * std::clamp(measure, 0, measuresPerPattern - 1);
}

// Meant for stepSkip and stepMute: any other field would be recorded under the name "Mute".
void CStepGrid::SetFlag(int step, StepField field, bool on) {
    const EditScope edit(context_.edits,
                         field == stepSkip ? QStringLiteral("Skip") : QStringLiteral("Mute"));
    SoundData& sound = *context_.data;
    SetStepField(sound, sound.editedPart, FirstStep() + step, field, on ? 1 : 0);
}

void CStepGrid::Reload() {
    SoundData& sound = *context_.data;
    // Controls bound to a sequencer space are refreshed through their bindings. The widgets in the
    // loop further down have no such route and are filled from the step data directly.
    for (const Bound& b : bound_)
        if (IsSequencerSpace(b.control->Binding().space)) ShowSequencerValue(*b.control);
    const SequencerData& stored = sound.synth->sequencerData;
    const int part = sound.editedPart;
    const int32_t pattern = EditedPattern(sound, part);
    const int first = FirstStep();
    for (int s = 0; s < stepsPerRow; ++s) {
        const auto value = [&](StepField f) {
            return StepValue(stored, part, pattern, first + s, f);
        };
        // The field's own position is the step's chord; the note text above it comes from the
        // slider it follows.
        noteFields_[s]->SetPosition(value(stepChord));
        gates_[s]->SetValue(value(stepGate));
        skips_[s]->setChecked(value(stepSkip) != 0);
        mutes_[s]->setChecked(value(stepMute) != 0);
    }
    ShowLamps();
}

void CStepGrid::ShowPlaying(const PlayingPosition& playing) {
    // The position is kept because ShowLamps also runs from Reload and from a lamp press, when no
    // new position is at hand.
    playing_ = playing;
    ShowLamps();
}

void CStepGrid::ShowLamps() {
    const SoundData& sound = *context_.data;
    const SequencerData& stored = sound.synth->sequencerData;
    const int part = sound.editedPart;
    const int32_t pattern = EditedPattern(sound, part);
    const int32_t noteLength = NoteLengthOf(stored, part, pattern);
    const int32_t controlLength = ControlLengthOf(stored, part, pattern);
    // A playing step is marked if the pattern being played is the one on display; otherwise the
    // lamps show the lengths alone.
    const bool playsShown = playing_.running && playing_.pattern == pattern;
    using Image = CZendariStepButton::Image;
    const auto imageOf = [&](int index, int32_t length, int32_t playingStep) {
        // The length is tested first, so a step beyond it stays disabled even if it is reported as
        // playing. With a length of 20 and the second measure shown, columns 0 to 3 are lit and 4
        // to 15 disabled.
        if (index >= length) return Image::disabled;
        return playsShown && playingStep == index ? Image::current : Image::normal;
    };
    const int first = FirstStep();
    for (int s = 0; s < stepsPerRow; ++s) {
        // Notes and controls have separate lengths and playing steps, so the two lamp rows may
        // mark different columns at the same moment.
        noteLamps_[s]->Show(imageOf(first + s, noteLength, playing_.noteStep));
        controlLamps_[s]->Show(imageOf(first + s, controlLength, playing_.controlStep));
    }
}

// Finds sliders, menu fields and note fields. Ids of lamps, gates and the skip and mute switches
// are not in bound_ and give null, so callers must check the result.
CParameterControl* CStepGrid::Control(int id) const {
    for (const Bound& b : bound_)
        if (b.id == id) return b.control;
    return nullptr;
}

}  // namespace zendari
