// MIDI clock measurement and transport flags. The tempo is re-estimated every
// 16 clocks from the mean of 16 intervals and changes only when it moves by
// more than 5 samples per unit, so time-stamp jitter does not wobble it.
#include "ClockSync.h"

#include <algorithm>
#include <cmath>

#include "Synth.h"

namespace zendari {

namespace {

constexpr int32_t clocksPerEstimate = 16;
constexpr float tempoHysteresis = 5.0f;        // samples per unit
constexpr float msPerSecondPerUnit = 4000.0f;  // 1000 ms x 4 units per clock
constexpr int slowestBpm = 40;
constexpr int fastestBpm = 295;
constexpr float unitsPerBeat = 96.0f;
// LFO phase advance per tick for one cycle per unit: 2^24 x 32 / samples.
constexpr float cyclePerUnitScale = 16777216.0f * 32.0f;

bool External(const Synth& s) {
    return s.sync.external.load(std::memory_order_relaxed) != 0;
}

void SetTempoIncrement(Synth& s, float samplesPerUnit) {
    s.control.tempoIncrement.store(cyclePerUnitScale / samplesPerUnit, std::memory_order_relaxed);
}

void SetMeasured(Synth& s, float samplesPerUnit) {
    s.sync.measuredSamplesPerUnit.store(samplesPerUnit, std::memory_order_relaxed);
    s.engine.samplesPerSequencerUnit.store(samplesPerUnit, std::memory_order_relaxed);
}

}  // namespace

void InitSyncState(Synth& s) {
    SetSyncMode(s, SyncMode::internal);
    SyncState& c = s.sync;
    c.continueFlag = c.playState = c.clockSeen = 0;
    c.clockCount = 0;
    c.lastStamp = 0;
    c.accumulator = 0.0f;
    c.hostTempo.store(0, std::memory_order_relaxed);
}

void SetSyncMode(Synth& s, SyncMode mode) {
    s.sync.external.store(mode != SyncMode::internal ? 1 : 0, std::memory_order_relaxed);
    s.sync.pattern.store(mode == SyncMode::externalPattern ? 1 : 0, std::memory_order_relaxed);
    s.sync.song.store(mode == SyncMode::externalSong ? 1 : 0, std::memory_order_relaxed);
}

SyncMode CurrentSyncMode(const Synth& s) {
    if (!External(s)) return SyncMode::internal;
    if (s.sync.song.load(std::memory_order_relaxed)) return SyncMode::externalSong;
    if (s.sync.pattern.load(std::memory_order_relaxed)) return SyncMode::externalPattern;
    return SyncMode::external;
}

void ClockTick(Synth& s, uint32_t t) {
    if (!External(s)) return;
    SyncState& c = s.sync;
    if (c.clockCount > 0 && c.hostTempo.load(std::memory_order_relaxed) != 0) {
        c.clockSeen = 1;
    } else if (c.clockCount > 0) {
        c.clockSeen = 1;
        const uint32_t intervalMs = t - c.lastStamp;
        c.accumulator += static_cast<float>(s.engine.sampleRate) * static_cast<float>(intervalMs) /
                         msPerSecondPerUnit;
        if (c.clockCount % clocksPerEstimate == 0) {
            const float average = c.accumulator / clocksPerEstimate;
            const float measured = c.measuredSamplesPerUnit.load(std::memory_order_relaxed);
            if (std::abs(average - measured) > tempoHysteresis) SetMeasured(s, average);
            c.accumulator = 0.0f;
            const float current = c.measuredSamplesPerUnit.load(std::memory_order_relaxed);
            if (current != 0.0f) SetTempoIncrement(s, current);
        }
    }
    c.lastStamp = t;
    ++c.clockCount;
}

// A clock that came before a start or continue must not advance the
// sequencer it sets going: the clocks after the message do. The first clock
// after a start only stores its stamp.
void ClockStart(Synth& s) {
    if (!External(s)) return;
    s.sync.clockCount = 0;
    s.sync.accumulator = 0.0f;
    s.sync.clockSeen = 0;
    s.sync.playState = 1;
}

void ClockContinue(Synth& s) {
    if (!External(s)) return;
    s.sync.continueFlag = 1;
    s.sync.clockSeen = 0;
    s.sync.playState = 1;
}

void ClockStop(Synth& s) {
    if (!External(s)) return;
    s.sync.playState = 0;
}

void SetInternalUnitLength(Synth& s, int samplesPerUnit) {
    const float samples = static_cast<float>(std::max(1, samplesPerUnit));
    SetMeasured(s, samples);
    SetTempoIncrement(s, samples);
}

void SetHostTempo(Synth& s, float samplesPerUnit) {
    s.sync.hostTempo.store(1, std::memory_order_relaxed);
    const float samples = std::max(1.0f, samplesPerUnit);
    SetMeasured(s, samples);
    SetTempoIncrement(s, samples);
}

int ExternalTempoBpm(const Synth& s) {
    const float measured = s.sync.measuredSamplesPerUnit.load(std::memory_order_relaxed);
    if (!(measured > 0.0f)) return fastestBpm;
    const float bpm = static_cast<float>(s.engine.sampleRate) * 60.0f / (measured * unitsPerBeat);
    return std::clamp(static_cast<int>(std::min(bpm, 1000.0f)), slowestBpm, fastestBpm);
}

}  // namespace zendari
