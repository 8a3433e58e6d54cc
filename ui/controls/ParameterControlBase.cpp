// The common contract of the parameter controls.
#include "ParameterControlBase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <algorithm>

#include "ApplyOperations.h"
#include "ContextMenus.h"
#include "ParameterCatalogue.h"
#include "SoundData.h"
#include "TypedValues.h"
#include "UiEvents.h"
#include "ValueUnits.h"

namespace zendari {

namespace {

// The stored byte of a parameter in the current records, or null for the
// spaces whose data live elsewhere (sequencer, axis labels).
uint8_t* RecordByte(SoundData& data, int space, int index, int part) {
    // Sound bytes come from the edited part's program whatever `part` says; only the mixer uses
    // it. An index outside the records gives null, which callers take as nothing to load or store.
    switch (space) {
        case spaceSound:
            return index >= 0 && index < programRecordBytes
                       ? &data.currentProgram[data.editedPart][index]
                       : nullptr;
        case spaceMixer:
            return index >= 0 && index < partMixWords ? &data.mixerSettings[part][index] : nullptr;
        case spaceGlobal:
            return index >= 0 && index < globalSlotCount ? &data.globalSettings[index] : nullptr;
        default:
            return nullptr;
    }
}

// What a value text's own form means.
QString FormNote(std::string_view text) {
    // The length test comes first because size() - 4 would wrap around on a shorter text and make
    // substr throw. "1:2" has one colon and reads as a ratio; "0:07:00/Oct" gets both the interval
    // note and the per-octave note.
    const bool perOctave = text.size() >= 4 && text.substr(text.size() - 4) == "/Oct";
    const auto colons = std::count(text.begin(), text.end(), ':');
    QString note;
    if (colons == 2)
        note = QStringLiteral("octaves:semitones:cents");
    else if (colons == 1)
        note = QStringLiteral("the frequency ratio 1:N");
    if (perOctave)
        note += note.isEmpty() ? QStringLiteral("per octave of the key")
                               : QStringLiteral(", per octave of the key");
    return note;
}

}  // namespace

// Only keeps the references; the control is not registered or tracked until Bind.
CParameterControl::CParameterControl(QWidget& widget, const ControlContext& context)
    : widget_(widget), context_(context) {}

CParameterControl::~CParameterControl() {
    // The edit history drops its reference before the control goes away.
    if (context_.edits) context_.edits->Untrack(*this);
    // Another control may have been bound to the same space and index since, as when a page is
    // rebuilt; its registration must stay, so the entry is cleared only while it still names this
    // control.
    if (bound_ && ControlFor(*context_.data, binding_.space, binding_.index) == this)
        BindControl(*context_.data, binding_.space, binding_.index, nullptr, nullptr);
}

void CParameterControl::Bind(const ParameterBinding& binding, CValueField* field) {
    binding_ = binding;
    field_ = field;
    bound_ = true;
    widget_.setToolTip(binding.name);
    if (field_) {
        field_->setToolTip(binding.name);
        // Both callbacks capture this control, so the field must not call them after the control
        // is destroyed. The look reads binding_ at each call and so follows a later Bind; the unit
        // is given only for a bare number.
        field_->SetLook([this](std::string_view text) {
            const ParameterBinding& b = binding_;
            return ValueLook{
                IsBareNumber(text)
                    ? QString::fromUtf8(
                          BareValueUnit(*context_.data, EditedPart(), b.space, b.index).data())
                    : QString(),
                FormNote(text)};
        });
        field_->SetTypedHandler([this](const QString& typed) { TakeTypedValue(typed); });
    }
    // The default is in place before the registry and the edit history learn of the control. Apply
    // comes last, as it needs bound_ and the position.
    SetPosition(binding.defaultPosition);
    BindControl(*context_.data, binding.space, binding.index, this, field);
    if (context_.edits) context_.edits->Track(*this);
    Apply();
}

int CParameterControl::EditedPart() const {
    // A part of 0 or more is fixed; -1 is resolved at each call, so the control follows a change
    // of the edited part.
    return binding_.part >= 0 ? binding_.part : context_.data->editedPart;
}

void CParameterControl::Apply() {
    if (!bound_) return;
    const std::string_view text =
        ApplyParam(*context_.data, EditedPart(), binding_.space, binding_.index, Position(), true);
    if (field_) field_->ShowText(text);
}

void CParameterControl::LoadFromRecords() {
    // Without a record byte the position and the shown text stay as they are.
    if (const uint8_t* byte =
            RecordByte(*context_.data, binding_.space, binding_.index, EditedPart())) {
        SetPosition(*byte);
        Apply();
    }
}

void CParameterControl::ShowRecordPosition() {
    if (const uint8_t* byte =
            RecordByte(*context_.data, binding_.space, binding_.index, EditedPart()))
        SetPosition(*byte);
}

void CParameterControl::StoreToRecords() const {
    // The position is kept in one byte, so only 0 to 255 comes back unchanged; 256 would be stored
    // as 0.
    if (uint8_t* byte = RecordByte(*context_.data, binding_.space, binding_.index, EditedPart()))
        *byte = static_cast<uint8_t>(Position());
}

void CParameterControl::RestoreState(const ControlSetting& state) {
    SetPosition(state.position);
    Apply();
}

void CParameterControl::TakeTypedValue(const QString& typed) {
    if (!bound_ || !field_) return;
    // The field's present text goes along with the typed one, so the search knows what the user
    // was looking at. No result means a beep and no change.
    const std::optional<int> position = PositionForTypedValue(
        *context_.data, EditedPart(), binding_.space, binding_.index, binding_.range, Position(),
        field_->text().toStdString(), typed.toStdString());
    if (!position) {
        QApplication::beep();
        return;
    }
    // Taken before the move, since the undo step needs the state to return to.
    const ControlSetting before = State();
    SetPosition(*position);
    ApplyUserChange(before);
}

QString CParameterControl::ToolTipNote() const {
    return field_ ? field_->FormNote() : QString();
}

EditStart CParameterControl::UserEditStart(const ControlSetting& before, bool joinsNext) {
    return {this, before, binding_.name, joinsNext};
}

void CParameterControl::ApplyUserChange(const ControlSetting& before) {
    // BeginUserGesture has already opened the edit, so the change only has to be applied to become
    // part of it.
    if (inGesture_) {
        Apply();
        return;
    }
    // The scope must live until Apply has returned, so that whatever the change moves belongs to
    // the same step.
    const EditScope edit(context_.edits, UserEditStart(before));
    Apply();
}

void CParameterControl::BeginUserGesture(const ControlSetting& before) {
    // A second begin is ignored, so the state from the first call stays the one undo returns to: a
    // press, ten moves and a release make one step back to the state at the press.
    if (inGesture_) return;
    inGesture_ = true;
    if (context_.edits) context_.edits->BeginEdit(UserEditStart(before));
}

void CParameterControl::EndUserGesture() {
    // An end without a begin does nothing, which keeps BeginEdit and EndEdit in pairs.
    if (!inGesture_) return;
    inGesture_ = false;
    if (context_.edits) context_.edits->EndEdit();
}

void CParameterControl::PostPosition(int position) {
    // Qt takes ownership of a posted event, so it must be allocated with new; the widget must
    // still exist at the time of the call.
    QCoreApplication::postEvent(&widget_, new ValueEvent(UiMessage::externalValue, position));
}

void CParameterControl::OnContextCommand(int, const ContextTarget&) {}

bool CParameterControl::HandleControlEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString note = ToolTipNote();
        // False hands the event back, so that the widget's ordinary tooltip appears when there is
        // no note to add.
        if (note.isEmpty() || widget_.toolTip().isEmpty()) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           widget_.toolTip() + QLatin1Char('\n') + note, &widget_);
        return true;
    }
    if (event->type() != EventType(UiMessage::externalValue)) return false;
    // An outside value is applied without an EditScope, unlike a user's change. The state before
    // the move is kept only to tell whether anything changed.
    const ControlSetting before = State();
    SetPosition(static_cast<ValueEvent*>(event)->Value());
    Apply();
    // The same value again (the morph applies every axis once after a load)
    // changes nothing of the project.
    if (context_.edits && State() != before) context_.edits->ChangedFromOutside(this);
    return true;
}

