// Routing of the twenty modulation slots: for a (source, destination) pair,
// which VoiceControl field the source is read from, which field it adds to or
// multiplies, the offset of the product and the amount curve. Decided once
// when a slot is edited, so the per-voice pass has no decisions to make.
// User-interface thread (writes the part's slots as single 32-bit stores).
#pragma once

#include <cstdint>

#include "AmountCurves.h"
#include "Engine.h"

namespace zendari {

constexpr int modSourceCount = 21;
constexpr int modDestinationCount = 82;

enum class DestinationClass : uint8_t {
    pitch,
    linear,
    cutoff,
    fm,
    level,
    time,
    amount,
    detune,
    tempo
};

// One slot's routing: m = field[source] * amount + offset; field[add] += m;
// field[mul] *= m (the unused one of add and mul is the sink).
struct ModRoute {
    int32_t sourceField = 0;  // 0: the slot is off
    int32_t mulField = 0;
    int32_t addField = 0;
    float offset = 0.0f;
};

// Routing of a pair; an "OFF" source or a code outside the lists gives an
// off slot (source field 0, both destinations the sink).
ModRoute RouteFor(int source, int destination);

// The amount curve of a pair; AmountCurve::none for codes outside the lists.
AmountCurve ModulationCurve(int source, int destination);

// Writes slot `slot` (0..19) of the part's routing (slots 65, 85, 105, 125 +
// slot), then re-applies the amount at `amountPosition` with the new curve.
void ApplyModRouting(Engine& engine, int part, int slot, int source, int destination,
                     double amountPosition);

// Writes the slot's engine amount (target slot 36 + slot) for the pair's curve
// and, for the Decibel curve, its offset (slot 125 + slot).
void ApplyModAmount(Engine& engine, int part, int slot, int source, int destination,
                    double position);

}  // namespace zendari
