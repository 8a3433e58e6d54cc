// Modulation routing tables: the destinations' fields and classes, the source
// fields and their variants, the per-class rules of which sources add and
// which multiply, the two exception cells, and the choice of amount curve.
#include "ModulationRouting.h"

#include "SlotIds.h"

namespace zendari {

namespace {

using C = DestinationClass;

// One row of the table below. The table pairs a target field with a class, and RouteFor and
// ModulationCurve both switch on that class, so changing a row's class changes its routing and its
// amount curve together.
struct Destination {
    int16_t field;
    int16_t accumulator;  // level destinations: their accumulator, else 0
    C cls;
    bool smoothedSources;  // cutoffs and formant frequencies read smoothed copies
};

constexpr Destination D(int field, C cls) {
    return {int16_t(field), 0, cls, false};
}
// Level destinations carry two fields because their sources combine in two ways: some multiply the
// field itself, others sum in the accumulator. LevelRoute picks which one a slot writes.
constexpr Destination Level(int field, int accumulator) {
    return {int16_t(field), int16_t(accumulator), C::level, false};
}
constexpr Destination Cutoff(int field, bool smoothed) {
    return {int16_t(field), 0, C::cutoff, smoothed};
}

// Indexed directly by destination number, so rows can't be reordered or inserted without changing
// what a number means. The array size is fixed: an extra row fails to compile, but a missing one
// leaves a zero-filled last entry, which reads as field 0 with class pitch.
constexpr Destination destinations[modDestinationCount] = {
    D(144, C::pitch),
    D(65, C::pitch),
    D(1, C::linear),
    D(66, C::pitch),
    D(3, C::linear),
    D(4, C::fm),
    D(67, C::pitch),
    D(6, C::fm),
    // 8..12 mixer levels 1..5
    Level(7, 208),
    Level(8, 209),
    Level(9, 210),
    Level(10, 211),
    Level(11, 212),
    // 13..16 Filter 1
    Cutoff(16, true),
    D(17, C::linear),
    Cutoff(19, false),
    Level(18, 220),
    // 17..23 shaper, waveguide, amplifier
    Level(15, 214),
    Level(12, 213),
    D(68, C::pitch),
    D(13, C::linear),
    D(14, C::linear),
    Level(20, 215),
    D(21, C::linear),
    // 24..30 envelope times and sustains, LFO 1 and 2 rates
    D(146, C::time),
    D(147, C::time),
    D(151, C::linear),
    D(148, C::time),
    D(156, C::linear),
    D(69, C::pitch),
    D(70, C::pitch),
    // 31..40 formant filter
    Cutoff(22, true),
    Cutoff(25, true),
    Cutoff(28, true),
    D(23, C::linear),
    D(26, C::linear),
    D(29, C::linear),
    Level(24, 217),
    Level(27, 218),
    Level(30, 219),
    D(31, C::linear),
    // 41..44 Filter 2
    Cutoff(32, true),
    D(33, C::linear),
    Cutoff(35, false),
    Level(34, 221),
    // 45..54 amounts of slots 11..20
    D(46, C::amount),
    D(47, C::amount),
    D(48, C::amount),
    D(49, C::amount),
    D(50, C::amount),
    D(51, C::amount),
    D(52, C::amount),
    D(53, C::amount),
    D(54, C::amount),
    D(55, C::amount),
    // 55..57 MultiOsc
    D(186, C::pitch),
    D(64, C::detune),
    D(63, C::linear),
    // 58..73 envelope times and sustains
    D(193, C::time),
    D(194, C::time),
    D(195, C::time),
    D(196, C::time),
    D(197, C::time),
    D(198, C::time),
    D(199, C::time),
    D(200, C::time),
    D(201, C::time),
    D(161, C::linear),
    D(202, C::time),
    D(203, C::time),
    D(204, C::time),
    D(205, C::time),
    D(166, C::linear),
    D(206, C::time),
    // 74..81
    D(71, C::pitch),
    D(72, C::pitch),
    D(207, C::tempo),
    Level(62, 216),
    Level(226, 222),
    Level(227, 223),
    Level(228, 224),
    Level(229, 225),
};

// These two are positions in the table above, Level(15, 214) and Level(226, 222), and have to move
// with their rows.
constexpr int destShaperLevel = 17;
constexpr int destLfo1Level = 78;

// Sources by number.
constexpr int srcOff = 0;
constexpr int srcKeytrack = 1;
constexpr int srcPitch = 2;
constexpr int srcVelocity = 3;
constexpr int srcAftertouch = 4;
constexpr int srcEg1 = 5;
constexpr int srcLfo1 = 9;
constexpr int srcLfo4 = 12;
constexpr int srcPitchBend = 14;
constexpr int srcSequencerA = 19;

bool IsEnvelope(int s) {
    return s >= srcEg1 && s < srcLfo1;
}
bool IsLfo(int s) {
    return s >= srcLfo1 && s <= srcLfo4;
}

enum class SourceGroup { key, envelope, lfo, controller };

// Groups sources for the choice of curve only; RouteFor does not use it. Off counts as an
// envelope, so an off slot with a level or time destination gets the linear curve.
SourceGroup GroupOf(int s) {
    if (s == srcKeytrack || s == srcPitch) return SourceGroup::key;
    if (s == srcOff || IsEnvelope(s)) return SourceGroup::envelope;
    if (IsLfo(s)) return SourceGroup::lfo;
    return SourceGroup::controller;
}

// Envelope n's output words lie at egOutput + 2n (output) and + 1 (minus sustain).
constexpr int egOutputStride = 2;

// Plain source fields, by source number (controllers read the voice's copies
// of the part's wheel, bend and controller slots).
constexpr int32_t sourceFields[modSourceCount] = {
    0,
    vc::keytrack,
    vc::glidedPitch,
    vc::velocity,
    vc::aftertouch,
    vc::egOutput,
    vc::egOutput + egOutputStride,
    vc::egOutput + 2 * egOutputStride,
    vc::egOutput + 3 * egOutputStride,
    vc::lfoOutput,
    vc::lfoOutput + 1,
    vc::lfoOutput + 2,
    vc::lfoOutput + 3,
    slotModWheel,
    slotPitchBend,
    slotControllerA,
    slotControllerA + 1,
    slotControllerA + 2,
    slotControllerA + 3,
    vc::sequencerA,
    vc::sequencerB,
};

// Pitch and tempo destinations read an envelope without its sustain part, so source 7 gives
// egOutputMinusSustain + 4. This test comes first and does not look at smoothedSources.
int32_t SourceField(int s, const Destination& d) {
    if (IsEnvelope(s) && (d.cls == C::pitch || d.cls == C::tempo))
        return vc::egOutputMinusSustain + egOutputStride * (s - srcEg1);
    // Only the five sources listed have a smoothed copy here. Others, such as aftertouch or an
    // LFO, fall through to the plain field even for a smoothed destination.
    if (d.smoothedSources) {
        switch (s) {
            case srcKeytrack:
                return vc::smoothKeytrack;
            case srcPitch:
                return vc::smoothPitch;
            case srcVelocity:
                return vc::smoothVelocity;
            case srcSequencerA:
                return vc::smoothSequencerA;
            case srcSequencerA + 1:
                return vc::smoothSequencerB;
            default:
                break;
        }
    }
    return sourceFields[s];
}

// A slot has both an add and a multiply target, so the one not wanted is pointed at the sink,
// where the result affects no real destination.
ModRoute Adds(int32_t source, int32_t field) {
    return {source, vc::sink, field, 0.0f};
}
// The offset decides what a source at zero does. With 1 the product is 0 * amount + 1, which
// leaves the field unchanged; with 0 the field is multiplied by 0 and closes completely.
ModRoute Multiplies(int32_t source, int32_t field, float offset) {
    return {source, field, vc::sink, offset};
}

// Envelopes and LFOs multiply the level, while key, velocity and controller sources sum in the
// accumulator. The last group matches the sources that ModulationCurve gives a decibel curve, so
// the two functions have to stay in step.
ModRoute LevelRoute(int s, int destination, const Destination& d, int32_t source) {
    if (IsEnvelope(s)) {
        // First exception cell: at this destination an envelope adds to the field instead of
        // scaling it.
        if (destination == destShaperLevel) return Adds(source, d.field);
        return Multiplies(source, d.field, 0.0f);
    }
    if (IsLfo(s)) {
        // Second exception cell: LFO 4 multiplies the accumulator here, while the other LFOs
        // multiply the field.
        if (destination == destLfo1Level && s == srcLfo4)
            return Multiplies(source, d.accumulator, 1.0f);
        return Multiplies(source, d.field, 1.0f);
    }
    return Adds(source, d.accumulator);
}

// Sources that swing around a neutral zero or rest at it multiply with offset 1 and so leave the
// detune alone when idle. Velocity scales from zero, and envelopes, the wheel, controllers and
// sequencers add.
ModRoute DetuneRoute(int s, const Destination& d, int32_t source) {
    switch (s) {
        case srcKeytrack:
        case srcPitch:
        case srcAftertouch:
        case srcPitchBend:
            return Multiplies(source, d.field, 1.0f);
        case srcVelocity:
            return Multiplies(source, d.field, 0.0f);
        default:
            return IsLfo(s) ? Multiplies(source, d.field, 1.0f) : Adds(source, d.field);
    }
}

bool ValidPair(int source, int destination) {
    return source >= 0 && source < modSourceCount && destination >= 0 &&
           destination < modDestinationCount;
}

}  // namespace

// The validity test has to come before the table is indexed. Off and invalid pairs share one
// result, so a slot can be switched off by passing either.
ModRoute RouteFor(int source, int destination) {
    if (!ValidPair(source, destination) || source == srcOff) return {0, vc::sink, vc::sink, 0.0f};
    const Destination& d = destinations[destination];
    const int32_t field = SourceField(source, d);
    switch (d.cls) {
        case C::fm:
            if (IsLfo(source) || source == srcPitchBend) return Multiplies(field, d.field, 1.0f);
            return Adds(field, d.field);
        case C::level:
            return LevelRoute(source, destination, d, field);
        // With offset 0 the other slot's amount is scaled by this source, so a source at zero
        // closes that slot.
        case C::amount:
            return Multiplies(field, d.field, 0.0f);
        case C::detune:
            return DetuneRoute(source, d, field);
        default:
            return Adds(field, d.field);
    }
}

// Off is a valid source here and still gets a curve; none comes back only for codes outside the
// lists, and ApplyModAmount takes it as the sign to write nothing.
AmountCurve ModulationCurve(int source, int destination) {
    if (!ValidPair(source, destination)) return AmountCurve::none;
    using A = AmountCurve;
    const SourceGroup g = GroupOf(source);
    const bool key = g == SourceGroup::key;
    switch (destinations[destination].cls) {
        case C::pitch:
            return key ? A::intervalPerOctave : A::interval;
        case C::cutoff:
            return key ? A::sweepPerOctave : A::sweep;
        case C::level:
            if (key) return A::decibelPerOctave;
            return g == SourceGroup::controller ? A::decibel : A::linear;
        // Key sources scale time per octave and envelopes use the plain linear curve; LFOs and
        // controllers use a time factor.
        case C::time:
            if (key) return A::timeFactorPerOctave;
            return g == SourceGroup::envelope ? A::linear : A::timeFactor;
        case C::fm:
            return key ? A::linear4PerOctave : A::linear16;
        default:
            return key ? A::linearPerOctave : A::linear;
    }
}

// Neither part nor slot is checked, so callers must keep them in range. For an invalid pair the
// off route is still stored, while the old amount stays in place.
void ApplyModRouting(Engine& e, int part, int slot, int source, int destination,
                     double amountPosition) {
    const ModRoute r = RouteFor(source, destination);
    PartSlotArray& s = e.partSlots[part];
    s.SetI(slotModSourceField1 + slot, r.sourceField);
    s.SetI(slotModMulField1 + slot, r.mulField);
    s.SetI(slotModAddField1 + slot, r.addField);
    s.SetF(slotModOffset1 + slot, r.offset);
    // Comes last because some curves replace the offset just stored; in the reverse order the
    // route's offset would overwrite the curve's.
    ApplyModAmount(e, part, slot, source, destination, amountPosition);
}

void ApplyModAmount(Engine& e, int part, int slot, int source, int destination, double position) {
    const AmountCurve curve = ModulationCurve(source, destination);
    if (curve == AmountCurve::none) return;
    const AmountValue a = AmountFor(curve, position);
    // The amount goes to the part's targets, whereas the offset goes straight to its slots.
    e.partTargets[part].SetF(slotModAmount1 + slot, a.amount);
    // For other curves the 0 or 1 written by ApplyModRouting must survive an amount change, so the
    // offset is touched only when the curve supplies one.
    if (a.setsOffset) e.partSlots[part].SetF(slotModOffset1 + slot, a.offset);
}

}  // namespace zendari
