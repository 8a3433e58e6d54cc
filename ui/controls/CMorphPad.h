// The 8D pad widget: the square standing on its corner with its four
// quadrants, drawn from the pad's reference geometry (600 x 380, centre at
// 300, 190) scaled evenly into the widget and centred, so it grows with the
// window. Mouse input goes to the drag rules of MorphPad.h: the left button
// drags in a quadrant (all four with Ctrl), the right button sets every
// target to 0.5. Each quadrant's marker shows the current positions of the
// part being edited, redrawn on each live-display pass. User-interface
// thread.
#pragma once

#include <QPointF>
#include <QWidget>
#include <array>
#include <functional>

#include "MorphPad.h"

class QPainter;

namespace zendari {

struct SoundData;

class CMorphPad final : public QWidget {
public:
    explicit CMorphPad(SoundData& soundData, QWidget* parent = nullptr);

    // Between widget coordinates and the pad's reference coordinates.
    PadCoordinates ToReference(QPointF at) const;
    QPointF FromReference(PadCoordinates at) const;
    // Where quadrant q's (1..4) marker is drawn: the point that maps back to
    // its current X and Y.
    QPointF MarkerAt(int quadrant) const;
    // Called whenever the user moves the targets (the morph then moves the
    // assigned parameters from outside).
    void SetMovedHandler(std::function<void()> moved) { moved_ = std::move(moved); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Moved();

    using Corners = std::array<QPointF, padQuadrants>;  // quadrants' far corners

    double Scale() const;
    QPointF Offset() const;
    bool Inside(PadCoordinates at) const;
    void DrawQuadrants(QPainter& painter, const Corners& corner) const;
    void DrawGrid(QPainter& painter) const;
    void DrawNumbers(QPainter& painter, const Corners& corner) const;
    void DrawMarkers(QPainter& painter) const;

    SoundData& data_;
    std::function<void()> moved_;
};

}  // namespace zendari
