// Amount curves: linear forms (plain, x16, per octave), decibel forms
// (60 dB per unit at the level curve), time factors (2^(17y)), stepped
// musical intervals and squared sweeps. Values carry an added 1e-10 (except
// the time factors) so that no amount is exactly zero.
#include "AmountCurves.h"

#include <cmath>
#include <cstdlib>

namespace zendari {

namespace {

// Added after scaling, so a centred linear slider stores 1e-10 rather than 0. Beyond the centre it
// disappears in float rounding: 1/64 plus 1e-10 is still 1/64 as a float.
constexpr double amountEpsilon = 1e-10;
constexpr double pitchOctaves = 16.0;  // pitch 1.0 spans 16 octaves

// Runs downwards: position 0 gives 1, 64 gives 0 and 128 gives -1.
double Y(double position) {
    return (64.0 - position) / 64.0;
}

// Yields a magnitude only; callers supply the sign. One octave and six semitones give 1.5.
double IntervalOctaves(const IntervalSteps& s) {
    return s.octaves + s.semitones / 12.0 + s.cents / 1200.0 + (s.halfCent ? 1.0 / 2400.0 : 0.0);
}

// Whole octaves, whole semitones of the remainder and hundredths of the
// semitone remainder of a sweep of `octaves`.
IntervalSteps SplitSweep(double octaves) {
    // Expects a sweep of zero or more, which the squared callers guarantee. Each cast truncates,
    // so semitones stay below 12 and cents below 100 without a carry: 4.5 octaves split into 4, 6
    // and 0.
    IntervalSteps s;
    s.octaves = static_cast<int>(octaves);
    const double semitones = (octaves - s.octaves) * 12.0;
    s.semitones = static_cast<int>(semitones);
    s.cents = static_cast<int>((semitones - s.semitones) * 100.0);
    return s;
}

// The sign is separate because the steps are magnitudes; a zero interval prints with a plus. Half
// cents have no digit here, so the caller must handle them first.
void IntervalForm(TextBuffer& text, bool negative, const IntervalSteps& s, const char* suffix) {
    Format(text, "%c%01d:%02d:%02d%s", negative ? '-' : '+', s.octaves, s.semitones, s.cents,
           suffix);
}

}  // namespace

// Resolution coarsens with distance from the centre: single cents to 10, fives to 50, tens to 90,
// semitones to 11, whole tones through the second octave, then major thirds. For u = 64 the last
// branch gives 24 / 3 + 2 = 10 octaves. The branches must meet without a gap or step back, so
// changing one limit means changing its neighbour's offset.
IntervalSteps IntervalStep(int u) {
    IntervalSteps s;
    if (u <= 10) {
        s.cents = u;
    } else if (u <= 18) {
        s.cents = 5 * u - 40;
    } else if (u <= 22) {
        s.cents = 10 * u - 130;
    } else if (u <= 33) {
        s.semitones = u - 22;
    } else if (u <= 39) {
        s.octaves = 1;
        s.semitones = 2 * u - 68;
    } else {
        s.octaves = (u - 40) / 3 + 2;
        s.semitones = ((u - 40) % 3) * 4;
    }
    return s;
}

// Finer near zero than IntervalStep and ending at two octaves. Quarter semitones start at u = 24
// and half semitones at 36: u = 35 gives 3 semitones 75 cents, u = 36 gives 4 semitones.
IntervalSteps IntervalPerOctaveStep(int u) {
    IntervalSteps s;
    if (u == 0) {
        return s;
    } else if (u == 1) {
        s.halfCent = true;
    } else if (u <= 7) {
        s.cents = u - 1;
    } else if (u <= 13) {
        s.cents = 2 * u - 7;
    } else if (u <= 23) {
        s.cents = 8 * u - 92;
    } else if (u <= 35) {
        s.semitones = (u - 24) / 4 + 1;
        s.cents = ((u - 24) % 4) * 25;
    } else if (u <= 51) {
        s.semitones = (u - 36) / 2 + 4;
        s.cents = ((u - 36) % 2) * 50;
    } else {
        s.octaves = (u - 52) / 12 + 1;
        s.semitones = (u - 52) % 12;
    }
    return s;
}

// Must stay in step with AmountText, which derives its figures separately from the same position.
AmountValue AmountFor(AmountCurve curve, double position) {
    const double y = Y(position);
    const int g = static_cast<int>(position);
    const int u = std::abs(g - 64);
    const double sign = g > 64 ? -1.0 : 1.0;
    double value = 0.0;
    AmountValue result;
    switch (curve) {
        case AmountCurve::none:
            return result;
        // Both curves store the same amount; the factor 16 appears only in the text.
        case AmountCurve::linear:
        case AmountCurve::linear16:
            value = y + amountEpsilon;
            break;
        case AmountCurve::linearPerOctave:
        case AmountCurve::linear4PerOctave:
        case AmountCurve::decibelPerOctave:
            // A source moving 1/16 per octave turns 4y into y/4 per octave, or 15y dB at 60 dB per
            // unit.
            value = 4.0 * y + amountEpsilon;
            break;
        case AmountCurve::decibel:
            value = y + amountEpsilon;
            result.setsOffset = true;
            // A positive amount gets an equal negative offset: position 32 gives 0.5 and -0.5.
            // Zero and negative amounts still report an offset, of 0.
            result.offset = static_cast<float>(y > 0.0 ? -y : 0.0);
            break;
        case AmountCurve::timeFactor:
        case AmountCurve::timeFactorPerOctave:
            value = y;
            break;
        case AmountCurve::interval:
            // Octaves become pitch units: position 41 has u = 23, one semitone, so about 1/192.
            value = sign * IntervalOctaves(IntervalStep(u)) / pitchOctaves + amountEpsilon;
            break;
        case AmountCurve::intervalPerOctave:
            // Not divided by 16, since the source's 1/16 per octave already does that.
            value = sign * IntervalOctaves(IntervalPerOctaveStep(u)) + amountEpsilon;
            break;
        case AmountCurve::sweep:
            // Squaring through the absolute value keeps the sign: y = -0.5 gives -0.25.
            value = y * std::abs(y) + amountEpsilon;
            break;
        case AmountCurve::sweepPerOctave:
            value = 9.6 * (y * std::abs(y) / 4.0) + amountEpsilon;
            break;
    }
    result.amount = static_cast<float>(value);
    return result;
}

void AmountText(AmountCurve curve, double position, TextBuffer& text) {
    const double y = Y(position);
    const int g = static_cast<int>(position);
    const int u = std::abs(g - 64);
    const bool negative = g > 64;
    switch (curve) {
        case AmountCurve::none:
            text.Clear();
            return;
        case AmountCurve::linear:
            Format(text, "   %+03.2f", y);
            return;
        case AmountCurve::linear16:
            Format(text, "   %+03.2f", 16.0 * y);
            return;
        case AmountCurve::linearPerOctave:
            Format(text, "   %+03.2f/Oct", y / 4.0);
            return;
        case AmountCurve::linear4PerOctave:
            Format(text, "   %+03.2f/Oct", 4.0 * y);
            return;
        case AmountCurve::decibel:
            Format(text, "   %+3.1f dB", 60.0 * y);
            return;
        case AmountCurve::decibelPerOctave:
            Format(text, "   %+3.1f dB/Oct", 15.0 * y);
            return;
        case AmountCurve::timeFactor: {
            const double m = std::exp2(17.0 * y);
            // Small factors need six decimals: 2^-17 would otherwise read as 0.00.
            Format(text, m < 0.01 ? "   %8.6f x" : "   %8.2f x", m);
            return;
        }
        case AmountCurve::timeFactorPerOctave:
            Format(text, "   %5.2f x/Oct", std::exp2(17.0 * y / 4.0));
            return;
        case AmountCurve::interval:
            IntervalForm(text, negative, IntervalStep(u), "");
            return;
        case AmountCurve::intervalPerOctave: {
            const IntervalSteps s = IntervalPerOctaveStep(u);
            // Tested first because IntervalForm would print this step as zero.
            if (s.halfCent)
                text.Set(negative ? "-00:00:005/Oct" : "+00:00:005/Oct");
            else
                IntervalForm(text, negative, s, "/Oct");
            return;
        }
        case AmountCurve::sweep:
            // The square loses the direction, so the sign comes from the position.
            IntervalForm(text, negative, SplitSweep(8.0 * y * y), "");
            return;
        case AmountCurve::sweepPerOctave:
            IntervalForm(text, negative, SplitSweep(8.0 * y * y / 4.0), "/Oct");
            return;
    }
}

}  // namespace zendari
