// The edit-based menu fields.
#include "MenuFields.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionFrame>

#include "ApplyOperations.h"
#include "ContextMenus.h"
#include "ElidedText.h"
#include "ParameterCatalogue.h"
#include "SoundData.h"

namespace zendari {

namespace {
// Read-only line edits whose value changes through a popup menu. A click, key or context-menu
// event ends in OpenMenuAt, where the subclass fills a new menu and RunMenu shows it. The chosen
// command reaches OnContextCommand, directly or through the router; PositionFor turns it into a
// position and Choose moves to it and applies it. Subclasses supply the menu and the command
// mapping, and some also their own text or way of choosing.
constexpr int stepsPerMeasure = 16;
}  // namespace

CZendariMenuField::CZendariMenuField(const ControlContext& context, QWidget* parent,
                                     bool opensOnLeftButton)
    : QLineEdit(parent), CParameterControl(*this, context), opensOnLeftButton_(opensOnLeftButton) {
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A drop-down mark that opens the menu too, so the field reads as a choice.
    opener_ = addAction(QIcon(QStringLiteral(":/resources/icons/menu-arrow.svg")),
                        QLineEdit::TrailingPosition);
    // The mark passes false whatever keys are held, so a choice made through it never asks for all
    // steps.
    connect(opener_, &QAction::triggered, this, [this] { OpenMenu(false); });
}

void CZendariMenuField::SetPosition(int position) {
    position_ = position;
    setText(TextFor(position));
    // setText leaves the cursor at the end, which would scroll a long entry to its tail; the start
    // should be in view.
    setCursorPosition(0);
}

QString CZendariMenuField::TextFor(int position) const {
    const ParameterBinding& b = Binding();
    // Only the pointer is passed on, so the name must end in a zero byte.
    return QString::fromUtf8(EntryName(ValueList(b.space, b.index), position).data());
}

void CZendariMenuField::OnContextCommand(int command, const ContextTarget& target) {
    const int position = PositionFor(command);
    // Position 0 is a real entry; only a negative result means that the command is not one of this
    // menu's.
    if (position >= 0) Choose(position, target);
}

void CZendariMenuField::Choose(int position, const ContextTarget&) {
    // Apply sends whatever Position() returns, so the move has to come first. No edit is opened
    // here because RunMenu holds one while it routes the command.
    SetPosition(position);
    Apply();
}

void CZendariMenuField::OpenMenu(bool allSteps) {
    OpenMenuAt(mapToGlobal(QPoint(0, height())), allSteps);
}

void CZendariMenuField::ShowMenuMark(bool shown) {
    opener_->setVisible(shown);
}

QRect CZendariMenuField::TextRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The width depends on whether the mark is visible, and the tooltip test and the painting both
    // use this rectangle, so they agree on when a text is cut.
    return LineEditTextRect(*this, option, opener_->isVisible());
}

QString CZendariMenuField::ToolTipNote() const {
    return TextFits(*this, text(), TextRect()) ? QString() : text();
}

void CZendariMenuField::paintEvent(QPaintEvent* event) {
    const QRect rect = TextRect();
    if (TextFits(*this, text(), rect)) {
        QLineEdit::paintEvent(event);
        return;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    PaintElidedLineEdit(*this, option, rect);
}

void CZendariMenuField::OpenMenuAt(const QPoint& globalPos, bool allSteps) {
    QMenu menu(this);
    // The menu is built for one opening and lives on the stack, which works because RunMenu
    // returns only after it has closed.
    FillMenu(menu);
    RunMenu(menu, globalPos, allSteps);
}

bool CZendariMenuField::event(QEvent* event) {
    // The control's handler goes first, so that a tooltip with a note and a posted outside value
    // are used up before QLineEdit sees them.
    return HandleControlEvent(event) || QLineEdit::event(event);
}

void CZendariMenuField::contextMenuEvent(QContextMenuEvent* event) {
    // Returning without calling the base class also keeps QLineEdit's own editing menu from
    // appearing.
    if (opensOnLeftButton_) return;
    OpenMenuAt(event->globalPos(), event->modifiers() & Qt::ControlModifier);
}

// The left button opens the menu too, as on any field with a drop-down mark:
// the field is read-only, so a click has nothing else to do.
void CZendariMenuField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Ctrl asks for all steps, except on a field that opens on the left button, where it is
        // ignored.
        OpenMenuAt(event->globalPosition().toPoint(),
                   !opensOnLeftButton_ && (event->modifiers() & Qt::ControlModifier));
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CZendariMenuField::keyPressEvent(QKeyEvent* event) {
    // Down counts only together with Alt; a plain Down goes on to the line edit.
    const bool opens = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter || event->key() == Qt::Key_F4 ||
                       (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (opens) {
        OpenMenu(event->modifiers() & Qt::ControlModifier);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CZendariSourceSelector::FillMenu(QMenu& menu) const {
    FillSourceMenu(menu);
}
int CZendariSourceSelector::PositionFor(int command) const {
    return SourceCode(command);
}

void CZendariDestinationSelector::FillMenu(QMenu& menu) const {
    FillDestinationMenu(menu);
}
int CZendariDestinationSelector::PositionFor(int command) const {
    return DestinationCode(command);
}

void CZendariInputSelector::FillMenu(QMenu& menu) const {
    FillInputMenu(menu);
}
int CZendariInputSelector::PositionFor(int command) const {
    return InputCode(command);
}

void CZendariArpKeyField::FillMenu(QMenu& menu) const {
    FillArpKeyMenu(menu);
}
int CZendariArpKeyField::PositionFor(int command) const {
    return ArpKeyCode(command);
}

QString CZendariArpKeyField::TextFor(int position) const {
    if (position == 0) return QStringLiteral("next");
    // Position 3 reads "3.key"; a position outside the catalogue's list shows as empty text.
    if (position < 0 || position >= static_cast<int>(ValueList(spaceArpKey, 0).size())) return {};
    return QStringLiteral("%1.key").arg(position);
}

void CZendariArpKeyField::Choose(int position, const ContextTarget& target) {
    if (!target.allSteps) {
        CZendariMenuField::Choose(position, target);
        return;
    }
    // Every step's field moves and applies; a step without a field still
    // gets the key.
    SoundData& sound = Data();
    // The step number is the index within the arpeggio key space, so the loop covers indexes 0 to
    // 15.
    for (int step = 0; step < stepsPerMeasure; ++step) {
        if (ControlFor(sound, spaceArpKey, step))
            SetControlPosition(sound, spaceArpKey, step, position);
        else
            ApplyParam(sound, sound.editedPart, spaceArpKey, step, position, false);
    }
}

void CZendariNoteTimeField::FillMenu(QMenu& menu) const {
    FillNoteTimeMenu(menu);
}
int CZendariNoteTimeField::PositionFor(int command) const {
    return NoteTimeCode(command);
}

void CZendariVoicesField::FillMenu(QMenu& menu) const {
    FillVoicesMenu(menu);
}
int CZendariVoicesField::PositionFor(int command) const {
    return VoicesCount(command);
}
QString CZendariVoicesField::TextFor(int position) const {
    // The position is the voice count itself, so no catalogue name is looked up.
    return QString::number(position);
}

}  // namespace zendari
