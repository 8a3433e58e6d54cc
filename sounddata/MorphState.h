// The editor's side of the 8D morph, kept below the window: per part the
// axis positions last applied to the assigned parameters, the pad's drag
// state, and the eight axis labels the label fields show for the part being
// edited. The positions and assignments themselves live in the part's slots
// (targets 299..306, currents 307..314, entries 416..479). User-interface
// thread.
#pragma once

#include <array>
#include <cstdint>

#include "EngineDimensions.h"
#include "SlotIds.h"

namespace zendari {

// Dragging on the pad: which quadrant (1..4) the drag started in, and
// whether every quadrant follows the pointer (Ctrl held at the press).
struct MorphPadDrag {
    bool dragging = false;
    int startQuadrant = 0;
    bool allQuadrants = false;
};

struct MorphEditorState {
    // Per part and axis; a negative value is never close to a position, so
    // the next refresh applies that axis.
    std::array<std::array<float, morphAxisCount>, numParts> lastApplied{};
    MorphPadDrag pad;
    // Label k at 16k, at most 15 characters and a zero byte (the layout of
    // a program's axis labels).
    std::array<uint8_t, morphAxisCount * 16> labels{};
};

}  // namespace zendari
