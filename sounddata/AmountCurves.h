// The twelve modulation amount curves: how the position of a modulation
// amount slider (0..128, 64 = zero, y = (64 - p) / 64) becomes the engine
// amount of its slot, and the text the slider shows. Pitch amounts are in
// pitch units (1.0 = 16 octaves); per-octave curves are scaled for sources
// that move by 1/16 per octave (keytrack, pitch). Any thread.
#pragma once

#include <cstdint>

#include "TextBuffer.h"

namespace zendari {

enum class AmountCurve : uint8_t {
    none,  // an invalid source or destination: no value, no text
    linear,
    linear16,
    linearPerOctave,
    linear4PerOctave,
    decibel,
    decibelPerOctave,
    timeFactor,
    timeFactorPerOctave,
    interval,
    intervalPerOctave,
    sweep,
    sweepPerOctave,
};

struct AmountValue {
    float amount = 0.0f;
    bool setsOffset = false;  // Decibel: the slot's routing offset follows the amount
    float offset = 0.0f;
};

// Musical interval of a stepped amount.
struct IntervalSteps {
    int octaves = 0;
    int semitones = 0;
    int cents = 0;
    bool halfCent = false;  // the smallest per-octave step
};

// `position` is the slider position; the stepped curves use its integer part.
AmountValue AmountFor(AmountCurve curve, double position);
void AmountText(AmountCurve curve, double position, TextBuffer& text);

// Steps of the Interval and IntervalPerOctave curves for u = |p - 64|.
IntervalSteps IntervalStep(int u);
IntervalSteps IntervalPerOctaveStep(int u);

}  // namespace zendari
