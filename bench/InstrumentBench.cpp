// The whole instrument at work: notes held on patches set up through the
// apply operations, rendered with RenderInterleaved16 in 256-frame calls
// (control ticks with the modulation pass, envelopes and handoffs, the voice
// chain, the part mixer and master stage). Reported per voice sample and as
// the real-time factor (seconds of audio per second of rendering).
//   (a) OSC1 sawtooth -> Filter 1 "24dB Lowpass" -> amplifier
//   (b) the full chain: every voice module referenced by a routing
//   (c) a feedback loop (Filter 1 fed from the mixer that takes Filter 1),
//       whose modules the voice loop runs sample by sample
#include <benchmark/benchmark.h>

#include <vector>

#include "ExamplePatches.h"
#include "Instrument.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "RenderCycle.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using Patch = void (*)(SoundData& data, int part);

struct InstrumentBench {
    Instrument in = CreateInstrument(44100);

    // `voices` of 1, 8 or 64: one part, or two parts of 32 layered on one channel.
    InstrumentBench(Patch patch, int voices) {
        SoundData& d = *in.data;
        const int parts = voices > 32 ? 2 : 1;
        for (int p = 0; p < parts; ++p) {
            patch(d, p);
            EditParameter(d, p, spaceMixer, mixChannel, 0);
            EditParameter(d, p, spaceMixer, mixVoices, voices / parts);
        }
        Synth& s = *in.synth;
        for (int n = 0; n < voices / parts; ++n) {
            const uint32_t message = 0x90u | uint32_t(36 + n) << 8 | 100u << 16;
            PushEvent(s.control.queue, s.engine.tickCounter.load(), message, 0);
        }
        std::vector<int16_t> warm(2 * 256);
        for (int i = 0; i < 20; ++i) RenderInterleaved16(s, warm.data(), 256);
    }
};

void BM_Instrument(benchmark::State& state, Patch patch) {
    const int voices = static_cast<int>(state.range(0));
    InstrumentBench bench(patch, voices);
    Synth& s = *bench.in.synth;
    int sounding = 0;
    for (int v = 0; v < numVoices; ++v)
        if (s.engine.voicePart.I(v) >= 0 && s.engine.voiceControl[v].I(vc::gate) == 1) ++sounding;
    if (sounding != voices) state.SkipWithError("not every voice is sounding");
    constexpr int frames = 256;
    std::vector<int16_t> out(2 * frames);
    for (auto _ : state) {
        RenderInterleaved16(s, out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["per_voice_sample"] = benchmark::Counter(
        calls * frames * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] =
        benchmark::Counter(calls * frames / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Instrument, SawThroughLowpass, SawThroughLowpass)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_CAPTURE(BM_Instrument, FullChain, FullChain)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_CAPTURE(BM_Instrument, FeedbackLoop, FeedbackLoop)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
}  // namespace zendari
