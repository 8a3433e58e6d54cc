// A tab page built from its table: one parameter control per binding, placed
// in the grid of its group box, with its caption, value field and meters;
// plus the plain widgets a page shows (buttons, captions). Loading,
// storing, greying by the module-skip mask and by the effects' on switches,
// and the tooltips are loops over the bindings, the same for every page; a
// page's own widgets come with its extension. User-interface thread.
#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "ControlContext.h"
#include "PageTable.h"

class QGridLayout;

namespace zendari {

class CParameterControl;

// The part of a page that its table cannot hold: widgets of their own kind
// placed in the table's groups, reloaded and stored with the page's bindings.
class CPageExtension : public QObject {
public:
    explicit CPageExtension(QObject* parent) : QObject(parent) {}
    // After the bound controls have reloaded.
    virtual void Reload() = 0;
    virtual void Store() const {}
    // A parameter control the extension built, or null.
    virtual CParameterControl* Control(int id) const;
};

class CParameterPage final : public QWidget {
public:
    // Builds and binds every control; each applies its default once.
    CParameterPage(const PageTable& table, const ControlContext& context,
                   QWidget* parent = nullptr);

    const PageTable& Table() const { return table_; }
    QString Title() const;

    // Moves every control of the program (all but the part mixer and global
    // controls, which load with the settings) to its record byte without
    // applying.
    void ShowRecordPositions();
    // The same controls: position from the record byte, then apply.
    void LoadFromRecords();
    void StoreToRecords() const;
    // Greys (bit set) or enables the controls of every skip group whose bit
    // is in `changed`.
    void UpdatePartFlags(uint32_t mask, uint32_t changed);

    CParameterControl* Control(int id) const;
    // The widget with this id: a control's or a button's.
    QWidget* Widget(int id) const;
    int ControlCount() const;
    // Replaces a selector's entries, keeping its position (the preset lists,
    // whose names come from the effect bank).
    void SetSelectorEntries(int id, const QStringList& entries);
    // The grid of a group of the table, for the extension's widgets.
    QGridLayout& GroupGrid(int group) const { return *grids_.at(group); }
    // Set while the page is built, then fixed: any thread may read it.
    CPageExtension* Extension() const { return extension_; }

private:
    struct Entry {
        const ControlRow* row;
        CParameterControl* control;  // null for the plain widgets
        QWidget* widget;             // the control's or plain widget
        QWidget* cell;               // the widget with its caption, value field and meters
        bool skipped = false;        // greyed by the module-skip mask
        bool switchedOff = false;    // greyed by its effect's on switch
    };

    void Build(const ControlContext& context);
    void ConnectSwitchGroups();
    void SetTabOrder();
    void ShowEnabled(Entry& entry);
    Entry* Find(int id);
    void CreateCell(const ControlRow& row, const ControlContext& context, Entry& entry);
    QWidget* CreateSlider(const ControlRow& row, const ControlContext& context, QWidget* cell,
                          Entry& entry);

    const PageTable& table_;
    std::vector<Entry> entries_;
    std::vector<QGridLayout*> grids_;
    CPageExtension* extension_ = nullptr;
};

}  // namespace zendari
