// The page builder: group boxes on a grid, a cell per binding. Vertical
// sliders take the rows' spare height, so the page scales with the window.
#include "CParameterPage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "CZendariBitmapSwitch.h"
#include "CZendariChannelField.h"
#include "CZendariMeter.h"
#include "CZendariSelector.h"
#include "CZendariSlider.h"
#include "CZendariSwitch.h"
#include "ElidedText.h"
#include "MenuFields.h"

namespace zendari {

namespace {

// Spacing in pixels: tight enough that twelve slider columns with their value
// fields fit an 800-pixel window.
constexpr int pageMargin = 4;
constexpr int pageSpacing = 4;
constexpr int groupMargin = 3;
constexpr int cellSpacing = 2;
// Value fields use a slightly smaller face than the captions and keep room
// for a text such as "+00.000".
constexpr double valueFontScale = 0.9;
constexpr const char* valueFieldSample = "+00.000";
constexpr int valueFieldPadding = 8;

// A text of the table with its number put for "%d".
QString Text(const char* text, int number = 0) {
    if (!text) return {};
    QString s = QString::fromUtf8(text);
    if (number > 0) s.replace(QLatin1String("%d"), QString::number(number));
    return s;
}

QString ObjectName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

ParameterBinding BindingOf(const ControlRow& row) {
    return {Text(row.name, row.nameNumber),
            row.space,
            row.index,
            row.part,
            row.range,
            row.defaultPosition};
}

CZendariMenuField* CreateMenuField(PageControlKind kind, const ControlContext& context,
                                   QWidget* parent) {
    switch (kind) {
        case PageControlKind::sourceSelector:
            return new CZendariSourceSelector(context, parent);
        case PageControlKind::destinationSelector:
            return new CZendariDestinationSelector(context, parent);
        case PageControlKind::inputSelector:
            return new CZendariInputSelector(context, parent);
        case PageControlKind::arpKeyField:
            return new CZendariArpKeyField(context, parent);
        case PageControlKind::noteTimeField:
            return new CZendariNoteTimeField(context, parent);
        default:
            return new CZendariVoicesField(context, parent);
    }
}

CZendariMeter* CreateMeter(int id, QWidget* parent) {
    auto* meter = new CZendariMeter(parent);
    meter->setObjectName(ObjectName(id));
    return meter;
}

// Kinds whose label is their own text rather than a caption above them (a
// bitmap switch shows it beside its image).
bool LabelIsOwnText(PageControlKind kind) {
    return kind == PageControlKind::button || kind == PageControlKind::caption ||
           kind == PageControlKind::bitmapSwitch;
}

// A control that a program holds: the part mixer's and the global settings
// are the project's, and stay as they are when a program is loaded.
bool IsProgramControl(const CParameterControl* control) {
    if (!control) return false;
    const int space = control->Binding().space;
    return space != spaceMixer && space != spaceGlobal;
}

// How a cell sits in its grid cell: standing sliders fill it and grow with
// the window, switches line up with the bottom of labelled neighbours, the
// rest keep to the top.
Qt::Alignment CellAlignment(const ControlRow& row) {
    if (row.kind == PageControlKind::slider && !row.horizontal) return {};
    if (row.kind == PageControlKind::switchCaption) return Qt::AlignBottom;
    return Qt::AlignTop;
}

}  // namespace

CParameterPage::CParameterPage(const PageTable& table, const ControlContext& context,
                               QWidget* parent)
    : QWidget(parent), table_(table) {
    setObjectName(QStringLiteral("page%1").arg(table.dialog));
    Build(context);
    if (table.extension) extension_ = table.extension(*this, context);
}

CParameterControl* CPageExtension::Control(int) const {
    return nullptr;
}

QString CParameterPage::Title() const {
    return QString::fromUtf8(table_.title);
}

void CParameterPage::Build(const ControlContext& context) {
    auto* pageGrid = new QGridLayout(this);
    pageGrid->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    pageGrid->setSpacing(pageSpacing);
    for (const GroupRow& g : table_.groups) {
        QWidget* box = g.title ? new QGroupBox(Text(g.title), this) : new QWidget(this);
        auto* grid = new QGridLayout(box);
        const int margin = g.title ? groupMargin : 0;
        grid->setContentsMargins(margin, margin, margin, margin);
        grid->setHorizontalSpacing(cellSpacing);
        grid->setVerticalSpacing(3);
        pageGrid->addWidget(box, g.row, g.column, g.rowSpan, g.columnSpan);
        grids_.push_back(grid);
    }
    entries_.reserve(table_.controls.size());
    for (const ControlRow& row : table_.controls) {
        Entry entry{&row, nullptr, nullptr, nullptr};
        CreateCell(row, context, entry);
        const Place& p = row.place;
        QGridLayout* grid = grids_.at(p.group);
        grid->addWidget(entry.cell, p.row, p.column, p.rowSpan, p.columnSpan, CellAlignment(row));
        if (row.kind == PageControlKind::slider && !row.horizontal) grid->setRowStretch(p.row, 1);
        entries_.push_back(entry);
    }
    // A group without standing sliders keeps its rows together at the top.
    for (QGridLayout* grid : grids_) {
        bool grows = false;
        for (int r = 0; r < grid->rowCount(); ++r) grows = grows || grid->rowStretch(r) > 0;
        if (!grows) grid->setRowStretch(grid->rowCount(), 1);
    }
    for (int r = 0; r < pageGrid->rowCount(); ++r) pageGrid->setRowStretch(r, 1);
    for (int c = 0; c < pageGrid->columnCount(); ++c) pageGrid->setColumnStretch(c, 1);
    for (QGridLayout* grid : grids_)
        for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 1);
    ConnectSwitchGroups();
    SetTabOrder();
}

