// The value field: the catalogue's text, the unit drawn in the right margin,
// typing on demand.
#include "CValueField.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>

namespace zendari {

namespace {

// Shows a value's text in a read-only line edit with its unit at the right, and becomes editable
// for one typed entry at a time. ShowText records the text and its look, then FitUnit reserves the
// margin in which paintEvent draws the unit. StartTyping and StopTyping switch between showing and
// typing, and typing_ tells the other methods which mode holds. The typed text goes to the handler
// as it is, without being parsed here.
constexpr const char* widestSample = "+00.000";
constexpr int textPadding = 8;  // frame and text margins of a line edit
constexpr int unitGap = 3;

// The short forms of the long unit names, for narrow fields.
QString ShortUnit(const QString& unit) {
    if (unit == QLatin1String("semitones")) return QStringLiteral("st");
    if (unit == QLatin1String("cents")) return QStringLiteral("ct");
    return unit;
}

}  // namespace

CValueField::CValueField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignRight);
    setFrame(true);
    setMinimumWidth(fontMetrics().horizontalAdvance(QString::fromLatin1(widestSample)) +
                    textPadding);
}

void CValueField::SetLook(std::function<ValueLook(std::string_view)> look) {
    lookOf_ = std::move(look);
}

void CValueField::SetCaption(QLabel* caption) {
    caption_ = caption;
    // The plain caption is kept as the base, so FitUnit can add the unit and take it away again
    // without piling up suffixes.
    captionText_ = caption ? caption->text() : QString();
    FitUnit();
}

void CValueField::SetTypedHandler(std::function<void(const QString&)> typed) {
    typed_ = std::move(typed);
}

void CValueField::ShowText(std::string_view text) {
    shown_.assign(text);
    look_ = lookOf_ ? lookOf_(text) : ValueLook{};
    // A value arriving during typing updates only shown_ and look_, so the user's entry is not
    // overwritten; StopTyping then shows the latest text.
    if (!typing_) {
        setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        // The end shows when the box is too narrow: the blanks in front go.
        setCursorPosition(static_cast<int>(this->text().size()));
    }
    FitUnit();
}

// The whole unit where the number leaves room for it, else its short form,
// else none (the caption names it).
QString CValueField::UnitInBox() const {
    if (look_.unit.isEmpty() || typing_) return {};
    // Measured without blanks, which may scroll out of view. In a box 80 wide with a number 40
    // wide, the room is 80 - 8 - 3 - 40 = 29: a unit 55 wide fails, and a short form 11 wide is
    // taken.
    const int number = fontMetrics().horizontalAdvance(text().trimmed());
    const int room = width() - textPadding - unitGap - number;
    for (const QString& unit : {look_.unit, ShortUnit(look_.unit)})
        if (fontMetrics().horizontalAdvance(unit) <= room) return unit;
    return {};
}

void CValueField::FitUnit() {
    const QString unit = UnitInBox();
    setTextMargins(0, 0, unit.isEmpty() ? 0 : fontMetrics().horizontalAdvance(unit) + unitGap, 0);
    if (caption_) {
        // Also true during typing, when UnitInBox returns nothing: a caption "Tune" then reads
        // "Tune (st)" for semitones.
        const bool named = unit.isEmpty() && !look_.unit.isEmpty();
        caption_->setText(named ? QStringLiteral("%1 (%2)").arg(captionText_, ShortUnit(look_.unit))
                                : captionText_);
    }
    update();
}

void CValueField::StartTyping() {
    // Without a handler the entry would have nowhere to go. A second call while typing would store
    // the box itself as the widget to return to.
    if (!typed_ || !isEnabled() || typing_) return;
    // Read before setFocus below, which moves the focus here.
    returnFocus_ = QApplication::focusWidget();
    typing_ = true;
    setReadOnly(false);
    setFocusPolicy(Qt::StrongFocus);
    setText(QString::fromUtf8(shown_.data(), static_cast<qsizetype>(shown_.size())).trimmed());
    FitUnit();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CValueField::StopTyping() {
    if (!typing_) return;
    // Cleared first, because giving the focus back below causes a focusOutEvent that calls this
    // method again; that call then returns at once.
    typing_ = false;
    const bool hadFocus = hasFocus();
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setText(QString::fromUtf8(shown_.data(), static_cast<qsizetype>(shown_.size())));
    setCursorPosition(static_cast<int>(text().size()));
    FitUnit();
    // The focus goes back only if the box still has it, as after Enter or Escape. If the user
    // moved to another widget, it stays there.
    if (hadFocus && returnFocus_ && returnFocus_ != this) returnFocus_->setFocus();
    returnFocus_ = nullptr;
}

bool CValueField::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !look_.formNote.isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           toolTip() + QLatin1Char('\n') + look_.formNote, this);
        return true;
    }
    return QLineEdit::event(event);
}

void CValueField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (typed_) {
        StartTyping();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void CValueField::keyPressEvent(QKeyEvent* event) {
    if (typing_) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                // Copied before StopTyping, which puts the old text back. The handler runs last,
                // so a ShowText it causes finds typing over and reaches the box.
                const QString typed = text();
                StopTyping();
                typed_(typed);
                return;
            }
            case Qt::Key_Escape:
                StopTyping();
                return;
            default:
                break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CValueField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    StopTyping();
}

void CValueField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const QString unit = UnitInBox();
    if (unit.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::PlaceholderText));
    // Ends 4 pixels from the right edge, within the space that FitUnit keeps clear of the number.
    const QRect inside = rect().adjusted(0, 0, -textPadding / 2, 0);
    painter.drawText(inside, Qt::AlignRight | Qt::AlignVCenter, unit);
}

void CValueField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The new width can change which form of the unit fits, and with it the margin and the
    // caption.
    FitUnit();
}

}  // namespace zendari
