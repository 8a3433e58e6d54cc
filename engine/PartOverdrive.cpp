// Part overdrive. Crossover A, B, C, D: low band lo = A y - B lo_prev, high
// band hi = D hi_prev + C (y - y_prev); A and C carry the output level. Hard
// and Soft read the curve at 16384 x, Tape and Tube at 2048 x with a gain that
// compensates low input levels. Gains are linear factors.
#include "PartOverdrive.h"

#include "SlotIds.h"

namespace zendari {

namespace {

constexpr float hardSoftScale = 16384.0f;
constexpr float tapeTubeScale = 2048.0f;
constexpr float compensationOffset = 0.01f;
constexpr float dcPole = 0.9995f;
constexpr float dcGain = 0.0005f;
constexpr float antiDenormal = 1e-13f;

const SignalCurve& CurveFor(const EngineTables& t, int type) {
    switch (type) {
        case overdriveSoft:
            return t.overdriveSoft;
        case overdriveTape:
            return t.overdriveTape;
        case overdriveTube:
            return t.overdriveTube;
        default:
            return t.overdriveHard;
    }
}

}  // namespace

void OverdriveTick(const PartSlotArray& slots, PartEffectState& fx) {
    OverdriveState& od = fx.od;
    od.on = slots.I(slotOverdriveOn) != 0;
    if (!od.on) return;
    od.type = slots.I(slotOverdriveType);
    od.tone = slots.F(slotOverdriveTone);
    const float output = slots.F(slotOverdriveOutput);
    const float input = slots.F(slotOverdriveInput);
    const float scale[4] = {output, 1.0f, output, 1.0f};
    for (int k = 0; k < 4; ++k)
        RampOverTick(od.coef[k], fx.odCoef[k].load(std::memory_order_relaxed) * scale[k]);
    RampOverTick(od.input, input);
    RampOverTick(od.compensation, input < 1.0f ? 1.0f / (input + compensationOffset) : 1.0f);
}

void OverdriveFrame(const EngineTables& tables, OverdriveState& od, float& left, float& right) {
    const bool silentInput = left == 0.0f && right == 0.0f;
    if (silentInput && od.rest.Resting(overdriveRestFrames)) {
        RestOverdrive(od, 1);
        left = right = 0.0f;
        return;
    }
    const float a = AdvanceRamp(od.coef[odLowGain]);
    const float b = AdvanceRamp(od.coef[odLowPole]);
    const float c = AdvanceRamp(od.coef[odHighGain]);
    const float d = AdvanceRamp(od.coef[odHighPole]);
    const float gain = AdvanceRamp(od.input);
    const float compensation = AdvanceRamp(od.compensation);

    const float x = (left + right) * gain;
    const SignalCurve& curve = CurveFor(tables, od.type);
    const float y = od.type <= overdriveSoft ? LookUp(curve, hardSoftScale * x)
                                             : LookUp(curve, tapeTubeScale * x) * compensation;

    od.low = a * y - b * od.low;
    od.high = d * od.high + c * (y - od.prevIn);
    od.prevIn = y;
    const float o = (1.0f - od.tone) * od.low + 2.0f * od.tone * od.high + antiDenormal;
    od.dc = dcPole * od.dc + dcGain * o;
    left = right = o - od.dc;
    od.rest.Count(silentInput && BelowRest(y, od.low, od.high, o, od.dc));
}

void RestOverdrive(OverdriveState& od, int frames) {
    for (int i = 0; i < frames; ++i) {
        for (FloatRamp& c : od.coef) AdvanceRamp(c);
        AdvanceRamp(od.input);
        AdvanceRamp(od.compensation);
    }
}

}  // namespace zendari
