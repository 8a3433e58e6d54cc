// The common contract of every parameter control: its binding (name, space,
// index, part, range, default), applying its position through the apply
// operations and showing the text in its value field, loading and storing its
// byte in the records, the posted path for values from outside, and the
// context menu registration, reporting the user's changes to the edit
// history (EditRecording) so that each becomes an undo step, and a value
// typed into the value field, which goes to the nearest position. Each control
// kind is a Qt widget that also derives from CParameterControl.
// User-interface thread, except PostPosition.
#pragma once

#include <QLineEdit>
#include <QString>
#include <string_view>

#include "CValueField.h"
#include "ControlContext.h"
#include "ControlRegistry.h"
#include "EditRecording.h"

class QContextMenuEvent;
class QMenu;
class QEvent;
class QPoint;

namespace zendari {

struct ParameterBinding {
    QString name;  // tooltip, and the controller map's name
    int space = 0;
    int index = 0;
    int part = -1;  // a fixed part (the part mixer's columns); -1: the part being edited
    int range = 0;  // sliders: the largest position; selectors: the entries; switches: 127
    int defaultPosition = 0;
};

class CParameterControl : public ParameterControl {
public:
    CParameterControl(QWidget& widget, const ControlContext& context);
    ~CParameterControl() override;
    CParameterControl(const CParameterControl&) = delete;
    CParameterControl& operator=(const CParameterControl&) = delete;

    // Stores the binding, moves to the default, registers the control and its
    // field (BindControl) and applies once.
    void Bind(const ParameterBinding& binding, CValueField* field);
    // Hands the position to the apply operation of the control's space and
    // shows the returned text.
    void Apply();
    // Position from the byte of the current records (sound: the edited part's
    // program; mixer: the bound part's settings; global), then Apply. A
    // control that edits several bytes (the part mixer's channel and key
    // range) loads and stores them all.
    virtual void LoadFromRecords();
    // Only moves to the record's byte, applying nothing: a page reload moves
    // every control first, so that a modulation amount's text is formed with
    // its slot's new source and destination.
    virtual void ShowRecordPosition();
    virtual void StoreToRecords() const;
    // Any thread: a position from outside for the part being edited; the
    // control shows and applies it when the posted event arrives.
    void PostPosition(int position) override;
    // A command of the control's own menu, passed back by the main window
    // with the target registered when the menu opened.
    virtual void OnContextCommand(int command, const ContextTarget& target);
    // The value the context menu commands work with.
    virtual int ContextValue() const { return Position(); }
    // The whole state an undo step keeps, and putting it back (moved and
    // applied, as a user change would).
    virtual ControlSetting State() const { return {Position()}; }
    virtual void RestoreState(const ControlSetting& state);
    // A value typed into the value field, in the units it shows: the
    // control moves to the position whose text is nearest and applies it,
    // as a change of the user's. A text that holds no such value changes
    // nothing.
    void TakeTypedValue(const QString& typed);
    // A line the tooltip adds below the name: what the value text's form
    // means, or a text too long for the control.
    virtual QString ToolTipNote() const;

    const ParameterBinding& Binding() const { return binding_; }
    QWidget& Widget() const { return widget_; }
    CValueField* Field() const { return field_; }
    SoundData& Data() const { return *context_.data; }
    const ControlContext& Context() const { return context_; }
    // The part this control edits now.
    int EditedPart() const;
    bool IsBound() const { return bound_; }

protected:
    // The start of a change the user made: `before` is the control's state
    // just before it. With an EditScope over the change, the change and
    // everything it moves is one undo step.
    EditStart UserEditStart(const ControlSetting& before, bool joinsNext = false);
    // The user's change of the position, applied as one undo step.
    void ApplyUserChange(const ControlSetting& before);
    // An edit that lasts longer than one event (a slider drag): every change
    // between the two calls is one undo step.
    void BeginUserGesture(const ControlSetting& before);
    void EndUserGesture();

    // Handles the posted position of an outside value, and the tooltip with
    // its note; true when it did.
    bool HandleControlEvent(QEvent* event);
    // Right button or menu key: registers the control as the context target;
    // sound parameters also get the MIDI learn and 8D menu.
    void OpenParameterMenu(const QContextMenuEvent& event);
    // Registers the target, shows `menu` and routes the chosen command
    // through the main window.
    void RunMenu(QMenu& menu, const QPoint& globalPos, bool allSteps);
    ContextTarget TargetFor(bool allSteps);

private:
    void RouteCommand(int command, const ContextTarget& target);

    QWidget& widget_;
    ControlContext context_;
    ParameterBinding binding_;
    CValueField* field_ = nullptr;
    bool bound_ = false;
    bool inGesture_ = false;
};

// The control behind a widget, or null.
CParameterControl* ParameterControlOf(QWidget* widget);

}  // namespace zendari
