// The parameter controls' help, and the dispatch over the widgets of a spot:
// from the widget under the pointer outwards to the first that has something
// to say. The window's other widgets are described in WindowHelpTexts.cpp.
#include "ContextHelpTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "CMorphLabelField.h"
#include "CZendariBitmapSwitch.h"
#include "CZendariChannelField.h"
#include "CZendariSelector.h"
#include "CZendariSlider.h"
#include "CZendariSwitch.h"
#include "ContextMenus.h"
#include "MenuFields.h"
#include "ParameterCatalogue.h"
#include "ParameterControlBase.h"
#include "ParameterHelp.h"
#include "SequencerEdit.h"
#include "SequencerPatternRows.h"
#include "SoundData.h"
#include "StepNoteField.h"
#include "WindowHelpTexts.h"

namespace zendari {

namespace {

// Works out what to say about a clicked spot and renders it as HTML. DescribeSpot climbs from the
// clicked widget through its parents: a bound parameter control goes to DescribeParameter, a value
// field is first traced back to its control, and other widgets are offered to
// DescribeWindowWidget. DescribeParameter sets the paragraphs in a fixed order: purpose, usage
// with the present value, where the setting is kept, and menus. The kind found by KindOf picks the
// usage sentence and helps decide whether the MIDI Learn text applies.
enum class Kind {
    slider,
    switchBox,
    selector,
    menuField,
    voicesField,
    arpKeyField,
    channelField,
    chordField,
    axisLabel,
    other
};

// The first matching class wins, so a class derived from another one in the list has to be tested
// before its base. The voices and key fields come before the general menu field for that reason:
// they keep their own usage text even where they count as menu fields too.
Kind KindOf(const CParameterControl& control) {
    const CParameterControl* c = &control;
    if (dynamic_cast<const CZendariSlider*>(c)) return Kind::slider;
    if (dynamic_cast<const CZendariSwitch*>(c) || dynamic_cast<const CZendariBitmapSwitch*>(c))
        return Kind::switchBox;
    if (dynamic_cast<const CZendariSelector*>(c)) return Kind::selector;
    if (dynamic_cast<const CZendariVoicesField*>(c)) return Kind::voicesField;
    if (dynamic_cast<const CZendariArpKeyField*>(c)) return Kind::arpKeyField;
    if (dynamic_cast<const CZendariMenuField*>(c)) return Kind::menuField;
    if (dynamic_cast<const CZendariChannelField*>(c)) return Kind::channelField;
    if (dynamic_cast<const CStepNoteField*>(c)) return Kind::chordField;
    if (dynamic_cast<const CMorphLabelField*>(c)) return Kind::axisLabel;
    return Kind::other;
}

QString Usage(Kind kind) {
    switch (kind) {
        case Kind::slider:
            return QStringLiteral(
                "Slider: drag it or turn the mouse wheel over it; the arrow and Page keys move "
                "it in steps, and 0 on the numeric keypad puts it back to its default.");
        case Kind::switchBox:
            return QStringLiteral("Switch: click it to turn it on or off.");
        case Kind::selector:
            return QStringLiteral("Selector: click it and choose an entry.");
        case Kind::menuField:
            return QStringLiteral(
                "Click it (or press Space, Enter or F4) and choose from its menu.");
        case Kind::voicesField:
            return QStringLiteral("Click it and choose the number of voices from its menu.");
        case Kind::arpKeyField:
            return QStringLiteral(
                "Click it (or press Space, Enter or F4) and choose the key; with Ctrl "
                "held the choice goes to all 16 steps.");
        case Kind::channelField:
            return QStringLiteral(
                "Right-click it to choose the MIDI channel (\"Channel 1\" to \"Channel 16\"), or "
                "to set or clear a key range: \"Set Splitpoint\" asks you to press the lowest "
                "and then the highest key on your MIDI keyboard.");
        case Kind::chordField:
            return QStringLiteral("Right-click it (or press Space) for the chord menu.");
        case Kind::axisLabel:
            return QStringLiteral("Type the axis's name, up to 15 characters.");
        // Gives an empty text, which DescribeParameter leaves out. With no default label in the
        // switch, compilers can warn when a new kind has no sentence.
        case Kind::other:
            break;
    }
    return {};
}

// What the control shows now.
QString CurrentValue(const CParameterControl& control) {
    // A value field decides the answer even when its text is empty; the widget itself is examined
    // only when the control has no such field.
    if (const CValueField* field = control.Field()) return field->text().trimmed();
    QWidget& w = control.Widget();
    if (const auto* box = qobject_cast<const QComboBox*>(&w)) return box->currentText();
    // A checkable button reports its state, a plain one its caption, with line breaks and repeated
    // spaces folded into single spaces.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return button->isCheckable()
                   ? (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"))
                   : button->text().simplified();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) return edit->text().trimmed();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return label->text().simplified();
    return {};
}

QString PatternName(const SoundData& data, int part) {
    const int32_t code = EditedPattern(data, part);
    // The selector values count from zero and are shown as people count: group 0, bank 2, number 4
    // reads "1 C 5".
    return QStringLiteral("%1 %2 %3")
        .arg(PatternValue(code, PatternSelector::group) + 1)
        .arg(QChar(u'A' + PatternValue(code, PatternSelector::bank)))
        .arg(PatternValue(code, PatternSelector::number) + 1);
}

QString Owner(const CParameterControl& control) {
    const ParameterBinding& b = control.Binding();
    const SoundData& data = control.Data();
    // Counted from one for display only; PatternName below still needs the part counted from zero.
    const int part = control.EditedPart() + 1;
    switch (b.space) {
        case spaceSound:
            return QStringLiteral(
                       "A sound parameter of the program of part %1, the part being edited: it "
                       "is kept with the program (\"Save program as...\" stores it in a bank) "
                       "and in the project.")
                .arg(part);
        case spaceMixer:
            return QStringLiteral(
                       "A part mixer setting of part %1: it is kept in the project, not in a "
                       "program, and acts whichever part is being edited.")
                .arg(part);
        case spaceGlobal:
            return QStringLiteral(
                "A setting of the whole instrument (global effects and master), kept in the "
                "project.");
        case spaceSeqTempo:
        case spaceKeyMode:
        case spaceKeyFunction:
            return QStringLiteral("A sequencer setting of part %1, kept in the project.").arg(part);
        case spaceMorphAxis:
            return QStringLiteral(
                       "The label of an 8D axis of part %1's program, kept with the program.")
                .arg(part);
        // Every space without a case above is described as a step of a pattern, so a new kind of
        // space needs its own case here.
        default:
            break;
    }
    // The step rows, and the note fields beneath them.
    const int measure = SelectedValue(data, PatternSelector::measure) + 1;
    // The binding supplies only the step. Measure and pattern come from the current selection, so
    // the same control gets another description after the user picks another measure. Index 0 in
    // measure value 0 reads "Step 1 of measure 1".
    return QStringLiteral(
               "Step %1 of measure %2 of pattern %3 of part %4, kept in the project with the "
               "patterns.")
        .arg(b.index + 1)
        .arg(measure)
        .arg(PatternName(data, control.EditedPart()))
        .arg(part);
}

// The axes that carry the control's parameter: the slider's own marker, or
// what the morph's menu state says.
QString AxesCarrying(CParameterControl& control, const ParameterMenuActions* morph) {
    QStringList axes;
    // The morph's menu state can name several axes for one parameter. Without it only a slider can
    // answer, and with one axis at most.
    if (morph) {
        const ParameterBinding& b = control.Binding();
        // Describes the control as a target for the menu code, so the help takes its answer from
        // the same state as the menu.
        const ContextTarget target{&control, b.space, b.index, control.ContextValue(),
                                   b.range,  false};
        const ParameterMenuState state = morph->StateFor(target);
        for (int axis = 0; axis < morphAxes; ++axis)
            if (state.axisCarries[static_cast<std::size_t>(axis)]) axes << MorphAxisName(axis);
    } else if (const auto* slider = dynamic_cast<const CZendariSlider*>(&control)) {
        if (slider->HasMorphRange()) axes << MorphAxisName(slider->MorphAxis());
    }
    if (axes.isEmpty()) return {};
    return QStringLiteral("It is assigned to 8D axis %1.").arg(axes.join(QStringLiteral(", ")));
}

QString Menus(CParameterControl& control, Kind kind, const ParameterMenuActions* morph) {
    const int space = control.Binding().space;
    if (space == spaceMorphAxis)
        return QStringLiteral(
            "Right-click it for \"MIDI Learn\" (then move a knob or fader of your MIDI "
            "controller: it moves the axis), \"MIDI Forget\" and \"Show 8D Parameterlist...\", "
            "which lists the parameters on the axis.");
    // Both conditions must hold: a sound parameter shown in a menu field, or a mixer slider, gets
    // the sentence that it has no such menu.
    const bool learnMenu =
        space == spaceSound &&
        (kind == Kind::slider || kind == Kind::switchBox || kind == Kind::selector);
    if (!learnMenu)
        return QStringLiteral(
            "It has no MIDI Learn or 8D menu: those are on the right-click menus of the sound "
            "parameters and of the 8D axis labels.");
    QString text = QStringLiteral(
        "Right-click it for \"MIDI Learn\" (then move a knob or fader of your MIDI "
        "controller), \"MIDI Forget\" and the menus \"8D Morph 1 X\" to \"8D Morph 4 Y\", which "
        "assign its upper, lower or center value or a distance to an axis of the 8D pad. "
        "MIDI > Controller assignment... lists the learned controllers.");
    const QString axes = AxesCarrying(control, morph);
    if (!axes.isEmpty()) text += QLatin1Char(' ') + axes;
    return text;
}

ControlHelp DescribeParameter(CParameterControl& control, const ParameterMenuActions* morph) {
    ControlHelp help;
    help.name = control.Binding().name;
    // Looked up by the parameter's name; a name without a purpose text simply loses this
    // paragraph.
    const QString purpose = ParameterPurpose(help.name);
    if (!purpose.isEmpty()) help.lines << purpose;
    const Kind kind = KindOf(control);
    QString usage = Usage(kind);
    const QString value = CurrentValue(control);
    // The leading blank separates the value from the usage sentence. For a control of kind "other"
    // there is no such sentence, and trimmed() below turns " Now: on." into "Now: on."
    if (!value.isEmpty()) usage += QStringLiteral(" Now: %1.").arg(value);
    if (!usage.isEmpty()) help.lines << usage.trimmed();
    help.lines << Owner(control) << Menus(control, kind, morph);
    return help;
}

// The parameter control whose value field `field` is.
CParameterControl* ControlOfField(const CValueField& field) {
    // A field does not lead back to its control here, so the widgets of its window are searched
    // for the control that names this very field. If none does, the null result lets DescribeSpot
    // go on with the field as an ordinary widget.
    for (QWidget* w : field.window()->findChildren<QWidget*>()) {
        CParameterControl* control = ParameterControlOf(w);
        if (control && control->Field() == &field) return control;
    }
    return nullptr;
}

}  // namespace

ControlHelp DescribeSpot(QWidget& clicked, QPoint at, const ParameterMenuActions* morph) {
    // The climb ends after the first top-level widget has been asked, so a floating toolbar does
    // not pass the question on to the window that owns it. If nobody on the way answers, the main
    // window's general help is used.
    for (QWidget* w = &clicked; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A control not yet bound to a parameter has nothing to describe and falls through to the
        // tests below.
        if (CParameterControl* control = ParameterControlOf(w); control && control->IsBound())
            return DescribeParameter(*control, morph);
        if (const auto* field = dynamic_cast<const CValueField*>(w)) {
            if (CParameterControl* control = ControlOfField(*field)) {
                ControlHelp help = DescribeParameter(*control, morph);
                // The click hit the number and not the control, so the help first says whose value
                // it is.
                help.lines.prepend(QStringLiteral("The value of \"%1\".").arg(help.name));
                return help;
            }
        }
        // The point is converted to the coordinates of the widget being asked, which lets one
        // widget tell its areas apart. A click at (5, 3) in a child placed at (100, 20) reaches
        // the parent as (105, 23). An empty name means that the widget has nothing to say.
        ControlHelp help = DescribeWindowWidget(*w, clicked.mapTo(w, at));
        if (!help.name.isEmpty()) return help;
    }
    return MainWindowHelp();
}

QString ControlHelpHtml(const ControlHelp& help) {
    // The pop-up shows rich text, so names and lines are escaped: an axis label typed as "A<B"
    // would otherwise be read as the start of a tag.
    QString html = QStringLiteral("<p><b>%1</b></p>").arg(help.name.toHtmlEscaped());
    for (const QString& line : help.lines)
        html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    return html;
}

}  // namespace zendari
