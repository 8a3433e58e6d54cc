// Per-sample cost of the voice filters in the hot loop: a multimode filter
// (two-section and one-pole-chain types), the waveguide and the formant
// filter (both modes), each on a noise input with its handoff once per 32
// samples as in the block render. Reported per voice sample.
#include <benchmark/benchmark.h>

#include "FilterRouting.h"
#include "Filters.h"
#include "Formant.h"
#include "Instrument.h"
#include "SlotIds.h"
#include "Waveguide.h"

namespace {

using namespace zendari;

// The pointer and references lead into the instrument held by `in`, so `in` has to stay the first
// member, and a copied Fixture would still refer to the original's engine. All benchmarks here use
// voice 0 and the slots of part 0.
struct Fixture {
    Instrument in = NewInstrument();
    EngineTables* tables = in.tables;
    Engine& e = in.synth->engine;
    VoiceAudio& va = e.voiceAudio[0];
    VoiceControl& vcw = e.voiceControl[0];
    uint32_t seed = 486723u;

    // A linear congruential generator that relies on unsigned wraparound; the fixed seed gives
    // every run the same noise. Reading the state as signed and scaling it keeps the signal within
    // about ±0.49: the first step gives 3552699816, which is -742267480 as signed, so about
    // -0.171.
    void Input() {
        seed = seed * 69069u + 1u;
        va.signal[sigOsc1] = static_cast<float>(static_cast<int32_t>(seed)) * 2.3e-10f;
    }
};

// The callables are template parameters so that the compiler can inline them into the sample loop.
// Input has to come before sample, since the filters take sigOsc1 as their source. The noise step
// is inside the timed loop and therefore part of each reported figure.
template <typename Handoff, typename Sample>
void RunBlocks(benchmark::State& state, Fixture& f, Handoff handoff, Sample sample) {
    for (auto _ : state) {
        handoff(f.e, 0, 0);
        for (int n = 0; n < blockFrames; ++n) {
            f.Input();
            sample();
        }
        benchmark::DoNotOptimize(f.va.signal);
    }
    state.SetItemsProcessed(state.iterations() * blockFrames);
}

// The slots must be complete before ReadFilterPartParams, which runs once outside the timed loop;
// a later slot change would not cause a new read.
void BM_MultimodeFilter(benchmark::State& state) {
    Fixture f;
    const int type = static_cast<int>(state.range(0));
    PartSlotArray& slots = f.e.partSlots[0];
    slots.SetI(slotFilter1Source, sigOsc1);
    slots.SetI(slotFilter1Type, type);
    WriteFilterTypeRouting(slots, 0, type);
    f.vcw[slotFilter1Cutoff] = 0.5f;
    f.vcw[slotFilter1Resonance] = 0.5f;
    f.vcw[slotFilter1Drive] = 1.0f;
    const FilterPartParams p = ReadFilterPartParams(slots, 0);
    float peak = 0.0f;
    // peak is captured by reference and carries on from block to block without a reset; handing it
    // to DoNotOptimize afterwards keeps its updates from being discarded.
    RunBlocks(state, f, FilterHandoff, [&] { RenderFilter(f.va, *f.tables, p, 0, peak); });
    benchmark::DoNotOptimize(peak);
}
BENCHMARK(BM_MultimodeFilter)->Arg(filterLowpass24)->Arg(filterLowpass24cc);

void BM_Waveguide(benchmark::State& state) {
    Fixture f;
    PartSlotArray& slots = f.e.partSlots[0];
    slots.SetI(slotWaveguideSource, sigOsc1);
    slots.SetI(slotWaveguideFeedbackSource, sigWDelay);
    f.vcw[slotWaveDelayLevel] = 1.0f;
    f.vcw[slotWaveDelayCutoff] = 0.7f;
    f.vcw[slotWaveDelayFeedback] = 0.9f;
    f.vcw[vc::waveguidePitch] = 0.6f;
    const WaveguidePartParams p = ReadWaveguidePartParams(slots);
    // Fetched once and used for all blocks, so the line's contents carry over from one block to
    // the next.
    float* line = f.e.waveguideLine[0].data();
    RunBlocks(state, f, WaveguideHandoff, [&] { RenderWaveguide(f.va, line, p); });
}
BENCHMARK(BM_Waveguide);

void BM_Formant(benchmark::State& state) {
    Fixture f;
    PartSlotArray& slots = f.e.partSlots[0];
    slots.SetI(slotFormantSource, sigOsc1);
    slots.SetI(slotFormantMode, static_cast<int32_t>(state.range(0)));
    for (int n = 0; n < 3; ++n) {
        // Relies on the slots of successive formants lying three apart. The frequencies come out
        // as 0.4, 0.55 and 0.7, the last at offset 6 from the first formant's slot.
        f.vcw[slotFormant1Frequency + 3 * n] = 0.4f + 0.15f * static_cast<float>(n);
        f.vcw[slotFormant1Resonance + 3 * n] = 0.2f;
        f.vcw[slotFormant1Level + 3 * n] = 1.0f;
    }
    f.vcw[slotFormantDepth] = 0.8f;
    const FormantPartParams p = ReadFormantPartParams(slots);
    RunBlocks(state, f, FormantHandoff, [&] { RenderFormant(f.va, p); });
}
BENCHMARK(BM_Formant)->Arg(0)->Arg(1);

}  // namespace
