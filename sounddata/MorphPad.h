// The 8D pad: a square standing on its corner, split into four quadrants,
// one per pair of axes (quadrant q moves axes 2(q - 1) as X and 2(q - 1) + 1
// as Y). Points are in the pad's reference coordinates, a 600 x 380 client
// with its centre at (300, 190); a window scales its own coordinates to
// these. The geometry is pure; the drag functions write the target positions
// of the part being edited. User-interface thread.
#pragma once

#include "SoundData.h"

namespace zendari {

constexpr double padReferenceWidth = 600.0;
constexpr double padReferenceHeight = 380.0;
constexpr int padQuadrants = 4;

// Quadrant 1 lies above the centre, 2 to its right, 3 below, 4 to its left.
struct PadPoint {
    int quadrant = 1;  // 1..4
    double x = 0.0;    // the X axis position, 0..1
    double y = 0.0;    // the Y axis position, 0..1
};

struct PadCoordinates {
    double x = 0.0;
    double y = 0.0;
};

// The quadrant under a point and the positions it stands for; points near
// the centre or the quadrant's edges give 0, points beyond the corners 1.
PadPoint PadPointAt(PadCoordinates at);
// The point that maps back to quadrant q (1..4) and positions X, Y (where a
// quadrant's marker is drawn).
PadCoordinates PadCoordinatesOf(int quadrant, double x, double y);

// The pad's mouse handling. Left button down: a drag starts in the quadrant
// under the point (all quadrants follow when `allQuadrants`, Ctrl held) and
// the point is applied. Moves while dragging and the button up apply the
// point (the button up ends the drag); a point in another quadrant than the
// start quadrant is ignored unless all quadrants follow. Applying a point
// sets the quadrant's two target positions, or all four pairs.
void PadPress(SoundData& data, PadCoordinates at, bool allQuadrants);
void PadMove(SoundData& data, PadCoordinates at);
void PadRelease(SoundData& data, PadCoordinates at);
// Right button down: all eight target positions become 0.5.
void PadCentreTargets(SoundData& data);

}  // namespace zendari
