// The song list and its headings, both drawn with the same tab stops. The
// list keeps each line's exact text; a delegate draws it on the stops.
#include "SongList.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "SongEdit.h"

namespace zendari {

namespace {

// The reference string of a dialog font's average character width.
constexpr const char* averageSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Divides the average character width into dialog units, so a tab stop of 4 lies one average
// character from the start of the text.
constexpr int dialogUnitsPerCharacter = 4;
// Used by both the rows and the headings; a different margin in either would shift its columns
// against the other's.
constexpr int textMargin = 3;  // between a line's cell and its text
constexpr const char* headingsText = "Position\tPattern\tRepeats\tPart mute";
// The twelve part columns share the page with the entry editor: the list's
// text is a little smaller than the page's.
constexpr double fontScale = 0.9;

// The rows and the headings both take their text option from here, which keeps their columns in
// step. Wrapping is off so that a line too long for the width stays on one row. The stops depend
// on the metrics passed in, so both callers need the same font.
QTextOption TabbedText(const QFontMetrics& metrics) {
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabArray(SongTabStops(metrics));
    return option;
}

// Draws a row in two passes: the style paints the background and selection with no text, then the
// text goes on top with the tab stops.
class SongLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        // The text was copied just above; left in place, the style would draw it as well,
        // underneath and off the stops.
        plain.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        // The view uses one painter for its rows, so the clip and pen set here must not carry over
        // to the next one.
        painter->save();
        // Unwrapped text can be wider than the row; the clip cuts it off at the row's edge.
        painter->setClipRect(option.rect);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRectF area = QRectF(option.rect).adjusted(textMargin, 0, 0, 0);
        painter->drawText(area, text, TabbedText(option.fontMetrics));
        painter->restore();
    }

    // Depends on the font alone and ignores the index, so every row gets the same height. The
    // uniform item sizes set on the list rely on that.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.fontMetrics.horizontalAdvance(QStringLiteral("X")) * 80,
                option.fontMetrics.height() + 2};
    }
};

// The column headings, on the list's tab stops and at its text's offset.
class SongHeadings final : public QWidget {
public:
    SongHeadings(const QListWidget& list, QWidget* parent) : QWidget(parent), list_(list) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(QString::fromLatin1(headingsText)),
                fontMetrics().height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A row's text starts inside the list's frame and after the margin; adding both here puts
        // the headings at the same x.
        const qreal left = list_.frameWidth() + textMargin;
        painter.drawText(QRectF(rect()).adjusted(left, 0, 0, 0), QString::fromLatin1(headingsText),
                         TabbedText(fontMetrics()));
    }

private:
    // Read only while painting, for the frame width. Both widgets are children of the same
    // CSongList.
    const QListWidget& list_;
};

}  // namespace

QList<qreal> SongTabStops(const QFontMetrics& metrics) {
    const QString sample = QString::fromLatin1(averageSample);
    // The average is taken over the 52 letters of the sample. If they measure 364 pixels, a
    // character is 7 pixels and a unit 1.75, so a stop at 48 units falls at 84 pixels. The size is
    // cast to qreal to keep the fractions.
    const qreal unit =
        metrics.horizontalAdvance(sample) / qreal(sample.size()) / dialogUnitsPerCharacter;
    QList<qreal> stops;
    for (int stop : songListTabStops) stops.push_back(stop * unit);
    return stops;
}

CSongList::CSongList(QWidget* parent) : QWidget(parent), list_(new QListWidget(this)) {
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * fontScale);
    // Set on the container rather than on the list, so that the list and the headings inherit one
    // font and compute equal stops.
    setFont(small);
    list_->setObjectName(QStringLiteral("ctl1909"));
    // A view does not own its delegate; the list is given as parent so that it deletes it.
    list_->setItemDelegate(new SongLineDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setToolTip(QStringLiteral("The song: select an entry to edit it, or a place to insert"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(new SongHeadings(*list_, this));
    column->addWidget(list_, 1);
    // Qt reports row -1 when the list is left without a current row; that is no choice and is not
    // passed on. The handler is looked up at each signal, so it may be set or replaced after
    // construction.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int line) {
        if (chosen_ && line >= 0) chosen_(line);
    });
}

void CSongList::Rebuild(const Song& song) {
    const int scroll = list_->verticalScrollBar()->value();
    // Clearing and refilling can change the current row; with the list's signals blocked, the
    // handler does not take that for a choice by the user.
    const QSignalBlocker quiet(list_);
    list_->clear();
    const int count = SongLineCount(song);
    for (int line = 0; line < count; ++line)
        list_->addItem(QString::fromStdString(SongLine(song, line)));
    list_->verticalScrollBar()->setValue(scroll);
}

void CSongList::RedrawLine(const Song& song, int line) {
    // item() gives null for a row outside the list, so such a line is ignored. Only the text
    // changes, which leaves the selection alone.
    if (QListWidgetItem* item = list_->item(line))
        item->setText(QString::fromStdString(SongLine(song, line)));
}

void CSongList::SelectLine(int line) {
    // setCurrentRow() emits the same signal as a click or an arrow key, so without the blocker the
    // handler would run for a selection made by the program.
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(line);
    if (QListWidgetItem* item = list_->item(line)) list_->scrollToItem(item);
}

void CSongList::SetLineChosenHandler(std::function<void(int)> handler) {
    chosen_ = std::move(handler);
}

}  // namespace zendari