ContextTarget CParameterControl::TargetFor(bool allSteps) {
    return {this, binding_.space, binding_.index, ContextValue(), binding_.range, allSteps};
}

void CParameterControl::OpenParameterMenu(const QContextMenuEvent& event) {
    if (!bound_) return;
    if (binding_.space != spaceSound) {
        // Registered for MIDI learn, but only sound parameters have the menu.
        if (context_.router) context_.router->RegisterContextTarget(TargetFor(false));
        return;
    }
    QMenu menu(&widget_);
    // Registration must come before the state is asked for: MenuStateForTarget takes no argument
    // and answers for the registered target.
    if (context_.router) context_.router->RegisterContextTarget(TargetFor(false));
    FillParameterMenu(
        menu, context_.router ? context_.router->MenuStateForTarget() : ParameterMenuState{});
    // Stays -1 when the menu is closed without a choice. exec blocks, and the triggered signal
    // arrives before it returns.
    int chosen = -1;
    QObject::connect(&menu, &QMenu::triggered,
                     [&chosen](QAction* action) { chosen = CommandOf(action); });
    menu.exec(event.globalPos());
    if (chosen < 0 || !context_.router) return;
    // Opened only after a choice, so closing the menu starts no edit.
    const EditScope edit(context_.edits, UserEditStart(State()));
    context_.router->RouteContextCommand(chosen);
}

void CParameterControl::RunMenu(QMenu& menu, const QPoint& globalPos, bool allSteps) {
    if (!bound_) return;
    const ContextTarget target = TargetFor(allSteps);
    if (context_.router) context_.router->RegisterContextTarget(target);
    int chosen = -1;
    // The lambda refers to a local variable, so the caller must not show this menu again by itself
    // after RunMenu returns.
    QObject::connect(&menu, &QMenu::triggered,
                     [&chosen](QAction* action) { chosen = CommandOf(action); });
    menu.exec(globalPos);
    if (chosen < 0) return;
    const EditScope edit(context_.edits, UserEditStart(State()));
    // The target passed here serves only the case without a router; a router works with the target
    // registered above.
    RouteCommand(chosen, target);
}

void CParameterControl::RouteCommand(int command, const ContextTarget& target) {
    if (context_.router)
        context_.router->RouteContextCommand(command);
    else
        OnContextCommand(command, target);
}

CParameterControl* ParameterControlOf(QWidget* widget) {
    // QWidget and CParameterControl are unrelated bases, so only a dynamic cast can cross from one
    // to the other.
    return dynamic_cast<CParameterControl*>(widget);
}

}  // namespace zendari
