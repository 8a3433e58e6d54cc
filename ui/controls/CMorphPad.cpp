// The pad widget: drawing and mouse handling. Quadrant q's polygon runs from
// the centre to the midpoints of the pad's edges beside its outer corner; a
// light grid marks the quarter positions of its X and Y; the current
// positions are a filled dot, the targets a small ring.
#include "CMorphPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>

#include "SlotIds.h"
#include "SoundData.h"

namespace zendari {

namespace {

// Draws the pad and turns mouse input into changes of the edited part's morph axes. Geometry is
// kept in reference coordinates, which Scale and Offset map to the widget, so drawing and mouse
// agree at different sizes. The mouse handlers convert a position with ToReference, pass it with
// data_ to the Pad functions and end in Moved; painting then reads the axis slots again. The
// widget holds no axis positions of its own, and the dragging flag lives in data_ too.
constexpr PadCoordinates centre{padReferenceWidth / 2.0, padReferenceHeight / 2.0};
constexpr QRgb quadrantColours[padQuadrants] = {qRgb(196, 214, 232), qRgb(206, 226, 196),
                                                qRgb(234, 220, 190), qRgb(228, 200, 210)};
constexpr QRgb outlineColour = qRgb(60, 72, 84);
constexpr QRgb gridColour = qRgb(150, 160, 170);
constexpr QRgb markerColour = qRgb(200, 40, 30);
constexpr QRgb targetColour = qRgb(40, 40, 40);
constexpr double markerRadius = 7.0;  // reference pixels
constexpr double targetRadius = 4.0;
constexpr double numberInset = 0.82;  // of the way from the centre to a corner
constexpr int gridLines = 3;          // at 1/4, 1/2 and 3/4
constexpr int smallestWidth = 240;

QPointF Mid(QPointF a, QPointF b) {
    return (a + b) / 2.0;
}

}  // namespace

CMorphPad::CMorphPad(SoundData& soundData, QWidget* parent) : QWidget(parent), data_(soundData) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setContextMenuPolicy(Qt::PreventContextMenu);  // the right button centres the targets
}

// The smaller ratio lets the whole pad fit with its proportions kept: a widget twice as wide as
// the reference and equally high gives 1, and Offset deals with the spare width.
double CMorphPad::Scale() const {
    return std::min(width() / padReferenceWidth, height() / padReferenceHeight);
}

// Half the spare space goes on either side, which centres the pad; the direction that set the
// scale has none.
QPointF CMorphPad::Offset() const {
    const double s = Scale();
    return {(width() - padReferenceWidth * s) / 2.0, (height() - padReferenceHeight * s) / 2.0};
}

// Inverse of FromReference. Positions in the margins come out below 0 or beyond the reference
// size, which Inside relies on.
PadCoordinates CMorphPad::ToReference(QPointF at) const {
    const double s = Scale();
    const QPointF o = Offset();
    return {(at.x() - o.x()) / s, (at.y() - o.y()) / s};
}

QPointF CMorphPad::FromReference(PadCoordinates at) const {
    const double s = Scale();
    return Offset() + QPointF(at.x * s, at.y * s);
}

QPointF CMorphPad::MarkerAt(int quadrant) const {
    const PartSlotArray& axes = data_.synth->engine.partSlots[data_.editedPart];
    // Quadrants count from 1 and own two neighbouring axes, X then Y: quadrant 3 uses axes 4 and
    // 5.
    const int axis = 2 * (quadrant - 1);
    return FromReference(PadCoordinatesOf(quadrant, axes.F(slotMorphCurrent + axis),
                                          axes.F(slotMorphCurrent + axis + 1)));
}

bool CMorphPad::Inside(PadCoordinates at) const {
    return at.x >= 0.0 && at.x <= padReferenceWidth && at.y >= 0.0 && at.y <= padReferenceHeight;
}

QSize CMorphPad::sizeHint() const {
    return {int(padReferenceWidth), int(padReferenceHeight)};
}

bool CMorphPad::hasHeightForWidth() const {
    return true;
}

int CMorphPad::heightForWidth(int w) const {
    return int(w * padReferenceHeight / padReferenceWidth);
}

QSize CMorphPad::minimumSizeHint() const {
    return {smallestWidth, int(smallestWidth * padReferenceHeight / padReferenceWidth)};
}

void CMorphPad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Corners corner;
    // X and Y both at 1 give a quadrant's outer corner; the array counts from 0, the quadrants
    // from 1.
    for (int q = 1; q <= padQuadrants; ++q)
        corner[q - 1] = FromReference(PadCoordinatesOf(q, 1.0, 1.0));
    // Later calls paint over earlier ones, so the markers come last to stay visible.
    DrawQuadrants(painter, corner);
    DrawGrid(painter);
    DrawNumbers(painter, corner);
    DrawMarkers(painter);
}

