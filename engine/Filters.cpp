// Filter per-part decoding and the per-tick coefficient handoff: cutoff plus
// the rate correction (capped at 0.99), shift on top of it (capped alike),
// resonance floored at 1e-13, then the section tables of the type at 4096 x
// cutoff and the resonance curves at 1024 x cutoff.
#include "Filters.h"

#include <algorithm>
#include <bit>

#include "AudioHandoff.h"
#include "SlotIds.h"

namespace zendari {

namespace {

// Prepares the numbers that the per-sample filter step runs on, along two paths that share the
// filterSlots rows. ReadFilterPartParams decodes a part's type and routes and lets ShapeOf pick
// the loop variant. FilterHandoff works per voice: it gets targets from ComputeFilterTargets, or
// from the voice's memo when the inputs are unchanged, and hands them to the ramps in VoiceAudio.
// The rate correction and ramp factor are read from the part's slots, so a change of either takes
// effect at the next handoff.
constexpr float cutoffCap = 0.99f;
constexpr float resonanceFloor = 1e-13f;
constexpr float unusedCoef = 1e-13f;  // coefficients a type does not use
// Matches driveScale because FilterSample adds the feedback to the input after the drive gain.
constexpr float feedbackScale = 1024.0f;
constexpr float driveScale = 1024.0f;

struct FilterSlots {
    int type, source, k1, k2, secondInput, addedSignal;
    int cutoff, resonance, drive, shift;  // VoiceControl words 1..64 copy the same slots
    uint32_t skipBit;
    int32_t firstOutput, output;
};

// Rows are filled by position and nearly every field is an integer, so an entry out of order would
// still compile. The row number is also the index into va.filter and the target memos.
constexpr FilterSlots filterSlots[2] = {
    {slotFilter1Type, slotFilter1Source, slotFilter1K1, slotFilter1K2, slotFilter1SecondInput,
     slotFilter1AddedSignal, slotFilter1Cutoff, slotFilter1Resonance, slotFilter1Drive,
     slotFilter1Shift, skipFilter1, sigFilter1First, sigFilter1},
    {slotFilter2Type, slotFilter2Source, slotFilter2K1, slotFilter2K2, slotFilter2SecondInput,
     slotFilter2AddedSignal, slotFilter2Cutoff, slotFilter2Resonance, slotFilter2Drive,
     slotFilter2Shift, skipFilter2, sigFilter2First, sigFilter2},
};

// Both the part decoding and the target computation go through this, so a bad type gets the same
// fallback in each.
int32_t ValidType(int32_t type) {
    return (type >= 0 && type < filterTypeCount) ? type : filterLowpass24;
}

// Internal routes may name the filters' own internal signals; anything
// outside the signal array reads the null signal.
int32_t ValidSignalIndex(int32_t index) {
    return (index >= 0 && index < signalWords) ? index : sigNull;
}

struct Section {
    float g, c1, c2;
};

// A section whose gain comes from `gainCurves` and whose poles from
// `poleCurves`, all looked up at abscissa x.
Section SectionAt(const BiquadCurves& gainCurves, const BiquadCurves& poleCurves, float x) {
    return {LookUp(gainCurves.gain, x), LookUp(poleCurves.c1, x), LookUp(poleCurves.c2, x)};
}

Section SectionAt(const BiquadCurves& curves, float x) {
    return SectionAt(curves, curves, x);
}

constexpr Section unusedSection{unusedCoef, unusedCoef, unusedCoef};

void SetSections(FilterTargets& f, const Section& a, const Section& b) {
    f.g1 = a.g;
    f.c1 = a.c1;
    f.c2 = a.c2;
    f.g2 = b.g;
    f.c1b = b.c1;
    f.c2b = b.c2;
}

// Works from the routes themselves, not the type. With type 3's routes the second section reads
// the scratch signal and the first output is added, which gives secondFromSaturated; a mix such as
// second from first plus added first falls to general, which reads the signal words back.
FilterShape ShapeOf(const FilterPartParams& p) {
    if (p.onePoleChain) return FilterShape::onePoleChain;
    const bool secondFirst = p.secondInput == p.firstOutput;
    const bool secondSaturated = p.secondInput == sigFilterScratch;
    const bool addsFirst = p.addedSignal == p.firstOutput;
    const bool addsOther = addsFirst || p.addedSignal == sigFilterScratch;
    if (secondFirst && !addsOther) return FilterShape::secondFromFirst;
    if (secondSaturated && addsFirst) return FilterShape::secondFromSaturated;
    if (!secondFirst && !secondSaturated && addsFirst) return FilterShape::addsFirst;
    return FilterShape::general;
}

}  // namespace

FilterPartParams ReadFilterPartParams(const PartSlotArray& slots, int index) {
    const FilterSlots& s = filterSlots[index];
    FilterPartParams p;
    p.source = SignalIndexForCode(slots.I(s.source));
    p.type = ValidType(slots.I(s.type));
    // Relies on the two one-pole types being the last in FilterType.
    p.onePoleChain = p.type >= filterLowpass24cc;
    p.k1 = slots.F(s.k1);
    p.k2 = slots.F(s.k2);
    p.secondInput = ValidSignalIndex(slots.I(s.secondInput));
    p.addedSignal = ValidSignalIndex(slots.I(s.addedSignal));
    p.firstOutput = s.firstOutput;
    p.output = s.output;
    // Last, because ShapeOf reads the chain flag and the routes set above.
    p.shape = ShapeOf(p);
    return p;
}

FilterTargets ComputeFilterTargets(const EngineTables& t, int type, float cutoff, float resonance,
                                   float shift, float correction) {
    float c = cutoff + correction;
    if (c >= cutoffCap) c = cutoffCap;
    // Shift acts on the capped cutoff: 0.95 + 0.1 is held at 0.99, and a shift of -0.2 then gives
    // 0.79, not 0.85.
    float cs = c + shift;
    if (cs >= cutoffCap) cs = cutoffCap;
    const float r = std::clamp(resonance, resonanceFloor, 1.0f);
    // With the cap at 0.99 the abscissas stay below the table ends: at most 4055.04 of 4096 and
    // 1013.76 of 1024.
    const float x1 = 4096.0f * c;
    const float x2 = 4096.0f * cs;
    const float xr = 1024.0f * c;

    FilterTargets f;
    switch (ValidType(type)) {
        case filterLowpass24:
            // Each section's gain comes from the other section's damping.
            SetSections(f, SectionAt(t.lp4A, t.lp4B, x1), SectionAt(t.lp4B, t.lp4A, x2));
            f.feedback = -feedbackScale * r * LookUp(t.resoCurveLP4, xr);
            break;
        case filterHighpass24:
            SetSections(f, SectionAt(t.hp4A, t.hp4B, x1), SectionAt(t.hp4B, t.hp4A, x2));
            // No resonance curve here, so the feedback does not vary with cutoff: resonance 0.5
            // gives 512.
            f.feedback = feedbackScale * r;
            break;
        case filterBandpass12:
            // The low-pass section takes the shifted cutoff and the high-pass section the plain
            // one, so a positive shift widens the band between them.
            SetSections(f, SectionAt(t.lp2, x2), SectionAt(t.hp2, x1));
            f.feedback = feedbackScale * r;
            break;
        case filterBandreject12:
            // The reverse of the bandpass: the high-pass edge moves with shift, so a positive
            // shift widens the rejected gap.
            SetSections(f, SectionAt(t.lp2, x1), SectionAt(t.hp2, x2));
            f.feedback = feedbackScale * r;
            break;
        case filterLowpass12: {
            const float curve = r * LookUp(t.resoCurveLP2, xr);
            SetSections(f, SectionAt(t.lp2, x1), unusedSection);
            f.feedback = -feedbackScale * curve;
            // Raises the output to offset the level the negative feedback takes away: a curve of
            // 0.5 gives feedback -512 and output 1.5. FilterSample applies this gain outside the
            // feedback loop.
            f.output = 1.0f + curve;
            break;
        }
        case filterHighpass12:
            SetSections(f, SectionAt(t.hp2, x1), unusedSection);
            f.feedback = feedbackScale * r;
            break;
        case filterLowpass24cc: {
            const float gain = LookUp(t.onePoleGain, x1);
            const float pole = LookUp(t.onePolePole, x1);
            // Only the first stage of the chain has an input gain, so it carries the product of
            // all four.
            f.g1 = gain * gain * gain * gain;
            f.c1 = pole;
            // In the chain g2 holds the fourth pole, c1 the first two and c1b the third.
            f.g2 = pole;
            f.c1b = pole;
            f.c2 = f.c2b = unusedCoef;
            f.feedback = -feedbackScale * r * LookUp(t.resoCurveCC24, xr);
            break;
        }
        case filterLowpass18cc: {
            const float gain1 = LookUp(t.onePoleGain, x1);
            const float curve = r * LookUp(t.resoCurveCC18, xr);
            // Two stages sit at the plain cutoff and the third at the shifted one, so the gain is
            // a product of both lookups.
            f.g1 = gain1 * gain1 * LookUp(t.onePoleGain, x2);
            f.c1 = LookUp(t.onePolePole, x1);
            f.c1b = LookUp(t.onePolePole, x2);
            // As the fourth pole this is almost zero, so that stage passes the third stage's
            // output through and three poles remain.
            f.g2 = unusedCoef;
            f.c2 = f.c2b = unusedCoef;
            f.feedback = -feedbackScale * curve;
            f.output = (1.0f + curve) / 2.0f;
            break;
        }
        default:
            break;
    }
    return f;
}

void FilterHandoff(Engine& e, int voice, int part) {
    const PartSlotArray& slots = e.partSlots[part];
    const uint32_t skip = slots.U(slotSkipMask);
    const float factor = slots.F(slotRampFactor);
    const float correction = slots.F(slotCutoffCorrection);
    const VoiceControl& vcw = e.voiceControl[voice];
    VoiceAudio& va = e.voiceAudio[voice];
    for (int index = 0; index < 2; ++index) {
        const FilterSlots& s = filterSlots[index];
        // A skipped filter keeps its snap flag, so a pending snap still happens at its first
        // handoff after the skip ends.
        if (skip & s.skipBit) continue;
        FilterTargetMemo& memo = e.filterTargets[voice][index];
        const int32_t type = slots.I(s.type);
        // Bit patterns are compared, so an unchanged NaN still matches. Any new input to
        // ComputeFilterTargets must join this key or stale targets would be reused; drive is left
        // out because it is applied directly below.
        const uint32_t inputs[4] = {
            std::bit_cast<uint32_t>(vcw[s.cutoff]), std::bit_cast<uint32_t>(vcw[s.resonance]),
            std::bit_cast<uint32_t>(vcw[s.shift]), std::bit_cast<uint32_t>(correction)};
        if (!memo.valid || memo.type != type || !std::equal(inputs, inputs + 4, memo.inputs)) {
            memo.targets = ComputeFilterTargets(*e.tables, type, vcw[s.cutoff], vcw[s.resonance],
                                                vcw[s.shift], correction);
            memo.valid = true;
            memo.type = type;
            std::copy(inputs, inputs + 4, memo.inputs);
        }
        const FilterTargets& f = memo.targets;
        FilterRamps& r = va.filter[index];
        // Drive and feedback ramp even when the snap flag is set; only the seven values below can
        // jump.
        RampTo(r.input, vcw[s.drive] * driveScale, factor);
        RampTo(r.feedback, f.feedback, factor);
        // Paired by position with targets, so both lists must keep the same order and length.
        FloatRamp* coefs[] = {&r.g1, &r.c1, &r.c2, &r.g2, &r.c1b, &r.c2b, &r.output};
        const float targets[] = {f.g1, f.c1, f.c2, f.g2, f.c1b, f.c2b, f.output};
        if (va.filterSnap[index]) {
            for (int k = 0; k < 7; ++k) SnapTo(*coefs[k], targets[k]);
            // Cleared so that the jump happens once and later ticks ramp again.
            va.filterSnap[index] = 0;
        } else {
            for (int k = 0; k < 7; ++k) RampTo(*coefs[k], targets[k], factor);
        }
    }
}

}  // namespace zendari
