// The fixed cost of the render cycle: RenderInterleaved16 with all twelve
// parts active and no voices (control tick, bus clearing, part mixer, master
// stage, clipper and conversion). Reported per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Instrument.h"
#include "RenderCycle.h"

namespace {

void BM_RenderCycleTwelvePartsNoVoices(benchmark::State& state) {
    zendari::Instrument in = zendari::NewInstrument();
    zendari::Synth& synth = *in.synth;
    zendari::Engine& e = synth.engine;
    for (int p = 0; p < zendari::numParts; ++p) e.activePart.SetI(p, p);
    e.voiceLimit.store(0);
    constexpr int frames = 256;
    std::vector<int16_t> out(2 * frames);
    for (auto _ : state) {
        zendari::RenderInterleaved16(synth, out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);  // items = frames
}
BENCHMARK(BM_RenderCycleTwelvePartsNoVoices);

}  // namespace