void CMorphPad::DrawQuadrants(QPainter& painter, const Corners& corner) const {
    const QPointF c = FromReference(centre);
    painter.setPen(Qt::NoPen);
    for (int q = 0; q < padQuadrants; ++q) {
        // Adding padQuadrants - 1 steps back without a negative index: q = 0 gives 3. The corners
        // must go round the pad in order, so that neighbours in the array share an edge.
        const QPointF before = Mid(corner[(q + padQuadrants - 1) % padQuadrants], corner[q]);
        const QPointF after = Mid(corner[q], corner[(q + 1) % padQuadrants]);
        painter.setBrush(QColor::fromRgb(quadrantColours[q]));
        painter.drawPolygon(QPolygonF({c, before, corner[q], after}));
    }
    // Drawn after the fills, which would otherwise cover parts of the lines.
    painter.setPen(QPen(QColor::fromRgb(outlineColour), std::max(1.0, 1.5 * Scale())));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF({corner[0], corner[1], corner[2], corner[3]}));
    painter.drawLine(Mid(corner[3], corner[0]), Mid(corner[1], corner[2]));
    painter.drawLine(Mid(corner[0], corner[1]), Mid(corner[2], corner[3]));
}

void CMorphPad::DrawGrid(QPainter& painter) const {
    painter.setPen(QPen(QColor::fromRgb(gridColour), 1.0, Qt::DotLine));
    for (int q = 1; q <= padQuadrants; ++q) {
        for (int i = 1; i <= gridLines; ++i) {
            const double p = double(i) / (gridLines + 1);
            painter.drawLine(FromReference(PadCoordinatesOf(q, p, 0.0)),
                             FromReference(PadCoordinatesOf(q, p, 1.0)));
            painter.drawLine(FromReference(PadCoordinatesOf(q, 0.0, p)),
                             FromReference(PadCoordinatesOf(q, 1.0, p)));
        }
    }
}

void CMorphPad::DrawNumbers(QPainter& painter, const Corners& corner) const {
    const double s = Scale();
    const QPointF c = FromReference(centre);
    QFont font = painter.font();
    // Below scale 0.5 the limit takes over, since 18 * 0.5 = 9.
    font.setPixelSize(std::max(9, int(18 * s)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(outlineColour));
    for (int q = 0; q < padQuadrants; ++q) {
        const QPointF at = c + (corner[q] - c) * numberInset;
        const QRectF box(at - QPointF(20 * s, 12 * s), QSizeF(40 * s, 24 * s));
        painter.drawText(box, Qt::AlignCenter, QString::number(q + 1));
    }
}

void CMorphPad::DrawMarkers(QPainter& painter) const {
    const double s = Scale();
    const PartSlotArray& axes = data_.synth->engine.partSlots[data_.editedPart];
    for (int q = 1; q <= padQuadrants; ++q) {
        const int axis = 2 * (q - 1);
        const QPointF target = FromReference(PadCoordinatesOf(q, axes.F(slotMorphTarget + axis),
                                                              axes.F(slotMorphTarget + axis + 1)));
        painter.setPen(QPen(QColor::fromRgb(targetColour), std::max(1.0, 1.5 * s)));
        painter.setBrush(Qt::NoBrush);
        // The ring goes first, so the larger dot hides it once the current position has reached
        // the target.
        painter.drawEllipse(target, targetRadius * s, targetRadius * s);
        painter.setPen(QPen(QColor::fromRgb(outlineColour), 1.0));
        painter.setBrush(QColor::fromRgb(markerColour));
        painter.drawEllipse(MarkerAt(q), markerRadius * s, markerRadius * s);
    }
}

void CMorphPad::mousePressEvent(QMouseEvent* event) {
    const PadCoordinates at = ToReference(event->position());
    // The right button works anywhere on the widget, margins included, while a left press has to
    // hit the pad. Other presses go to QWidget and skip Moved, as nothing was changed.
    if (event->button() == Qt::RightButton) {
        PadCentreTargets(data_);
    } else if (event->button() == Qt::LeftButton && Inside(at)) {
        PadPress(data_, at, event->modifiers() & Qt::ControlModifier);
    } else {
        QWidget::mousePressEvent(event);
        return;
    }
    Moved();
}

void CMorphPad::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only during a drag. The position is not limited here, so PadMove also receives
    // points outside the pad.
    if (!data_.morph.pad.dragging) return;
    PadMove(data_, ToReference(event->position()));
    Moved();
}

void CMorphPad::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    PadRelease(data_, ToReference(event->position()));
    Moved();
}

// update() only queues a repaint, so moved_, which may be empty, runs before the pad is drawn
// again.
void CMorphPad::Moved() {
    update();
    if (moved_) moved_();
}

}  // namespace zendari
