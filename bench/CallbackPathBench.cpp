// The callback output path at a 64-frame device buffer: ProcessAsioBuffers
// with 64 voices of the full-chain patch sounding (two parts of 32 layered
// on one channel), converting to 32-bit float as JACK takes it and to 16-bit
// integers. Reported as the time per buffer as a fraction of the buffer's
// duration ("of_buffer": 1.0 would use the whole period).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CallbackPath.h"
#include "ExamplePatches.h"
#include "Instrument.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "SampleConversion.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr int rate = 44100;
constexpr int voices = 64;

void BM_CallbackPath(benchmark::State& state, int sampleType) {
    const int frames = static_cast<int>(state.range(0));
    Instrument in = CreateInstrument(rate);
    for (int p = 0; p < 2; ++p) {
        FullChain(*in.data, p);
        EditParameter(*in.data, p, spaceMixer, mixChannel, 0);
        EditParameter(*in.data, p, spaceMixer, mixVoices, voices / 2);
    }
    Synth& s = *in.synth;
    for (int n = 0; n < voices / 2; ++n)
        PushEvent(s.control.queue, 0, 0x90u | uint32_t(36 + n) << 8 | 100u << 16, 0);
    s.engine.running.store(1);
    std::atomic<int32_t> reportedLoad{0};
    auto path = std::make_unique<CallbackPath>();
    path->synth = &s;
    path->reportedLoad = &reportedLoad;
    std::vector<uint8_t> left(static_cast<std::size_t>(frames) * 8), right(left.size());
    for (int i = 0; i < 100; ++i)
        ProcessAsioBuffers(*path, left.data(), right.data(), frames, sampleType);
    int sounding = 0;
    for (int v = 0; v < numVoices; ++v)
        if (s.engine.voicePart.I(v) >= 0 && s.engine.voiceControl[v].I(vc::gate) == 1) ++sounding;
    if (sounding != voices) state.SkipWithError("not every voice is sounding");
    for (auto _ : state) {
        ProcessAsioBuffers(*path, left.data(), right.data(), frames, sampleType);
        benchmark::DoNotOptimize(left.data());
    }
    const double bufferSeconds = static_cast<double>(frames) / rate;
    state.counters["of_buffer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_CallbackPath, Float32, int{ASIOSTFloat32LSB})->Arg(64)->Arg(100)->Arg(256);
BENCHMARK_CAPTURE(BM_CallbackPath, Int16, int{ASIOSTInt16LSB})->Arg(64);

}  // namespace
}  // namespace zendari
