// The edit-based kinds: a read-only field that shows its entry and opens a
// menu to change it (left or right button, or Space / Enter / F4 from the
// keyboard; the voices field opens on the left button only). The chosen command comes back
// through the main window. An entry too long for the field is cut with "..."
// and shown whole in the tooltip. Kinds: modulation source, modulation destination,
// module input, arpeggio key, note time and voices.
#pragma once

#include <QLineEdit>

#include "ParameterControlBase.h"

namespace zendari {

class CZendariMenuField : public QLineEdit, public CParameterControl {
public:
    int Position() const override { return position_; }
    void SetPosition(int position) override;
    void OnContextCommand(int command, const ContextTarget& target) override;
    // Opens the field's menu at the field, as the mouse would.
    void OpenMenu(bool allSteps);
    QString ToolTipNote() const override;
    // The drop-down mark at the field's end; a dense row of fields goes
    // without it (the right button and the keyboard still open the menu).
    void ShowMenuMark(bool shown);

protected:
    CZendariMenuField(const ControlContext& context, QWidget* parent, bool opensOnLeftButton);

    virtual void FillMenu(QMenu& menu) const = 0;
    // The position a command of the menu chooses, or -1.
    virtual int PositionFor(int command) const = 0;
    // Default: the entry's name in the catalogue's value list.
    virtual QString TextFor(int position) const;
    // Default: move to the position and apply.
    virtual void Choose(int position, const ContextTarget& target);

    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenMenuAt(const QPoint& globalPos, bool allSteps);
    QRect TextRect() const;

    int position_ = 0;
    bool opensOnLeftButton_ = false;
    QAction* opener_ = nullptr;
};

class CZendariSourceSelector final : public CZendariMenuField {
public:
    explicit CZendariSourceSelector(const ControlContext& context, QWidget* parent = nullptr)
        : CZendariMenuField(context, parent, false) {}

protected:
    void FillMenu(QMenu& menu) const override;
    int PositionFor(int command) const override;
};

class CZendariDestinationSelector final : public CZendariMenuField {
public:
    explicit CZendariDestinationSelector(const ControlContext& context, QWidget* parent = nullptr)
        : CZendariMenuField(context, parent, false) {}

protected:
    void FillMenu(QMenu& menu) const override;
    int PositionFor(int command) const override;
};

class CZendariInputSelector final : public CZendariMenuField {
public:
    explicit CZendariInputSelector(const ControlContext& context, QWidget* parent = nullptr)
        : CZendariMenuField(context, parent, false) {}

protected:
    void FillMenu(QMenu& menu) const override;
    int PositionFor(int command) const override;
};

// With Ctrl held when the menu opens, the chosen key goes to all 16 steps.
// The field shows the short forms "next", "1.key" .. "8.key" of the menu's
// entries, so a row of sixteen fits the page.
class CZendariArpKeyField final : public CZendariMenuField {
public:
    explicit CZendariArpKeyField(const ControlContext& context, QWidget* parent = nullptr)
        : CZendariMenuField(context, parent, false) {}

protected:
    void FillMenu(QMenu& menu) const override;
    int PositionFor(int command) const override;
    QString TextFor(int position) const override;
    void Choose(int position, const ContextTarget& target) override;
};

class CZendariNoteTimeField final : public CZendariMenuField {
public:
    explicit CZendariNoteTimeField(const ControlContext& context, QWidget* parent = nullptr)
        : CZendariMenuField(context, parent, false) {}

protected:
    void FillMenu(QMenu& menu) const override;
    int PositionFor(int command) const override;
};

// A part's voice count, shown as a number.
class CZendariVoicesField final : public CZendariMenuField {
public:
    explicit CZendariVoicesField(const ControlContext& context, QWidget* parent = nullptr)
        : CZendariMenuField(context, parent, true) {}

protected:
    void FillMenu(QMenu& menu) const override;
    int PositionFor(int command) const override;
    QString TextFor(int position) const override;
};

}  // namespace zendari
