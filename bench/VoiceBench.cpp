// Cost of the voice loop: per tick the audio handoff of every voice, then the
// block's voice samples through the module chain into the part bus. Reported
// as time per voice sample ("per_voice_sample") at 1, 8 and 64 voices of one
// part; a patch is a function that sets the part's routing and the voices'
// control words, so a new chain is one function and one registration line.
// Also the start-up cost of building the oscillator wave sets.
#include <benchmark/benchmark.h>

#include <memory>

#include "AudioHandoff.h"
#include "BlockRender.h"
#include "Instrument.h"
#include "ModuleSkipMask.h"
#include "ParameterSmoothing.h"
#include "SlotIds.h"
#include "WaveSets.h"

namespace zendari {
namespace {

using PatchFunction = void (*)(PartSlotArray& slots, VoiceControl& vc);

// OSC1 sawtooth straight into the amplifier.
void Osc1SawtoothToAmp(PartSlotArray& s, VoiceControl&) {
    s.SetI(slotOsc1Waveform, waveSawtooth);
    s.SetI(slotAmpSource, sigOsc1);
}

// Every source, mixer, ring modulator and shaper path in use: OSC2 synced
// with WM, OSC3 with FM from OSC1, sub-harmonics, MultiOsc with WM, pink
// noise, all five mixer inputs, shaper on the mixer, overdrive and bit
// reducer in the amplifier.
void EverySourceToAmp(PartSlotArray& s, VoiceControl& vc) {
    s.SetI(slotOsc1Waveform, waveSawtooth);
    s.SetI(slotOsc2Waveform, waveSquare);
    s.SetI(slotOsc3Waveform, waveVocalA);
    s.SetI(slotMultiOscWaveform, waveSawtooth);
    s.SetI(slotOsc2WmRef, sigOsc2);
    s.SetI(slotOsc2Sync, 1);
    s.SetI(slotMultiOscWmOn, 1);
    s.SetI(slotOsc3FmSource, sigOsc1);
    s.SetI(slotRingSource1, sigOsc1);
    s.SetI(slotRingSource2, sigOsc3);
    const int32_t inputs[5] = {sigOsc2, sigOsc1Sub, sigMultiOsc, sigRingmod, sigPink};
    for (int i = 0; i < 5; ++i) s.SetI(slotMixSource1 + i, inputs[i]);
    s.SetI(slotShaperSource, sigMixer);
    s.SetI(slotAmpSource, sigShaper);
    s.SetU(slotBitMask, ~0u << 4);
    for (int i = 0; i < 5; ++i) vc[slotMixLevel1 + i] = 0.2f;
    vc[slotShaperLevel] = 0.5f;
    vc[slotOsc3FmAmount] = 0.1f;
    vc[slotMultiOscDetune] = 0.3f;
    vc[slotAmpOverdrive] = 0.9f;
}

struct VoiceBench {
    Instrument in = NewInstrument();
    Engine& e = in.synth->engine;

    VoiceBench(PatchFunction patch, int voices) {
        PartSlotArray& slots = e.partSlots[0];
        e.voiceLimit.store(voices);
        for (int v = 0; v < numVoices; ++v) e.voicePart.SetI(v, v < voices ? 0 : -1);
        for (int v = 0; v < voices; ++v) {
            VoiceControl& vc = e.voiceControl[v];
            patch(slots, vc);
            // Spread over two octaves from 110 Hz, so the voices use several bands.
            const float pitch = 0.6470571f - 24.0f / 192.0f + static_cast<float>(v % 25) / 192.0f;
            for (int osc = 0; osc < 3; ++osc) vc[vc::osc1Pitch + osc] = pitch + osc / 192.0f;
            vc[vc::multiOscPitch] = pitch;
            vc[slotAmpVolume] = 0.1f;
            vc[slotAmpPanning] = 0.5f;
            e.partTargets[0].SetF(slotAmpOverdrive, vc[slotAmpOverdrive]);
        }
        slots.SetU(slotSkipMask, ComputeSkipMask(slots, e.partTargets[0]));
        UpdateDerivedSlots(slots);
    }

    void Block(int voices) {
        for (int v = 0; v < voices; ++v) AudioHandoff(e, v);
        for (StereoFrame& f : e.bus[0]) f = StereoFrame{};
        RenderVoices(e);
    }
};

void BM_Voices(benchmark::State& state, PatchFunction patch) {
    const int voices = static_cast<int>(state.range(0));
    VoiceBench bench(patch, voices);
    for (auto _ : state) {
        bench.Block(voices);
        benchmark::DoNotOptimize(bench.e.bus[0].data());
    }
    for (int v = 0; v < voices; ++v)
        if (bench.e.voiceSilence[v] >= silenceLimit) state.SkipWithError("a voice fell silent");
    const double samples = static_cast<double>(state.iterations()) * voices * blockFrames;
    state.counters["per_voice_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Voices, Osc1SawtoothToAmp, Osc1SawtoothToAmp)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_CAPTURE(BM_Voices, EverySourceToAmp, EverySourceToAmp)->Arg(1)->Arg(8)->Arg(64);

void BM_BuildWaveSets(benchmark::State& state) {
    auto tables = std::make_unique<EngineTables>();
    for (auto _ : state) {
        BuildWaveSets(*tables);
        benchmark::DoNotOptimize(tables->waveBands.data());
    }
    state.SetLabel("one InitXTables wave-set build");
}
BENCHMARK(BM_BuildWaveSets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zendari
