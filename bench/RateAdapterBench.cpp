// The rate adapter's cost: RenderAdapted with the engine idle (no voice
// sounding), in host calls of 64 and 256 frames, at 96 kHz (the engine at
// 48 kHz, converted), 192 and 88.2 kHz, and at 48 kHz, where nothing is
// converted and the engine does the same work per second: the difference
// is the conversion's. "per_frame" is the time per outside frame,
// "of_realtime" the time as a fraction of the frames' duration (shown in
// seconds per second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Instrument.h"
#include "RateAdapter.h"

namespace zendari {
namespace {

void BM_RateAdapter(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    Instrument in = CreateInstrument(EngineRateFor(rate));
    RateAdapter adapter;
    std::string error;
    if (!SetUpRateAdapter(adapter, rate, frames, error)) state.SkipWithError(error.c_str());
    std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size());
    for (int i = 0; i < 100; ++i)
        RenderAdapted(adapter, *in.synth, left.data(), right.data(), frames);
    for (auto _ : state) {
        RenderAdapted(adapter, *in.synth, left.data(), right.data(), frames);
        benchmark::DoNotOptimize(left.data());
    }
    const double outsideFrames = static_cast<double>(state.iterations()) * frames;
    state.counters["per_frame"] = benchmark::Counter(
        outsideFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["of_realtime"] = benchmark::Counter(
        outsideFrames / rate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RateAdapter)
    ->ArgNames({"rate", "frames"})
    ->Args({96000, 64})
    ->Args({96000, 256})
    ->Args({48000, 64})
    ->Args({48000, 256})
    ->Args({192000, 64})
    ->Args({88200, 64});

}  // namespace
}  // namespace zendari
