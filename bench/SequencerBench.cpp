// The sequencer's share of the control tick: SequencerTick with all twelve
// parts running 1/32-triplet steps of four-note chords on the internal tempo
// (the densest stepping), and with none playing. Reported per tick.
#include <benchmark/benchmark.h>

#include "Instrument.h"
#include "SequencerRuntime.h"

namespace {

void RunTicks(benchmark::State& state, bool playing) {
    zendari::Instrument in = zendari::NewInstrument();
    zendari::Synth& synth = *in.synth;
    zendari::SequencerData& d = synth.sequencerData;
    for (zendari::PartSequence& part : d.parts) {
        part.sequencerOn = playing ? 1 : 0;
        for (zendari::SequencerStep& step : part.rows[0].steps) {
            step[zendari::stepNoteTime] = 0;
            step[zendari::stepChord] = 22;
        }
    }
    zendari::StartSequencer(synth);
    for (auto _ : state) {
        zendari::SequencerTick(synth);
        benchmark::DoNotOptimize(synth.sequencer.parts[0].unitCounter);
    }
    state.SetItemsProcessed(state.iterations());  // items = ticks
}

void BM_SequencerTickTwelvePartsPlaying(benchmark::State& state) {
    RunTicks(state, true);
}
void BM_SequencerTickNoPartPlaying(benchmark::State& state) {
    RunTicks(state, false);
}
BENCHMARK(BM_SequencerTickTwelvePartsPlaying);
BENCHMARK(BM_SequencerTickNoPartPlaying);

}  // namespace
