// The cost of the effects per frame: all twelve parts with overdrive, delay
// and modulation effect on (the argument picks the modulation type: 0
// phaser, 1 flanger, 2 chorus), plus the global reverb and chorus; one block
// is the two effect ticks and 32 frames of every chain. Items = frames.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Effects.h"
#include "Instrument.h"
#include "SlotIds.h"

namespace {

using namespace zendari;

// Writes slots and state straight into the engine rather than through the parameter layer.
// SetupReverb comes last because it is handed only the engine, so the reverb slots need their
// values before the call.
void SwitchAllEffectsOn(Engine& e, int modType) {
    for (int p = 0; p < numParts; ++p) {
        // Entry p names part p, so every part is listed as active and the order is the plain part
        // order.
        e.activePart.SetI(p, p);
        PartSlotArray& s = e.partSlots[p];
        s.SetI(slotOverdriveOn, 1);
        // The remainders 4 and 3 share no factor, so the twelve parts cover each pairing of
        // overdrive and echo type once: part 7, for example, gets overdrive type 3 and echo type
        // 1.
        s.SetI(slotOverdriveType, p % 4);
        s.SetF(slotOverdriveInput, 0.5f);
        s.SetF(slotOverdriveOutput, 0.5f);
        s.SetF(slotOverdriveTone, 0.5f);
        s.SetI(slotEchoOn, 1);
        s.SetI(slotEchoType, p % 3);
        s.SetF(slotEchoTime1, 0.1f);
        s.SetF(slotEchoTime2, 0.15f);
        s.SetF(slotEchoFeedback, 0.5f);
        s.SetF(slotEchoLevel, 0.5f);
        s.SetI(slotModFxOn, 1);
        s.SetI(slotModFxType, modType);
        s.SetF(slotModFxSpeed, 0.4f);
        s.SetF(slotModFxDelay, 0.05f);
        s.SetF(slotModFxDepth, 0.5f);
        s.SetF(slotModFxFeedback, 0.3f);
        s.SetF(slotModFxLevel, 0.5f);
        // These values go directly into the part's effect state, not through its slots.
        PartEffectState& fx = e.partEffects[p];
        fx.delayA = 0.6f;
        fx.delayB = -0.4f;
        const float od[4] = {0.2f, -0.8f, 1.05f, 0.95f};
        for (int k = 0; k < 4; ++k) fx.odCoef[k] = od[k];
    }
    GlobalSlotArray& g = e.globals;
    g.SetI(globalReverbOn, 1);
    g.SetI(globalChorusOn, 1);
    g.SetF(globalReverbLevel, 0.5f);
    g.SetF(globalChorusLevel, 0.5f);
    g.SetF(globalChorusSpeed, 0.4f);
    g.SetF(globalChorusSpread, 0.05f);
    g.SetF(globalChorusDelay, 0.05f);
    g.SetF(globalChorusDepth, 0.5f);
    g.SetF(globalChorusFeedback, 0.3f);
    g.SetI(globalReverbPredelay, 400);
    g.SetF(globalReverbTime, 2.0f);
    g.SetF(globalReverbSize, 40.0f);
    g.SetF(globalReverbStructure, 0.8f);
    g.SetF(globalReverbDiffusion, 0.7f);
    g.SetF(globalReverbDamping, 0.3f);
    SetupReverb(e);
}

void BM_EffectsAllOn(benchmark::State& state) {
    Instrument in = NewInstrument();
    Engine& e = in.synth->engine;
    SwitchAllEffectsOn(e, static_cast<int>(state.range(0)));
    float input[blockFrames];
    // Computed before timing starts, so the sine calls cost nothing in the result. The 32 frames
    // run from phase 0 to 1.55, about a quarter cycle, and each block starts again at zero.
    for (int f = 0; f < blockFrames; ++f) input[f] = 0.3f * std::sin(0.05f * float(f));
    for (auto _ : state) {
        // Both ticks run once per block, ahead of its frames, so their cost is spread over 32
        // frames.
        ChorusTick(e);
        PartEffectsTick(e);
        for (int f = 0; f < blockFrames; ++f) {
            float dryL = 0.0f, dryR = 0.0f;
            for (int p = 0; p < numParts; ++p) {
                // Fresh copies for each part, so that no part is fed the output of the one before
                // it; the sides are equal with opposite signs.
                float l = input[f], r = -input[f];
                ProcessPartEffects(e, p, l, r);
                dryL += l;
                dryR += r;
            }
            ProcessReverb(e, 0.3f * dryL, 0.3f * dryR, dryL, dryR);
            // The arguments are worked out after the reverb call, so whatever that call leaves in
            // dryL and dryR is also sent to the chorus.
            ProcessChorus(e, 0.3f * dryL, 0.3f * dryR, dryL, dryR);
            benchmark::DoNotOptimize(dryL);
            benchmark::DoNotOptimize(dryR);
        }
    }
    // One item is a frame of the whole mix, not of one part: 1000 iterations count as 32000 items.
    state.SetItemsProcessed(state.iterations() * blockFrames);  // items = frames
}
BENCHMARK(BM_EffectsAllOn)->Arg(modPhaser)->Arg(modFlanger)->Arg(modChorus);

}  // namespace
