// The banner from its SVG resource, the name in the program's own font.
#include "Artwork.h"

#include <QFont>
#include <QPainter>
#include <QSvgRenderer>

namespace zendari {

namespace {

// Paints the banner SVG on a transparent pixmap, then the name and a tag line over it, all in the
// picture's logical 400 by 200 units; the baselines are measured from its top.
constexpr int textLeft = 150;
constexpr int nameBaseline = 92;
constexpr int tagBaseline = 122;
constexpr int namePixels = 46;
constexpr int tagPixels = 17;

void DrawText(QPainter& painter, int baseline, int pixels, QFont::Weight weight,
              const QString& text) {
    QFont font = painter.font();
    // Pixels, not points, so that the text keeps its proportion to the banner whatever the
    // screen's font resolution.
    font.setPixelSize(pixels);
    font.setWeight(weight);
    painter.setFont(font);
    painter.drawText(textLeft, baseline, text);
}

}  // namespace

QPixmap ZendariArtwork(qreal ratio) {
    // A ratio of 2 gives 800 by 400 device pixels, while the painting below still uses 400 by 200.
    QPixmap picture(QSize(artworkWidth, artworkHeight) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QSvgRenderer(QStringLiteral(":/resources/zendari-banner.svg"))
        .render(&painter, QRectF(0, 0, artworkWidth, artworkHeight));
    painter.setPen(QColor(16, 40, 44));
    DrawText(painter, nameBaseline, namePixels, QFont::Bold, QStringLiteral("Zendari"));
    painter.setPen(QColor(242, 247, 247));
    DrawText(painter, tagBaseline, tagPixels, QFont::Normal,
             QStringLiteral("Software Synthesizer"));
    return picture;
}

}  // namespace zendari
