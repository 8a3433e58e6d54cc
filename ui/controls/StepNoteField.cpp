// The step's note field and chord menu. The chord names come from the
// sequencer's own naming of the codes (apostrophes for the inversion, a line
// break, the name): the menu lists each name once, its forms beneath it.
#include "StepNoteField.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "ControlContext.h"
#include "ParameterCatalogue.h"
#include "SequencerApply.h"
#include "SequencerData.h"
#include "SequencerEdit.h"
#include "SoundData.h"

namespace zendari {

namespace {

constexpr int displayOnlySpace = spaceCount;  // registering in it has no effect
// Code 0 is the single note, 1 to 21 are seven chords of three forms and 22 to 65 are eleven
// chords of four forms. The menu loop depends on these groups filling the range exactly.
constexpr int chordCodeCount = 66;
constexpr int firstFourNoteChord = 22;
constexpr int triadForms = 3;
constexpr int fourNoteForms = 4;
constexpr const char* formNames[] = {"Root position", "1st inversion", "2nd inversion",
                                     "3rd inversion"};

// Turns the value text's line breaks into the single newline at which a label breaks its text.
QString Shown(const QString& valueText) {
    QString text = valueText;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The action carries its command number, the code plus chordFirst; ChordCode() takes the offset
// off again.
QAction* AddChord(QMenu& menu, const QString& text, int code, int checked) {
    QAction* action = menu.addAction(text);
    action->setData(command::chordFirst + code);
    action->setCheckable(true);
    action->setChecked(code == checked);
    return action;
}

// The chord's name without its inversion marks.
QString BaseName(int code) {
    // Keeps what follows the first line break. A name without a break would give an empty title.
    const QString name = QString::fromStdString(ChordName(code));
    return name.section(QStringLiteral("\r\n"), 1);
}

}  // namespace

CStepNoteField::CStepNoteField(int step, const ControlContext& context, QWidget* parent)
    : QLabel(parent), CParameterControl(*this, context), step_(step) {
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // A label takes no focus by default, and without focus keyPressEvent() would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    // Room for two lines, so the field keeps its height when a chord name joins the note.
    setMinimumHeight(2 * fontMetrics().height() + 4);
    Bind({QStringLiteral("Chord of step %1").arg(step + 1), displayOnlySpace, step, -1,
          chordCodeCount - 1, 0},
         nullptr);
}

void CStepNoteField::Follow(const QLineEdit& valueField) {
    // textChanged reports later edits only, so the present text is copied first.
    setText(Shown(valueField.text()));
    connect(&valueField, &QLineEdit::textChanged, this,
            [this](const QString& text) { setText(Shown(text)); });
}

void CStepNoteField::OnContextCommand(int command, const ContextTarget&) {
    const int code = ChordCode(command);
    // Commands outside the chord range are left alone; nothing is stored.
    if (code < 0) return;
    SoundData& sound = Data();
    const int part = sound.editedPart;
    const int measure = SharedLoad(sound.synth->sequencerData.parts[part].measure);
    // The measure is read at the moment of the choice, so the field writes to whichever measure is
    // being edited then. With 16 steps to a row, measure 2 and step 5 give index 37.
    SetStepField(sound, part, stepsPerRow * measure + step_, stepChord, code);
    chord_ = code;
    // The note slider's text names the chord.
    RefreshControl(sound, spaceStepNote, step_);
}

void CStepNoteField::OpenMenu() {
    OpenMenuAt(mapToGlobal(QPoint(0, height())));
}

// Mouse and keyboard both end up here. The menu is built anew each time, so its check mark follows
// the current chord_.
void CStepNoteField::OpenMenuAt(const QPoint& globalPos) {
    QMenu menu(this);
    FillChordMenu(menu, chord_);
    RunMenu(menu, globalPos, false);
}

void CStepNoteField::contextMenuEvent(QContextMenuEvent* event) {
    OpenMenuAt(event->globalPos());
}

void CStepNoteField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_F4) {
        OpenMenu();
        return;
    }
    // Other keys go on to the base class, which keeps its usual key handling.
    QLabel::keyPressEvent(event);
}

void FillChordMenu(QMenu& menu, int checked) {
    menu.setTitle(QStringLiteral("Chord"));
    AddChord(menu, QStringLiteral("Single note"), 0, checked);
    menu.addSeparator();
    // Each round handles one chord and moves on by its number of forms: 1, 4 and so on to 19, then
    // 22, 26 up to 62, ending at 66.
    for (int first = 1; first < chordCodeCount;) {
        const int forms = first < firstFourNoteChord ? triadForms : fourNoteForms;
        QMenu* sub = menu.addMenu(BaseName(first));
        for (int form = 0; form < forms; ++form)
            AddChord(*sub, QString::fromLatin1(formNames[form]), first + form, checked);
        // Marks the sub-menu too, so the chosen chord can be found without opening each one. With
        // code 23, the chord starting at 22 is marked along with its first inversion.
        if (checked >= first && checked < first + forms) {
            sub->menuAction()->setCheckable(true);
            sub->menuAction()->setChecked(true);
        }
        // True once, after the chord starting at 19, so the line separates the three-form chords
        // from the four-form ones.
        if (first + forms == firstFourNoteChord) menu.addSeparator();
        first += forms;
    }
}

int ChordCode(int command) {
    const int code = command - command::chordFirst;
    // Offset 65 is the last valid code; offset 66 or a command below chordFirst gives -1.
    return code >= 0 && code < chordCodeCount ? code : -1;
}

}  // namespace zendari
