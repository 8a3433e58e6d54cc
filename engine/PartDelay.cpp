// Part delay. Each line is read at the write position and written t samples
// ahead, so it returns what was written t samples earlier. Free times are
// fractions of the line, (0.99 h)^2; synced times are sequencer units
// (1/96 of a quarter note) scaled by the current tempo.
#include "PartDelay.h"

#include "Rounding.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr int32_t echoMask = echoLineLength - 1;

// Free times are at most 0.99^2 of the line, so the mask only matters for
// synced times longer than the line.
int32_t DelaySamples(float time, bool synced, float samplesPerUnit) {
    const float samples = synced ? time * samplesPerUnit : time * echoLineLength + 1.0f;
    return RoundToInt(samples) & echoMask;
}

float LowPass(const EchoState& echo, float x, float& previous) {
    return previous = echo.a * x - echo.b * previous;
}

}  // namespace

void DelayTick(const PartSlotArray& slots, float samplesPerSequencerUnit, PartEffectState& fx) {
    EchoState& echo = fx.echo;
    echo.on = slots.I(slotEchoOn) != 0;
    if (!echo.on) return;
    echo.type = slots.I(slotEchoType);
    const bool synced = slots.I(slotEchoSync) != 0;
    echo.time[0] = DelaySamples(slots.F(slotEchoTime1), synced, samplesPerSequencerUnit);
    echo.time[1] = DelaySamples(slots.F(slotEchoTime2), synced, samplesPerSequencerUnit);
    echo.feedback = slots.F(slotEchoFeedback);
    echo.level = slots.F(slotEchoLevel);
    echo.a = fx.delayA.load(std::memory_order_relaxed);
    echo.b = fx.delayB.load(std::memory_order_relaxed);
}

void DelayFrame(EchoState& echo, PartEffectLines& lines, float& left, float& right) {
    const bool silentInput = left == 0.0f && right == 0.0f;
    if (silentInput && echo.rest.Resting(echoLineLength)) {
        RestDelay(echo, 1);
        return;
    }
    float* lineL = lines.echo[0].data();
    float* lineR = lines.echo[1].data();
    const int32_t w = echo.writePos;
    const int32_t wL = (w + echo.time[0]) & echoMask;
    const int32_t wR = (w + echo.time[1]) & echoMask;
    const float yL = LowPass(echo, lineL[w], echo.lowpass[0]);
    const float yR = LowPass(echo, lineR[w], echo.lowpass[1]);
    const float fb = echo.feedback;
    switch (echo.type) {
        case echoMono: {
            const float m = left + right;
            lineL[wL] = yL * fb + m;
            lineR[wR] = yR * fb + m;
            const float wet = (yL + yR) * echo.level;
            left += wet;
            right += wet;
            break;
        }
        case echoCross:
            // Ping-pong: the left line's output enters the right line, the
            // right line's output is fed back into the left one.
            lineR[wR] = yL;
            lineL[wL] = left + right + yR * fb;
            left += yL * echo.level;
            right += yR * echo.level;
            break;
        default:
            lineL[wL] = yL * fb + left;
            lineR[wR] = yR * fb + right;
            left += yL * echo.level;
            right += yR * echo.level;
            break;
    }
    echo.rest.Count(silentInput && BelowRest(lineL[wL], lineR[wR], yL, yR));
    echo.writePos = (w + 1) & echoMask;
}

void RestDelay(EchoState& echo, int frames) {
    echo.writePos = (echo.writePos + frames) & echoMask;
}

}  // namespace zendari
