// Pad geometry and drag rules. The pointer is turned into the pad's own
// axes: u to the right and w upwards, both about 1 at the pad's corners,
// which lie 160 reference pixels above and below the centre and 260 to each
// side; then rotated by 45 degrees into d = u - w and s = u + w, along which
// the quadrants' X and Y run.
#include "MorphPad.h"

#include <algorithm>
#include <cmath>

#include "SlotIds.h"

namespace zendari {

namespace {

constexpr double centreX = 300.0;
constexpr double centreY = 190.0;
constexpr double aspect = 0.6153846;  // 160 / 260: the pad is 8/13 as tall as it is wide
constexpr double diagonal = 1.41428;
constexpr double halfDiagonal = 160.0;  // reference pixels from the centre to the top corner
constexpr double rotation = 0.70710678;
constexpr double scaleU = aspect * diagonal / halfDiagonal * rotation;
constexpr double scaleW = -diagonal / halfDiagonal * rotation;
// The band around the quadrant's two edges that counts as 0, and the
// positions that the quadrant's far part reaches.
constexpr double edgeBand = 0.09375;
constexpr double lowEnd = 0.05;
constexpr double highEnd = 0.95;
constexpr double span = highEnd - lowEnd;
constexpr float centreTarget = 0.5f;

// Signs of d and s inside each quadrant (index quadrant - 1).
constexpr int dSign[padQuadrants] = {-1, 1, 1, -1};
constexpr int sSign[padQuadrants] = {1, 1, -1, -1};

double Position(double distance) {
    return (std::clamp(distance - edgeBand, lowEnd, highEnd) - lowEnd) / span;
}

double Distance(double position) {
    return std::clamp(position, 0.0, 1.0) * span + lowEnd + edgeBand;
}

void SetTarget(SoundData& data, int axis, double position) {
    data.synth->engine.partSlots[data.editedPart].SetF(slotMorphTarget + axis,
                                                       static_cast<float>(position));
}

void Apply(SoundData& data, const PadPoint& p) {
    const MorphPadDrag& drag = data.morph.pad;
    for (int q = 1; q <= padQuadrants; ++q) {
        if (!drag.allQuadrants && q != p.quadrant) continue;
        SetTarget(data, 2 * (q - 1), p.x);
        SetTarget(data, 2 * (q - 1) + 1, p.y);
    }
}

// Applies the point unless the drag keeps to another quadrant.
void ApplyDragged(SoundData& data, PadCoordinates at) {
    const PadPoint p = PadPointAt(at);
    const MorphPadDrag& drag = data.morph.pad;
    if (!drag.allQuadrants && p.quadrant != drag.startQuadrant) return;
    Apply(data, p);
}

}  // namespace

PadPoint PadPointAt(PadCoordinates at) {
    const double u = (at.x - centreX) * scaleU;
    const double w = (at.y - centreY) * scaleW;
    const double d = u - w;
    const double s = u + w;
    PadPoint p;
    if (d > 0.0)
        p.quadrant = s > 0.0 ? 2 : 3;
    else
        p.quadrant = s > 0.0 ? 1 : 4;
    p.x = Position(std::abs(d));
    p.y = Position(std::abs(s));
    return p;
}

PadCoordinates PadCoordinatesOf(int quadrant, double x, double y) {
    const int q = std::clamp(quadrant, 1, padQuadrants) - 1;
    const double d = dSign[q] * Distance(x);
    const double s = sSign[q] * Distance(y);
    const double u = (d + s) / 2.0;
    const double w = (s - d) / 2.0;
    return {centreX + u / scaleU, centreY + w / scaleW};
}

void PadPress(SoundData& data, PadCoordinates at, bool allQuadrants) {
    MorphPadDrag& drag = data.morph.pad;
    drag.dragging = true;
    drag.startQuadrant = PadPointAt(at).quadrant;
    drag.allQuadrants = allQuadrants;
    Apply(data, PadPointAt(at));
}

void PadMove(SoundData& data, PadCoordinates at) {
    if (data.morph.pad.dragging) ApplyDragged(data, at);
}

void PadRelease(SoundData& data, PadCoordinates at) {
    if (!data.morph.pad.dragging) return;
    ApplyDragged(data, at);
    data.morph.pad.dragging = false;
}

void PadCentreTargets(SoundData& data) {
    for (int axis = 0; axis < morphAxisCount; ++axis) SetTarget(data, axis, centreTarget);
}

}  // namespace zendari