// Every switch state shown greys or enables its effect's controls, so clicks,
// loads and values from outside all keep them in step.
void CParameterPage::ConnectSwitchGroups() {
    for (const SwitchGroup& group : table_.switchGroups) {
        Entry* entry = Find(group.switchId);
        auto* button = entry ? dynamic_cast<CZendariBitmapSwitch*>(entry->control) : nullptr;
        if (!button) continue;
        button->SetStateListener([this, &group](bool on) {
            for (int id : group.ids) {
                if (Entry* e = Find(id)) {
                    e->switchedOff = !on;
                    ShowEnabled(*e);
                }
            }
        });
    }
}

// Tab moves through the groups in order and through each group row by row,
// the way the page reads, not in the order of the table.
void CParameterPage::SetTabOrder() {
    std::vector<const Entry*> order;
    for (const Entry& e : entries_)
        if (e.widget->focusPolicy() != Qt::NoFocus) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        const Place& p = a->row->place;
        const Place& q = b->row->place;
        return std::tie(p.group, p.row, p.column) < std::tie(q.group, q.row, q.column);
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
}

void CParameterPage::CreateCell(const ControlRow& row, const ControlContext& context,
                                Entry& entry) {
    if (row.kind == PageControlKind::caption) {
        auto* label = new QLabel(Text(row.label, row.nameNumber), this);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(Text(row.name, row.nameNumber));
        entry.widget = entry.cell = label;
        return;
    }
    auto* cell = new QWidget(this);
    entry.cell = cell;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* caption = nullptr;
    if (row.label && !LabelIsOwnText(row.kind)) {
        caption = new QLabel(Text(row.label, row.nameNumber), cell);
        caption->setAlignment(row.kind == PageControlKind::slider ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft);
        column->addWidget(caption);
    }
    const ParameterBinding binding = BindingOf(row);
    switch (row.kind) {
        case PageControlKind::slider:
            entry.widget = CreateSlider(row, context, cell, entry);
            // The caption names the value's unit where its field has no room.
            if (auto* field = static_cast<CZendariSlider*>(entry.control)->Field();
                field && caption)
                field->SetCaption(caption);
            return;
        case PageControlKind::switchCaption: {
            auto* box = new CZendariSwitch(context, cell);
            box->setObjectName(ObjectName(row.id));
            box->BindSwitch(binding, Text(row.off), Text(row.on));
            column->addWidget(box);
            entry.control = box;
            break;
        }
        case PageControlKind::bitmapSwitch: {
            auto* button = new CZendariBitmapSwitch(context, cell);
            button->setObjectName(ObjectName(row.id));
            button->BindBitmapSwitch(binding, Text(row.on), Text(row.off));
            if (row.label) {
                button->setText(Text(row.label, row.nameNumber));
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            column->addWidget(button, 0, Qt::AlignLeft);
            entry.control = button;
            break;
        }
        case PageControlKind::selector:
        case PageControlKind::presetSelector: {
            auto* list = new CZendariSelector(context, cell);
            list->setObjectName(ObjectName(row.id));
            list->BindSelector(binding);
            // A list the catalogue only begins ("Project") has empty entries
            // up to its size until its names are given.
            if (row.kind == PageControlKind::presetSelector) {
                const QSignalBlocker quiet(list);
                while (list->count() < row.range) list->addItem(QString());
                list->SetPosition(list->Position());
            }
            column->addWidget(list);
            entry.control = list;
            break;
        }
        case PageControlKind::channelField: {
            auto* field = new CZendariChannelField(context, cell);
            field->setObjectName(ObjectName(row.id));
            field->Bind(binding, nullptr);
            column->addWidget(field);
            entry.control = field;
            break;
        }
        case PageControlKind::button: {
            auto* button = new QPushButton(Text(row.label, row.nameNumber), cell);
            button->setObjectName(ObjectName(row.id));
            button->setToolTip(binding.name);
            button->setEnabled(false);  // until its work is connected
            column->addWidget(button);
            entry.widget = button;
            return;
        }
        default: {
            CZendariMenuField* field = CreateMenuField(row.kind, context, cell);
            field->setObjectName(ObjectName(row.id));
            field->Bind(binding, nullptr);
            column->addWidget(field);
            entry.control = field;
            break;
        }
    }
    entry.widget = &entry.control->Widget();
}

// A vertical slider stands in the middle of its cell with its meters to its
// right and its value field beneath; a lying one (the pan sliders) fills the
// cell's width, position 0 at the left.
QWidget* CParameterPage::CreateSlider(const ControlRow& row, const ControlContext& context,
                                      QWidget* cell, Entry& entry) {
    auto* column = static_cast<QVBoxLayout*>(cell->layout());
    auto* slider = new CZendariSlider(context, cell);
    slider->setObjectName(ObjectName(row.id));
    CValueField* field = nullptr;
    if (row.valueField) {
        field = new CValueField(cell);
        field->setObjectName(QStringLiteral("value%1").arg(row.id));
        QFont font = field->font();
        font.setPointSizeF(font.pointSizeF() * valueFontScale);
        field->setFont(font);
        field->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QString::fromLatin1(
                                   row.fieldSample ? row.fieldSample : valueFieldSample)) +
                               valueFieldPadding);
    }
    slider->BindSlider(BindingOf(row), field, row.tickFrequency, row.pageSize);
    entry.control = slider;
    if (row.horizontal) {
        slider->setOrientation(Qt::Horizontal);
        slider->setInvertedAppearance(false);
        slider->setInvertedControls(false);
        slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(slider);
    } else if (row.meters[0] != 0) {
        auto* beside = new QHBoxLayout();
        beside->setSpacing(2);
        beside->addStretch(1);
        beside->addWidget(slider);
        for (int id : row.meters)
            if (id != 0) beside->addWidget(CreateMeter(id, cell));
        beside->addStretch(1);
        column->addLayout(beside, 1);
    } else {
        column->addWidget(slider, 1, Qt::AlignHCenter);
    }
    if (field) column->addWidget(field);
    return slider;
}

