// Entry points of the effects behind the voices: each active part's insert
// chain per frame and per tick, and the clearing of effect memories. The
// coefficients the user-interface thread derives from parameters (delay
// lowpass, overdrive crossover, reverb setup) survive a clear.
#include "Effects.h"

#include "ModulationEffect.h"
#include "PartDelay.h"
#include "PartOverdrive.h"

namespace zendari {

// Each effect rewrites left and right in place, so the next one hears its output; reordering the
// tests changes the sound.
void ProcessPartEffects(Engine& e, int part, float& left, float& right) {
    PartEffectState& fx = e.partEffects[part];
    if (fx.od.on) OverdriveFrame(*e.tables, fx.od, left, right);
    if (fx.echo.on) DelayFrame(fx.echo, e.partEffectLines[part], left, right);
    if (fx.mod.on) ModulationEffectFrame(fx.mod, e.partEffectLines[part], left, right);
}

// An effect that is off counts as resting, and each other one is held to its own memory length:
// with the delay on, 32768 quiet frames, or 1024 blocks of 32.
bool PartEffectsRest(const Engine& e, int part) {
    const PartEffectState& fx = e.partEffects[part];
    return (!fx.od.on || fx.od.rest.Resting(overdriveRestFrames)) &&
           (!fx.echo.on || fx.echo.rest.Resting(echoLineLength)) &&
           (!fx.mod.on || fx.mod.rest.Resting(modLineLength));
}

void RestPartsEffects(Engine& e, const int* parts, int count, int frames) {
    ModEffectState* mods[numParts];
    int modCount = 0;
    // The numParts bound keeps mods from overflowing, since each pass adds at most one entry.
    for (int k = 0; k < count && k < numParts; ++k) {
        PartEffectState& fx = e.partEffects[parts[k]];
        if (fx.od.on) RestOverdrive(fx.od, frames);
        if (fx.echo.on) RestDelay(fx.echo, frames);
        if (fx.mod.on) mods[modCount++] = &fx.mod;
    }
    RestModulationEffects(mods, modCount, frames);
}

void ForgetEffectRests(Engine& e) {
    for (PartEffectState& fx : e.partEffects) fx.od.rest = fx.echo.rest = fx.mod.rest = {};
    e.reverb.rest = e.chorus.rest = {};
}

void PartEffectsTick(Engine& e) {
    // Read once, so every part's delay uses the same tempo within a tick even if the value changes
    // meanwhile.
    const float samplesPerUnit = e.samplesPerSequencerUnit.load(std::memory_order_relaxed);
    for (int p = 0; p < numParts; ++p) {
        if (e.activePart.I(p) < 0) continue;
        PartSlotArray& slots = e.partSlots[p];
        PartEffectState& fx = e.partEffects[p];
        OverdriveTick(slots, fx);
        DelayTick(slots, samplesPerUnit, fx);
        ModulationEffectTick(*e.tables, slots, fx.mod);
    }
}

void ClearPartEffects(Engine& e, int part) {
    PartEffectState& fx = e.partEffects[part];
    // A fresh state has on = 0, so the chain is bypassed until PartEffectsTick next runs for this
    // part. delayA, delayB and odCoef sit directly in fx, which is why only its three sub-states
    // are replaced.
    fx.od = OverdriveState{};
    fx.echo = EchoState{};
    fx.mod = ModEffectState{};
    for (auto& line : e.partEffectLines[part].echo) line.fill(0.0f);
    for (auto& line : e.partEffectLines[part].mod) line.fill(0.0f);
    // Covers all 33 frames: BlockRender clears only 0 to 31, and InterpolateBus would otherwise
    // start from the old carried frame 32.
    e.bus[part].fill(StereoFrame{});
}

void ClearEffectMemories(Engine& e) {
    for (int p = 0; p < numParts; ++p) ClearPartEffects(e, p);
    // Cleared field by field because the setup atomics share this struct and must keep their
    // values.
    ReverbState& r = e.reverb;
    r.predelay.fill(0.0f);
    for (auto& line : r.lines) line.fill(0.0f);
    for (auto& line : r.allpass) line.fill(0.0f);
    for (auto& d : r.dampPrev)
        for (float& x : d) x = 0.0f;
    r.readPos = 0;
    r.allpassPos = 0;
    ChorusState& c = e.chorus;
    for (auto& line : c.lines) line.fill(0.0f);
    // Until ChorusTick reads the switch again, ProcessChorus returns at once and ChorusRests
    // reports true.
    c.on = 0;
    c.feedback = c.level = 0.0f;
    c.writePos = 0;
    for (auto& d : c.delay) d = FloatRamp{};
    for (auto& ph : c.phase) ph = 0;
}

}  // namespace zendari
