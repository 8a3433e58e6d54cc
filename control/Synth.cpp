// Creation and initial state of a synthesizer.
#include "Synth.h"

#include "EngineSetup.h"

namespace zendari {

void InitControlState(Synth& s) {
    ControlState& c = s.control;
    c.lastVoice.fill(0);
    // Voice searches start after the last voice, so -1 lets part 1's first search begin at voice
    // 0.
    c.lastVoice[0] = -1;
    c.sustain.fill(0);
    c.pendingBank.store(1, std::memory_order_relaxed);
    c.randomState = 1;
    c.partModulation.read.fill(0);
    c.partAsleep.fill(0);
    c.restLimit = -1;
    for (auto& l : c.lfoIncrements) l.valid = 0;
    // Seeded from the engine's allotment, so the first tick sees no voice as moved.
    for (int v = 0; v < numVoices; ++v) c.voiceOwner[v] = s.engine.voicePart.I(v);
    SetQueueTickPeriod(c.queue, s.engine.msPerTick);
}

std::unique_ptr<Synth> CreateSynth(EngineTables& tables) {
    auto synth = std::make_unique<Synth>();
    // The engine comes first because InitControlState reads its voice allotment and tick length;
    // the sequencer comes last because its tempos need the stored settings.
    ZDInit(synth->engine, tables);
    InitControlState(*synth);
    InitSequencerData(synth->sequencerData);
    InitSyncState(*synth);
    InitSequencerRuntime(*synth);
    return synth;
}

void SetSynthSampleRate(Synth& s, int rate) {
    SetSampleRate(s.engine, rate);
    SetQueueTickPeriod(s.control.queue, s.engine.msPerTick);
    SetAllPartTempos(s);
}

}  // namespace zendari
