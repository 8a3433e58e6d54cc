// The page builder: group boxes on a grid, a cell per binding. Sliders take
// the rows' spare height, so the page scales with the window.
#include "CParameterPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "CZendariBitmapSwitch.h"
#include "CZendariSelector.h"
#include "CZendariSlider.h"
#include "CZendariSwitch.h"
#include "MenuFields.h"

namespace zendari {

namespace {

// The tables leave unused texts null, which become an empty QString here.
QString Text(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

ParameterBinding BindingOf(const ControlRow& row) {
    return {QString::fromUtf8(row.name), row.space, row.index, row.part, row.range,
            row.defaultPosition};
}

// Covers the kinds that CreateCell does not handle itself. The default branch makes the voices
// field, so a new page control kind without a case here or in CreateCell would silently become
// one.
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

}  // namespace

// The extension is made after Build because it places its widgets in groups that must already
// exist. The entries point at the table's control rows, so the array behind the table must outlive
// the page.
CParameterPage::CParameterPage(const PageTable& table, const ControlContext& context,
                               QWidget* parent)
    : QWidget(parent), table_(table) {
    setObjectName(QStringLiteral("page%1").arg(table.dialog));
    Build(context);
    if (table.extension) extension_ = table.extension(*this, context);
}

// The answer for an extension that has no controls to look up by id. CParameterPage::Control
// passes it on as "not found".
CParameterControl* CPageExtension::Control(int) const {
    return nullptr;
}

QString CParameterPage::Title() const {
    return QString::fromUtf8(table_.title);
}

void CParameterPage::Build(const ControlContext& context) {
    auto* pageGrid = new QGridLayout(this);
    pageGrid->setContentsMargins(6, 6, 6, 6);
    // Grids are stored in table order, so a control's place.group is the index of its group in
    // this list. All groups must therefore be built before the first control is placed.
    for (const GroupRow& g : table_.groups) {
        auto* box = new QGroupBox(Text(g.title), this);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(3);
        pageGrid->addWidget(box, g.row, g.column, g.rowSpan, g.columnSpan);
        grids_.push_back(grid);
    }
    for (const ControlRow& row : table_.controls) {
        CParameterControl* control = nullptr;
        QWidget* cell = CreateCell(row, context, control);
        const Place& p = row.place;
        // The checked access throws std::out_of_range when a row names a group that the table
        // lacks.
        QGridLayout* grid = grids_.at(p.group);
        grid->addWidget(cell, p.row, p.column, p.rowSpan, p.columnSpan);
        // Only rows holding a slider get a stretch factor. Rows with just switches or lists stay
        // at their natural height while a slider row shares their grid.
        if (row.kind == PageControlKind::slider) grid->setRowStretch(p.row, 1);
        entries_.push_back({&row, control, cell});
    }
    for (int r = 0; r < pageGrid->rowCount(); ++r) pageGrid->setRowStretch(r, 1);
    for (int c = 0; c < pageGrid->columnCount(); ++c) pageGrid->setColumnStretch(c, 1);
    for (QGridLayout* grid : grids_)
        for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 1);
    // Runs before the extension exists, so this chain links the table's controls only.
    SetTabOrder();
}

// Tab moves through the groups in order and through each group row by row,
// the way the page reads, not in the order of the table.
void CParameterPage::SetTabOrder() {
    std::vector<const Entry*> order;
    for (const Entry& e : entries_) order.push_back(&e);
    // Compares group first, then row, then column: a control at group 0, row 1, column 0 comes
    // before one at group 1, row 0, column 0. The stable sort leaves controls with equal places in
    // table order.
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        const Place& p = a->row->place;
        const Place& q = b->row->place;
        return std::tie(p.group, p.row, p.column) < std::tie(q.group, q.row, q.column);
    });
    // Each call links one neighbouring pair, so the pairs must be set from front to back to form a
    // single chain. With no control or just one, the loop does nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(&order[i - 1]->control->Widget(), &order[i]->control->Widget());
}

