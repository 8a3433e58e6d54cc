// The part's insert effects (modulation effect, echo/delay, overdrive), their
// on/off switches and the morph speed. The echo HiCut and the overdrive
// cutoff also recompute the effect's filter coefficients; those are designed
// at 44100 Hz whatever the output rate.
#include <atomic>
#include <cmath>
#include <numbers>

#include "ControlRegistry.h"
#include "ParameterCatalogue.h"
#include "SlotIds.h"
#include "SoundParamApply.h"
#include "ValueTexts.h"

namespace zendari {

namespace {

constexpr double coefficientRate = 44100.0;
constexpr double hiCutOpenHz = 22000.0;
constexpr double echoHiCutBaseHz = 345.0;
constexpr double overdriveBaseHz = 40.0;
constexpr double echoLengthScale = 10.0;  // echo time x -> note length index
constexpr double morphTickMs = 50.0;      // the morph glide's period

// The audio thread reads these words while they change: single relaxed stores.
void Store(std::atomic<float>& word, double value) {
    word.store(static_cast<float>(value), std::memory_order_relaxed);
}

// c of the one-pole lowpass at f Hz: sqrt(t^2 - 1) - t with t = 2 - cos(w).
double OnePoleC(double hz) {
    const double t = 2.0 - std::cos(2.0 * std::numbers::pi * hz / coefficientRate);
    return std::sqrt(t * t - 1.0) - t;
}

void SetEchoDamping(Engine& e, int part, double hz) {
    const double c = hz > hiCutOpenHz ? 0.0 : OnePoleC(hz);
    Store(e.partEffects[part].delayA, 1.0 + c);
    Store(e.partEffects[part].delayB, c);
}

void SetOverdriveFilter(Engine& e, int part, double hz) {
    const double c = OnePoleC(hz);
    const double d = 1.0 - hz / (coefficientRate / 2.0);
    auto& coef = e.partEffects[part].odCoef;
    Store(coef[0], c + 1.0);
    Store(coef[1], c);
    Store(coef[2], 2.0 - d);
    Store(coef[3], d);
}

void ApplyEchoTime(ParamChange& c) {
    if (c.Current().I(slotEchoSync) != 0) {
        c.SetCurrent(c.index, NoteLengthAt(NoteLengthIndex(echoLengthScale * c.X())).ticks);
    } else {
        const double t = 0.99 * c.X();
        c.SetCurrent(c.index, t * t);
    }
}

void ApplyWrittenEffect(ParamChange& c) {
    const int i = c.index;
    const double x = c.X();
    const double xe = x + valueEpsilon;
    switch (i) {
        case slotModFxSpeed:
            return c.SetCurrent(i, 0.8 * xe);
        case slotModFxDelay:
            return c.SetTarget(i, x * x + 0.00002);
        case slotModFxDepth:
            return c.SetTarget(i, xe * xe * xe);
        case slotModFxFeedback:
            return c.SetTarget(i, 0.99 * (64 - c.g) / 64.0 + valueEpsilon);
        case slotModFxLevel:
        case slotEchoLevel:
        case slotOverdriveTone:
            return c.SetTarget(i, xe);
        case slotEchoTime1:
        case slotEchoTime2:
            return ApplyEchoTime(c);
        case slotEchoFeedback:
            return c.SetTarget(i, 0.99 * x + valueEpsilon);
        case slotEchoHiCut: {
            const double hz = echoHiCutBaseHz * std::exp2(6.0 * x);
            c.SetCurrent(i, hz);
            return SetEchoDamping(c.engine, c.part, hz);
        }
        case slotOverdriveCutoff: {
            const double hz = overdriveBaseHz * std::exp2(8.0 * x);
            c.SetCurrent(i, hz);
            return SetOverdriveFilter(c.engine, c.part, hz);
        }
        case slotOverdriveOutput:
            return c.SetTarget(i, DbGain(-20.0, 0.0, c.V()) + valueEpsilon);
        case slotOverdriveInput:
            return c.SetTarget(i, DbGain(-12.0, 60.0, c.V()) / 32.0 + valueEpsilon);
        case slotMorphFactor:
            return c.SetCurrent(i,
                                GlideCoefficient(std::pow(10.0, (64 - c.g) / 32.0), morphTickMs));
        default:
            return c.SetCurrentInt(i, c.g);  // types, on/off switches, echo sync
    }
}

bool OwnsEffect(int i) {
    return (i >= slotModFxType && i <= slotOverdriveInput && i != slotModFxSpread) ||
           i == slotMorphFactor || i == slotOverdriveOn || i == slotEchoOn || i == slotModFxOn;
}

}  // namespace

bool ApplyEffectParam(ParamChange& c) {
    if (!OwnsEffect(c.index)) return false;
    if (c.write) ApplyWrittenEffect(c);
    if (c.index == slotEchoSync && c.wantText && c.ControlsFollow()) {
        RefreshControl(c.data, spaceSound, slotEchoTime1);
        RefreshControl(c.data, spaceSound, slotEchoTime2);
    }
    return true;
}

}  // namespace zendari
