// The part button.
#include "CPartButton.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zendari {

namespace {

// Paints a numbered button over one of three SVG images and keeps which image is current. SetImage
// is the only way to change that state; paintEvent and ImageNumber both read it.
constexpr int notSelectedBase = 11;
constexpr int selectedBase = 23;
constexpr int activityBase = 36;

// In the order of PartImage, because paintEvent uses the enum value as the index into images_.
constexpr const char* imageFiles[] = {":/resources/icons/part-off.svg",
                                      ":/resources/icons/part-selected.svg",
                                      ":/resources/icons/part-activity.svg"};

}  // namespace

CPartButton::CPartButton(int part, QWidget* parent) : QAbstractButton(parent), part_(part) {
    setObjectName(QStringLiteral("partButton%1").arg(part + 1));
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Select part %1").arg(part + 1));
    setStatusTip(QStringLiteral("Edit part %1").arg(part + 1));
    // Each renderer has the button as parent, so Qt deletes it with the button.
    for (std::size_t i = 0; i < images_.size(); ++i)
        images_[i] = new QSvgRenderer(QString::fromLatin1(imageFiles[i]), this);
}

// The part counts from 0 here: part 2 selected gives 2 + 23 = 25, though the button reads 3.
int CPartButton::ImageNumber() const {
    switch (image_) {
        case PartImage::selected:
            return part_ + selectedBase;
        case PartImage::activity:
            return part_ + activityBase;
        default:
            return part_ + notSelectedBase;
    }
}

void CPartButton::SetImage(PartImage image) {
    if (image == image_) return;
    image_ = image;
    update();
}

QSize CPartButton::sizeHint() const {
    const int side = fontMetrics().height() + 5;
    return {side, side};
}

void CPartButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    images_[static_cast<std::size_t>(image_)]->render(&painter, QRectF(rect()));
    QFont font = painter.font();
    font.setBold(true);
    // Nine twentieths of the height, at least 8 pixels: a height of 30 gives 13, while 16 would
    // give 7 and is raised to 8.
    font.setPixelSize(std::max(8, height() * 9 / 20));
    painter.setFont(font);
    painter.setPen(image_ == PartImage::notSelected ? Qt::black : Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QString::number(part_ + 1));
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // An outline reaches one pixel past the rectangle's width and height, so the right and
        // bottom edges come in one pixel further.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

}  // namespace zendari