// Returns the cell, which holds the caption as well as the control, and hands the control back
// through the reference. UpdatePartFlags needs the cell and the other methods need the control.
// Each kind must set the control, because Build stores it and later calls use it without a null
// check.
QWidget* CParameterPage::CreateCell(const ControlRow& row, const ControlContext& context,
                                    CParameterControl*& control) {
    auto* cell = new QWidget(this);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (row.label) {
        auto* label = new QLabel(Text(row.label), cell);
        label->setAlignment(row.kind == PageControlKind::slider ? Qt::AlignHCenter : Qt::AlignLeft);
        column->addWidget(label);
    }
    const ParameterBinding binding = BindingOf(row);
    const QString name = QStringLiteral("ctl%1").arg(row.id);
    switch (row.kind) {
        case PageControlKind::slider: {
            // The slider is bound together with its value field. Its stretch of 1 gives it the
            // cell's spare height, while the field below keeps its own.
            auto* slider = new CZendariSlider(context, cell);
            auto* field = new CValueField(cell);
            slider->setObjectName(name);
            field->setObjectName(QStringLiteral("value%1").arg(row.id));
            slider->BindSlider(binding, field, row.tickFrequency, row.pageSize);
            column->addWidget(slider, 1, Qt::AlignHCenter);
            column->addWidget(field);
            control = slider;
            break;
        }
        case PageControlKind::switchCaption: {
            auto* box = new CZendariSwitch(context, cell);
            box->setObjectName(name);
            box->BindSwitch(binding, Text(row.off), Text(row.on));
            column->addWidget(box);
            control = box;
            break;
        }
        case PageControlKind::bitmapSwitch: {
            auto* button = new CZendariBitmapSwitch(context, cell);
            button->setObjectName(name);
            // The image for on comes first here, whereas BindSwitch above takes the off text
            // first. Swapping them would still compile and show the wrong state.
            button->BindBitmapSwitch(binding, Text(row.on), Text(row.off));
            column->addWidget(button, 0, Qt::AlignHCenter);
            control = button;
            break;
        }
        case PageControlKind::selector: {
            auto* list = new CZendariSelector(context, cell);
            list->setObjectName(name);
            list->BindSelector(binding);
            column->addWidget(list);
            control = list;
            break;
        }
        // The remaining kinds share the menu field interface, so they are bound in one place. They
        // get no separate value field.
        default: {
            CZendariMenuField* field = CreateMenuField(row.kind, context, cell);
            field->setObjectName(name);
            field->Bind(binding, nullptr);
            column->addWidget(field);
            control = field;
            break;
        }
    }
    return cell;
}

// Reaches the table's controls only; the extension is not told.
void CParameterPage::ShowRecordPositions() {
    for (const Entry& e : entries_) e.control->ShowRecordPosition();
}

// The controls load first and the extension reloads after them. StoreToRecords keeps the same
// order.
void CParameterPage::LoadFromRecords() {
    for (const Entry& e : entries_) e.control->LoadFromRecords();
    if (extension_) extension_->Reload();
}

void CParameterPage::StoreToRecords() const {
    for (const Entry& e : entries_) e.control->StoreToRecords();
    if (extension_) extension_->Store();
}

// Only bits set in changed are acted on, so cells of other groups keep their state. For a group
// with bit 3 the tested value is 8: changed 8 with mask 8 disables its cells, changed 8 with mask
// 0 enables them again. Disabling the cell greys the caption along with the control. The bit must
// lie in 0 to 31 for the shift to be valid.
void CParameterPage::UpdatePartFlags(uint32_t mask, uint32_t changed) {
    for (const SkipGroup& group : table_.skipGroups) {
        const uint32_t bit = 1u << group.bit;
        if (!(changed & bit)) continue;
        const bool skipped = (mask & bit) != 0;
        for (int id : group.ids)
            for (const Entry& e : entries_)
                if (e.row->id == id) e.cell->setEnabled(!skipped);
    }
}

// The table's controls are searched first, so they win over an extension control with the same id.
// The result is null when neither knows the id, and callers must check for that.
CParameterControl* CParameterPage::Control(int id) const {
    for (const Entry& e : entries_)
        if (e.row->id == id) return e.control;
    return extension_ ? extension_->Control(id) : nullptr;
}

}  // namespace zendari