void CParameterPage::ShowRecordPositions() {
    for (const Entry& e : entries_)
        if (IsProgramControl(e.control)) e.control->ShowRecordPosition();
}

void CParameterPage::LoadFromRecords() {
    for (const Entry& e : entries_)
        if (IsProgramControl(e.control)) e.control->LoadFromRecords();
    if (extension_) extension_->Reload();
}

void CParameterPage::StoreToRecords() const {
    for (const Entry& e : entries_)
        if (e.control) e.control->StoreToRecords();
    if (extension_) extension_->Store();
}

void CParameterPage::UpdatePartFlags(uint32_t mask, uint32_t changed) {
    for (const SkipGroup& group : table_.skipGroups) {
        const uint32_t bit = 1u << group.bit;
        if (!(changed & bit)) continue;
        const bool skipped = (mask & bit) != 0;
        for (int id : group.ids) {
            if (Entry* e = Find(id)) {
                e->skipped = skipped;
                ShowEnabled(*e);
            }
        }
    }
}

void CParameterPage::ShowEnabled(Entry& entry) {
    entry.cell->setEnabled(!entry.skipped && !entry.switchedOff);
}

CParameterPage::Entry* CParameterPage::Find(int id) {
    for (Entry& e : entries_)
        if (e.row->id == id && id != 0) return &e;
    return nullptr;
}

CParameterControl* CParameterPage::Control(int id) const {
    for (const Entry& e : entries_)
        if (e.row->id == id && e.control) return e.control;
    return extension_ ? extension_->Control(id) : nullptr;
}

QWidget* CParameterPage::Widget(int id) const {
    for (const Entry& e : entries_)
        if (e.row->id == id && id != 0) return e.widget;
    return nullptr;
}

int CParameterPage::ControlCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.control; }));
}

void CParameterPage::SetSelectorEntries(int id, const QStringList& entries) {
    auto* list = qobject_cast<QComboBox*>(Widget(id));
    CParameterControl* control = Control(id);
    if (!list || !control) return;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    FitComboList(*list);
    control->SetPosition(control->Position());
}

}  // namespace zendari
