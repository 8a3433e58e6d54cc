// The plug-in's process call at a 64-frame host block with 64 voices of the
// full-chain patch sounding (two parts of 32 layered on channel 1), as a
// fraction of the block's duration ("of_buffer"), to hold against the same
// in zendari-live (BM_CallbackPath/Float32/64): the instance's own process
// (ProcessPlugin, what every format calls) and the LV2 plug-in as a host
// runs it (DPF's wrapper included, through lilv). And the time to make an
// instance (tables, data folder, template), which a host waits for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ExamplePatches.h"
#include "Lv2Host.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "PluginInstrument.h"
#include "SlotIds.h"

namespace zendari {
namespace {

constexpr double rate = 44100.0;
constexpr int voices = 64;
constexpr int blockFrames64 = 64;

PluginPlaces BuildTreePlaces() {
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    return places;
}

void SetCounter(benchmark::State& state, int frames) {
    state.counters["of_buffer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames / rate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::unique_ptr<PluginInstrument> FullChainInstance(int frames);

void BM_PluginProcess(benchmark::State& state) {
    auto p = FullChainInstance(blockFrames64);
    std::vector<HostMidiEvent> notes;
    for (int n = 0; n < voices / 2; ++n) notes.push_back({0, 3, {0x90, uint8_t(36 + n), 100}});
    std::vector<float> left(blockFrames64), right(blockFrames64);
    ProcessPlugin(*p, left.data(), right.data(), blockFrames64, notes, nullptr);
    for (int i = 0; i < 100; ++i) ProcessPlugin(*p, left.data(), right.data(), blockFrames64, {}, nullptr);
    int sounding = 0;
    const Engine& e = p->instrument.synth->engine;
    for (int v = 0; v < numVoices; ++v)
        if (e.voicePart.I(v) >= 0 && e.voiceControl[v].I(vc::gate) == 1) ++sounding;
    if (sounding != voices) state.SkipWithError("not every voice is sounding");
    for (auto _ : state) {
        ProcessPlugin(*p, left.data(), right.data(), blockFrames64, {}, nullptr);
        benchmark::DoNotOptimize(left.data());
    }
    SetCounter(state, blockFrames64);
}
BENCHMARK(BM_PluginProcess);

// An instance with the benchmark's sound: 64 voices of the full-chain
// patch, two parts of 32 on channel 1.
std::unique_ptr<PluginInstrument> FullChainInstance(int frames) {
    auto p = CreatePluginInstrument(rate, frames, BuildTreePlaces());
    for (int part = 0; part < 2; ++part) {
        FullChain(*p->instrument.data, part);
        EditParameter(*p->instrument.data, part, spaceMixer, mixChannel, 0);
        EditParameter(*p->instrument.data, part, spaceMixer, mixVoices, voices / 2);
    }
    for (int part = 2; part < numParts; ++part)
        EditParameter(*p->instrument.data, part, spaceMixer, mixVoices, 0);
    return p;
}

// The LV2 plug-in with the same sound, given to it as a host restores a
// session: the instance's state in the host's Turtle, and its parameter
// values on the ports.
void BM_Lv2PluginRun(benchmark::State& state) {
    setenv("LV2_PATH", ZENDARI_LV2_PATH, 1);
    static test::Lv2World world;
    test::Lv2Host host(world, rate, blockFrames64);
    auto sound = FullChainInstance(blockFrames64);
    std::string turtle = host.SaveState();
    const std::size_t key = turtle.find("urn:distrho:instrument");
    const std::size_t open = turtle.find('"', key);
    std::size_t first = open;
    while (turtle[first] == '"') ++first;
    const std::size_t close = turtle.find('"', first);
    turtle.replace(first, close - first, SavePluginState(*sound));
    host.RestoreState(turtle);
    for (uint32_t id = 0; id < sound->parameters.size(); ++id)
        host.SetControl(sound->parameters[id].symbol, HostValue(*sound, id));
    std::vector<test::TimedMidi> notes;
    for (int n = 0; n < voices / 2; ++n) notes.push_back(test::NoteOn(0, 36 + n));
    std::vector<float> left(blockFrames64), right(blockFrames64);
    host.Run(blockFrames64, notes, left.data(), right.data());
    for (int i = 0; i < 100; ++i) host.Run(blockFrames64, {}, left.data(), right.data());
    const std::vector<test::TimedMidi> none;
    for (auto _ : state) {
        host.Run(blockFrames64, none, left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
    }
    SetCounter(state, blockFrames64);
}
BENCHMARK(BM_Lv2PluginRun);

void BM_PluginInstantiation(benchmark::State& state) {
    for (auto _ : state) {
        auto p = CreatePluginInstrument(48000.0, 512, BuildTreePlaces());
        benchmark::DoNotOptimize(p.get());
    }
}
BENCHMARK(BM_PluginInstantiation)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same as a host sees it: lilv instantiating and activating the LV2
// plug-in (DPF's wrapper, the parameter list, the preset names, the
// template's values), the world already loaded.
void BM_Lv2Instantiation(benchmark::State& state) {
    setenv("LV2_PATH", ZENDARI_LV2_PATH, 1);
    static test::Lv2World world;
    for (auto _ : state) {
        test::Lv2Host host(world, 48000.0, 512);
        benchmark::DoNotOptimize(&host);
    }
}
BENCHMARK(BM_Lv2Instantiation)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zendari
