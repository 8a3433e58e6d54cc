// The axis label field.
#include "CMorphLabelField.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyleOptionFrame>
#include <cmath>

#include "CMorphParameterDialog.h"
#include "ContextMenus.h"
#include "ElidedText.h"
#include "MorphAssign.h"
#include "MorphProgram.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundData.h"
#include "StoredText.h"

namespace zendari {

namespace {

// Edits one morph axis's label as text while serving as the parameter control of the same axis's
// target. Typed text goes to the morph editor through textEdited, and ShowLabel brings the stored
// text back. Painting and the tooltip use the same fit test, so a label cut on screen appears
// whole in the tooltip.
constexpr int outsideMax = 127;

}  // namespace

CMorphLabelField::CMorphLabelField(const ControlContext& context, int axis, QWidget* parent)
    : QLineEdit(parent), CParameterControl(*this, context), axis_(axis) {
    setMaxLength(axisLabelChars);
    const int index = slotMorphTarget + axis;
    Bind({QString::fromStdString(NameOf(spaceMorphAxis, index)), spaceMorphAxis, index, -1,
          MaxPosition(spaceMorphAxis, index), DefaultPosition(spaceMorphAxis, index)},
         nullptr);
    // Typing a label is one undo step, however many keys it takes.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const EditScope edit(Context().edits, UserEditStart(State(), true));
        SetAxisLabelText(Data(), axis_, ToStoredText(text));
    });
    ShowLabel();
}

// setText does not emit textEdited, so showing a label neither writes it back nor opens an edit;
// cursor position 0 brings the label's start into view.
void CMorphLabelField::ShowLabel() {
    setText(FromStoredText(AxisLabelText(Data(), axis_)));
    setCursorPosition(0);
}

int CMorphLabelField::Position() const {
    const float target =
        Data().synth->engine.partSlots[Data().editedPart].F(slotMorphTarget + axis_);
    // Truncates: a target of 0.5 gives 63.5 and so position 63.
    return static_cast<int>(std::trunc(target * outsideMax));
}

void CMorphLabelField::SetPosition(int position) {
    // Without the cast, integer division would turn the positions 0 to 126 into 0.
    SetMorphTarget(Data(), axis_, static_cast<double>(position) / outsideMax);
}

void CMorphLabelField::OnContextCommand(int command, const ContextTarget&) {
    if (command != command::morphParameterList) return;
    CMorphParameterDialog dialog(axis_, ParameterList(Data(), axis_), window());
    dialog.exec();
}

QString CMorphLabelField::ToolTipNote() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return TextFits(*this, text(), LineEditTextRect(*this, option, false)) ? QString() : text();
}

void CMorphLabelField::paintEvent(QPaintEvent* event) {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect rect = LineEditTextRect(*this, option, false);
    // While the field is being edited QLineEdit has to draw, since it shows the cursor and scrolls
    // with it.
    if (hasFocus() || TextFits(*this, text(), rect)) {
        QLineEdit::paintEvent(event);
        return;
    }
    PaintElidedLineEdit(*this, option, rect);
}

bool CMorphLabelField::event(QEvent* event) {
    return HandleControlEvent(event) || QLineEdit::event(event);
}

void CMorphLabelField::contextMenuEvent(QContextMenuEvent* event) {
    const ControlContext& context = Context();
    ParameterMenuState state;
    if (context.router) {
        // MenuStateForTarget takes no argument, so the target is registered first; without a
        // router the menu gets a default state.
        context.router->RegisterContextTarget(TargetFor(false));
        state = context.router->MenuStateForTarget();
    }
    QMenu menu(this);
    FillAxisLabelMenu(menu, state);
    RunMenu(menu, event->globalPos(), false);
}

}  // namespace zendari
