// Creation and initial state of a synthesizer.
#include "Synth.h"

#include "EngineSetup.h"

namespace zendari {

namespace {

// Internal tempo before a sequencer sets one: the default "Sequencer Tempo"
// position 194 gives 295 - 194 = 101 beats per minute.
constexpr int defaultTempoBpm = 101;

float TempoIncrementFor(int sampleRate, int bpm) {
    const int samplesPerUnit = sampleRate * 60 / (bpm * 96);
    return 16777216.0f * 32.0f / static_cast<float>(samplesPerUnit);
}

}  // namespace

void InitControlState(Synth& s) {
    ControlState& c = s.control;
    c.lastVoice.fill(0);
    c.lastVoice[0] = -1;
    c.sustain.fill(0);
    c.pendingBank = 1;
    c.tempoIncrement = TempoIncrementFor(s.engine.sampleRate, defaultTempoBpm);
    c.randomState = 1;
    for (int v = 0; v < numVoices; ++v) c.voiceOwner[v] = s.engine.voicePart.I(v);
    SetQueueTickPeriod(c.queue, s.engine.msPerTick);
}

std::unique_ptr<Synth> CreateSynth(EngineTables& tables) {
    auto synth = std::make_unique<Synth>();
    ZDInit(synth->engine, tables);
    InitControlState(*synth);
    InitSequencerData(synth->sequencerData);
    return synth;
}

void SetSynthSampleRate(Synth& s, int rate) {
    SetSampleRate(s.engine, rate);
    SetQueueTickPeriod(s.control.queue, s.engine.msPerTick);
    s.control.tempoIncrement = TempoIncrementFor(rate, defaultTempoBpm);
}

}  // namespace zendari
