// The meter: 23 segments, lit from the bottom; image n leaves the top n dark.
#include "CZendariMeter.h"

#include <QPainter>
#include <algorithm>

#include "LiveLevels.h"

namespace zendari {

namespace {
// Draws a vertical bar of equal segments whose lit part is set by an image number, where a higher
// number means a lower level.
constexpr int segments = meterImageCount - 1;
}  // namespace

// Starts at the last image, with every segment dark.
CZendariMeter::CZendariMeter(QWidget* parent) : QWidget(parent), image_(meterImageCount - 1) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void CZendariMeter::SetImage(int image) {
    image = std::clamp(image, 0, meterImageCount - 1);
    if (image == image_) return;
    image_ = image;
    update();
}

QSize CZendariMeter::sizeHint() const {
    return {8, 92};
}

void CZendariMeter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 32, 32));
    // A fractional height lets the segments fill the widget without a remainder at the bottom.
    const qreal h = height() / qreal(segments);
    for (int s = 0; s < segments; ++s) {
        // Image 20 lights segments 20, 21 and 22, the lowest three; image 0 lights them all.
        const bool lit = s >= image_;  // segment 0 at the top
        QColor colour = s < 3   ? QColor(230, 40, 30)
                        : s < 8 ? QColor(240, 200, 40)
                                : QColor(40, 200, 80);
        if (!lit) colour = colour.darker(400);
        painter.fillRect(QRectF(1, s * h + 1, width() - 2, h - 1), colour);
    }
}

}  // namespace zendari
