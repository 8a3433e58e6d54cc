// Elided texts.
#include "ElidedText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

namespace zendari {

namespace {

// Measures texts against the space a widget gives them and paints a shortened copy when they do
// not fit. For line edits the caller gets the text rectangle, tests it and then asks for the
// painting; for combo boxes one call does both and tells whether it painted. The label works out
// its lines afresh from its full text and current width, so painting and the tooltip test agree.
constexpr int textInset = 2;     // the line edit's own margin around its text
constexpr int listPadding = 24;  // the list's frame, margins and scroll bar

}  // namespace

QRect LineEditTextRect(const QLineEdit& edit, const QStyleOptionFrame& option,
                       bool trailingAction) {
    QRect rect = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    rect = rect.marginsRemoved(edit.textMargins()).adjusted(textInset, 0, -textInset, 0);
    if (!trailingAction) return rect;
    // The action's button is a child of the line edit at its right end.
    int right = rect.right() - rect.height();
    for (const QToolButton* button : edit.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->isVisible() && button->x() > edit.width() / 2)
            right = std::min(right, button->x() - textInset);
    rect.setRight(right);
    return rect;
}

bool TextFits(const QWidget& widget, const QString& text, const QRect& rect) {
    return widget.fontMetrics().horizontalAdvance(text) <= rect.width();
}

void PaintElidedLineEdit(QLineEdit& edit, const QStyleOptionFrame& option, const QRect& rect) {
    QPainter painter(&edit);
    edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
    painter.setPen(edit.palette().color(edit.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::Text));
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
                     edit.fontMetrics().elidedText(edit.text(), Qt::ElideRight, rect.width()));
}

bool ComboTextElided(const QComboBox& box, const QStyleOptionComboBox& option) {
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    return box.fontMetrics().horizontalAdvance(option.currentText) > field.width();
}

bool PaintElidedComboBox(QComboBox& box, QStyleOptionComboBox& option) {
    // Leaves before a painter exists, so the box can still paint itself in the usual way.
    if (!ComboTextElided(box, option)) return false;
    QStylePainter painter(&box);
    painter.setPen(box.palette().color(QPalette::Text));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    // The frame is drawn by now; only the label drawn next uses the cut text. The caller's option
    // keeps the shortened text afterwards.
    option.currentText =
        box.fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    return true;
}

void FitComboList(QComboBox& box) {
    QAbstractItemView* list = box.view();
    if (!list) return;
    int widest = 0;
    for (int i = 0; i < box.count(); ++i)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(box.itemText(i)));
    const QScreen* screen = box.screen();
    // With no screen known, the limit equals the wanted width and so has no effect.
    const int screenWidth = screen ? screen->availableGeometry().width() : widest + listPadding;
    list->setMinimumWidth(std::min(widest + listPadding, screenWidth));
}

// At least one line is kept, since a count of 0 would give the label no height.
CElidedLabel::CElidedLabel(QWidget* parent, int lines)
    : QLabel(parent), lines_(std::max(lines, 1)) {
    setAlignment(Qt::AlignCenter);
}

QStringList CElidedLabel::Lines(int width) const {
    const QFontMetrics metrics = fontMetrics();
    QStringList lines;
    QString rest = full_.simplified();
    // Only the lines before the last are filled word by word; whatever is left goes on the last
    // one, cut if need be. With two lines, the first takes the words that fit and the second takes
    // all the others.
    while (!rest.isEmpty() && lines.size() < lines_ - 1) {
        // As many whole words as fit; a first word too long fills the line.
        const QStringList words = rest.split(QLatin1Char(' '));
        QString line = words.front();
        int used = 1;
        for (; used < words.size(); ++used) {
            const QString longer = line + QLatin1Char(' ') + words[used];
            if (metrics.horizontalAdvance(longer) > width) break;
            line = longer;
        }
        // A single word wider than the line ends the wrapping. It stays in the rest, which is then
        // cut as one line, so fewer lines than allowed may appear.
        if (metrics.horizontalAdvance(line) > width) break;
        lines.push_back(line);
        rest = words.mid(used).join(QLatin1Char(' '));
    }
    if (!rest.isEmpty()) lines.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
    return lines;
}

void CElidedLabel::SetFullText(const QString& text) {
    full_ = text;
    setText(text);
    setToolTip(IsElided() ? text : QString());
    update();
}

bool CElidedLabel::IsElided() const {
    // Compares against the simplified text because Lines collapses runs of spaces and line breaks;
    // otherwise extra blanks alone would count as a cut.
    return Lines(contentsRect().width()).join(QLatin1Char(' ')) != full_.simplified();
}

// The text asks for no width of its own: the column decides, the text fits it.
QSize CElidedLabel::minimumSizeHint() const {
    return {0, fontMetrics().lineSpacing() * lines_};
}

QSize CElidedLabel::sizeHint() const {
    // Asks for the width of the whole text on one line, though the height already covers all
    // permitted lines.
    return {fontMetrics().horizontalAdvance(full_), fontMetrics().lineSpacing() * lines_};
}

void CElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect rect = contentsRect();
    // The line breaks come from Lines alone, as no word-wrap flag is added here.
    painter.drawText(rect, static_cast<int>(alignment()),
                     Lines(rect.width()).join(QLatin1Char('\n')));
}

// The tooltip follows the width the layout gave.
void CElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Cleared when the text fits again, so a widened label does not keep a tooltip that repeats
    // it.
    setToolTip(IsElided() ? full_ : QString());
}

}  // namespace zendari
