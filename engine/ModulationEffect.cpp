// Part modulation effect. LFO k runs at speed + spread x (0, 1, -1, 2) with
// the fixed spread 0.01 (pitch units); its delay is (m delay depth + delay) x
// 2047 samples. The phaser uses the first delay / 4096 as its allpass
// coefficient; flanger and chorus read their lines at the delays.
#include "ModulationEffect.h"

#include "ModulatedDelay.h"
#include "SlotIds.h"

namespace zendari {

namespace {

constexpr float modSpread = 0.01f;
// At speed 0.5 the four LFO pitches are 0.50, 0.51, 0.49 and 0.52, so their phases slowly drift
// apart.
constexpr float spreadSteps[modDelayCount] = {0.0f, 1.0f, -1.0f, 2.0f};
// Keeps the allpass coefficient under 1: with LFO, delay and depth all at 1 the target is 4094
// samples, giving about 0.9995.
constexpr float phaserScale = 1.0f / 4096.0f;
enum ModLine { lineA = 0, lineB = 1, lineC = 2, lineD = 3 };

float Phaser(ModEffectState& mod, float left, float right) {
    const float k = AdvanceRamp(mod.delay[0]) * phaserScale;
    const float feedback = AdvanceRamp(mod.feedback);
    // The feedback is the last stage's output from the previous frame; both channels are summed,
    // so the phaser is mono.
    float u = feedback * mod.phaserOut + left + right;
    for (float& s : mod.phaserState) {
        const float previous = s;
        s = k * previous + u;
        // Needs both the old and the new state, which is why the old one is saved before the
        // update.
        u = previous - k * s;
    }
    // Stored before the level is applied, so the level does not change the feedback loop.
    mod.phaserOut = u;
    return u * mod.level;
}

// Reads line `from` at `delay` samples, then writes value x feedback + input
// at the write position; returns the value read.
float Tap(PartEffectLines& lines, int from, int32_t w, float delay, float feedback, float input) {
    float* line = lines.mod[from].data();
    const float v = FractionalRead(line, w, delay);
    line[w] = v * feedback + input;
    return v;
}

}  // namespace

void ModulationEffectTick(const EngineTables& tables, PartSlotArray& slots, ModEffectState& mod) {
    mod.on = slots.I(slotModFxOn) != 0;
    // While off, phases and ramps stay where they are and resume from there.
    if (!mod.on) return;
    slots.SetF(slotModFxSpread, modSpread);
    mod.type = slots.I(slotModFxType);
    const float speed = slots.F(slotModFxSpeed);
    const float delay = slots.F(slotModFxDelay);
    const float depth = slots.F(slotModFxDepth);
    // All four LFOs advance even for types that use only the first delay, so their phases keep
    // running when the type changes.
    for (int k = 0; k < modDelayCount; ++k) {
        mod.rate[k] = ModLfoIncrement(tables, speed + spreadSteps[k] * modSpread);
        mod.lfo[k] = AdvanceSineLfo(tables, mod.phase[k], mod.rate[k]);
        RampOverTick(mod.delay[k], ModulatedDelayTarget(mod.lfo[k], delay, depth));
    }
    RampOverTick(mod.feedback, slots.F(slotModFxFeedback));
    // Not ramped, so a level change takes effect at once.
    mod.level = slots.F(slotModFxLevel);
}

void ModulationEffectFrame(ModEffectState& mod, PartEffectLines& lines, float& left, float& right) {
    const bool silentInput = left == 0.0f && right == 0.0f;
    if (silentInput && mod.rest.Resting(modLineLength)) {
        RestModulationEffect(mod, 1);
        return;
    }
    const int32_t w = mod.writePos;
    // Can only be cleared from here on: one stored value that is not at rest keeps the frame from
    // counting as quiet.
    bool quiet = silentInput;
    switch (mod.type) {
        case modPhaser: {
            const float wet = Phaser(mod, left, right);
            left += wet;
            right += wet;
            for (float st : mod.phaserState) quiet &= BelowRest(st);
            quiet &= BelowRest(mod.phaserOut);
            break;
        }
        case modFlanger: {
            const float d = AdvanceRamp(mod.delay[0]);
            const float fb = AdvanceRamp(mod.feedback);
            // Both sides share one delay but take feedback of opposite sign, which sets left and
            // right apart.
            const float vL = Tap(lines, lineA, w, d, -fb, left);
            const float vR = Tap(lines, lineB, w, d, fb, right);
            left += vL * mod.level;
            right += vR * mod.level;
            // The write position has not moved yet, so these are the samples Tap has just stored.
            quiet &= BelowRest(lines.mod[lineA][w], lines.mod[lineB][w]);
            break;
        }
        default: {
            float d[modDelayCount];
            for (int k = 0; k < modDelayCount; ++k) d[k] = AdvanceRamp(mod.delay[k]);
            const float fb = AdvanceRamp(mod.feedback);
            // Delays 0 and 1 feed the left lines A and C, delays 2 and 3 the right lines B and D;
            // only line A inverts its feedback.
            const float v1 = Tap(lines, lineA, w, d[0], -fb, left);
            const float v2 = Tap(lines, lineC, w, d[1], fb, left);
            const float v3 = Tap(lines, lineB, w, d[2], fb, right);
            const float v4 = Tap(lines, lineD, w, d[3], fb, right);
            left += (v1 + v2) * mod.level;
            right += (v3 + v4) * mod.level;
            quiet &= BelowRest(lines.mod[lineA][w], lines.mod[lineB][w], lines.mod[lineC][w],
                               lines.mod[lineD][w]);
            break;
        }
    }
    mod.rest.Count(quiet);
    mod.writePos = (w + 1) & modLineMask;
}

void RestModulationEffect(ModEffectState& mod, int frames) {
    ModEffectState* one[] = {&mod};
    RestModulationEffects(one, 1, frames);
}

void RestModulationEffects(ModEffectState* const* mods, int count, int frames) {
    // The ramps each type advances per frame, side by side in locals (each
    // still takes its own increments one frame after the other).
    constexpr int most = numParts * (modDelayCount + 1);
    FloatRamp* ramp[most];
    float value[most], inc[most];
    int ramps = 0;
    for (int m = 0; m < count && m < numParts; ++m) {
        ModEffectState& mod = *mods[m];
        // Must match the ramps ModulationEffectFrame advances for each type, or a rested effect
        // would resume with different delays.
        const int delays = mod.type == modPhaser || mod.type == modFlanger ? 1 : modDelayCount;
        for (int k = 0; k < delays; ++k) ramp[ramps++] = &mod.delay[k];
        ramp[ramps++] = &mod.feedback;
        // The mask wraps any number of frames: 4090 + 10 gives 4.
        mod.writePos = (mod.writePos + frames) & modLineMask;
    }
    for (int k = 0; k < ramps; ++k) {
        value[k] = ramp[k]->value;
        inc[k] = ramp[k]->inc;
    }
    // Repeated addition rounds differently from adding frames x inc once, so the loop must stay.
    for (int i = 0; i < frames; ++i)
        for (int k = 0; k < ramps; ++k) value[k] += inc[k];
    for (int k = 0; k < ramps; ++k) ramp[k]->value = value[k];
}

}  // namespace zendari
