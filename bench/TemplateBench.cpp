// The instrument as a user starts it: the factory template (parts 1 to 9 on
// channels 1 to 9, drums on 10, reverb and chorus as the template sets them)
// rendered with RenderInterleaved16 in 256-frame calls at 44.1 kHz.
//   TemplatePlaying: 64 notes held, eight on each of channels 1 to 8 (the
//     template's own programs); reported per sounding voice sample.
//   TemplateIdle: nothing playing, every effect tail long gone; reported as
//     the time per 256-frame call and as the share of one core at real time.
// Needs the factory data of the build tree (the template and its banks).
#include <benchmark/benchmark.h>

#include <vector>

#include "Instrument.h"
#include "RenderCycle.h"
#include "StartingProject.h"

namespace zendari {
namespace {

constexpr int rate = 44100;
constexpr int frames = 256;

struct TemplateBench {
    Instrument in = CreateInstrument(rate);
    std::string error = OpenStartingProject(in, StartingProject{}, "zendari_bench");
    std::vector<int16_t> out = std::vector<int16_t>(2 * frames);

    void Render(int calls) {
        for (int i = 0; i < calls; ++i) RenderInterleaved16(*in.synth, out.data(), frames);
    }

    // Eight notes a channel on channels 1 to 8, two octaves up from key 48.
    void HoldNotes() {
        Synth& s = *in.synth;
        for (int channel = 0; channel < 8; ++channel)
            for (int k = 0; k < 8; ++k) {
                const uint32_t key = 48u + 3u * static_cast<uint32_t>(k);
                const uint32_t message =
                    (0x90u | static_cast<uint32_t>(channel)) | key << 8 | 100u << 16;
                PushEvent(s.control.queue, s.engine.tickCounter.load(), message, 0);
            }
    }

    int Sounding() const {
        const Engine& e = in.synth->engine;
        int n = 0;
        for (int v = 0; v < numVoices; ++v)
            if (e.voicePart.I(v) >= 0 && e.voiceSilence[v] < silenceLimit) ++n;
        return n;
    }
};

void BM_TemplatePlaying(benchmark::State& state) {
    TemplateBench b;
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    b.HoldNotes();
    b.Render(20);
    const int sounding = b.Sounding();
    for (auto _ : state) {
        b.Render(1);
        benchmark::DoNotOptimize(b.out.data());
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["voices"] = sounding;
    state.counters["per_voice_sample"] = benchmark::Counter(
        calls * frames * sounding, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TemplatePlaying);

void BM_TemplateIdle(benchmark::State& state) {
    TemplateBench b;
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    b.Render(rate * 10 / frames);  // ten seconds
    for (auto _ : state) {
        b.Render(1);
        benchmark::DoNotOptimize(b.out.data());
    }
    const double calls = static_cast<double>(state.iterations());
    // Seconds of rendering per second of audio, in percent of one core.
    state.counters["core_percent"] = benchmark::Counter(
        calls * frames / (100.0 * rate), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TemplateIdle);

}  // namespace
}  // namespace zendari
