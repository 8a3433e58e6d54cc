// Global chorus: four 4096-sample lines fed by the chorus send bus (lines 1
// and 2 from the left, 3 and 4 from the right), each read at a delay that its
// own sine LFO sets once per tick: speed + spread x (0, 1, -1, 2), delays
// (m delay depth + delay) x 2047 samples, feedback 0 to 0.99.
#include "Effects.h"
#include "ModulatedDelay.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr float spreadSteps[modDelayCount] = {0.0f, 1.0f, -1.0f, 2.0f};
// Sign of the feedback into each line: line 1 inverts.
constexpr float feedbackSign[modDelayCount] = {-1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void ChorusTick(Engine& e) {
    ChorusState& c = e.chorus;
    c.on = e.globals.I(globalChorusOn) != 0;
    if (!c.on) return;
    const float speed = e.globals.F(globalChorusSpeed);
    const float spread = e.globals.F(globalChorusSpread);
    const float delay = e.globals.F(globalChorusDelay);
    const float depth = e.globals.F(globalChorusDepth);
    for (int k = 0; k < modDelayCount; ++k) {
        const uint32_t rate = ModLfoIncrement(*e.tables, speed + spreadSteps[k] * spread);
        const float m = AdvanceSineLfo(*e.tables, c.phase[k], rate);
        RampOverTick(c.delay[k], ModulatedDelayTarget(m, delay, depth));
    }
    c.feedback = e.globals.F(globalChorusFeedback);
    c.level = e.globals.F(globalChorusLevel);
}

bool ChorusRests(const Engine& e) {
    return !e.chorus.on || e.chorus.rest.Resting(chorusLineLength);
}

void RestChorus(Engine& e, int frames) {
    ChorusState& c = e.chorus;
    if (!c.on) return;
    for (int i = 0; i < frames; ++i)
        for (FloatRamp& d : c.delay) AdvanceRamp(d);
    c.writePos = (c.writePos + frames) & modLineMask;
}

void ProcessChorus(Engine& e, float sendLeft, float sendRight, float& dryLeft, float& dryRight) {
    ChorusState& c = e.chorus;
    if (!c.on) return;
    const int32_t w = c.writePos;
    const bool silentInput = sendLeft == 0.0f && sendRight == 0.0f;
    if (silentInput && c.rest.Resting(chorusLineLength)) {
        for (FloatRamp& d : c.delay) AdvanceRamp(d);
        c.writePos = (w + 1) & modLineMask;
        return;
    }
    const float input[modDelayCount] = {sendLeft, sendLeft, sendRight, sendRight};
    float v[modDelayCount];
    bool quiet = silentInput;
    for (int k = 0; k < modDelayCount; ++k) {
        float* line = c.lines[k].data();
        v[k] = FractionalRead(line, w, AdvanceRamp(c.delay[k]));
        line[w] = feedbackSign[k] * v[k] * c.feedback + input[k];
        quiet &= BelowRest(line[w]);
    }
    c.rest.Count(quiet);
    dryLeft += (v[0] + v[1]) * c.level;
    dryRight += (v[2] + v[3]) * c.level;
    c.writePos = (w + 1) & modLineMask;
}

}  // namespace zendari
