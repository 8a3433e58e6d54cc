// Clock and MIDI sync: the sync mode, the tempo measured from incoming MIDI
// clock (24 per quarter note, four sequencer units each), the MIDI start,
// continue and stop transport, and the one tempo the sequencer, the "MIDI"
// LFOs and the synced echo times share: samples per sequencer unit and the
// LFO increment per tick for one cycle per unit. Time stamps are the
// driver's milliseconds.
#pragma once

#include <atomic>
#include <cstdint>

namespace zendari {

struct Synth;

enum class SyncMode : uint8_t {
    internal,         // "&Internal sync"
    external,         // "External &sync": the clock sets the tempo only
    externalPattern,  // "External sync &pattern"
    externalSong,     // "&External sync song"
};

struct SyncState {
    // Written by the user-interface thread with single byte stores.
    std::atomic<uint8_t> external{0};
    std::atomic<uint8_t> pattern{0};
    std::atomic<uint8_t> song{0};
    // Audio thread.
    uint8_t continueFlag = 0;
    uint8_t playState = 0;  // set by start and continue, cleared by stop and the song's end
    uint8_t clockSeen = 0;  // a clock the sequencer has not consumed yet
    int32_t clockCount = 0;
    uint32_t lastStamp = 0;
    float accumulator = 0.0f;
    // Audio thread writes (and the user-interface thread while internal).
    std::atomic<float> measuredSamplesPerUnit{0.0f};
    // Set while a plug-in host gives the tempo: the clocks then only count
    // and advance the sequencer, they do not measure.
    std::atomic<uint8_t> hostTempo{0};
};

// Internal sync, no clock seen. Creation.
void InitSyncState(Synth& synth);

// User-interface thread: the flags only; a running sequencer keeps running.
void SetSyncMode(Synth& synth, SyncMode mode);
SyncMode CurrentSyncMode(const Synth& synth);

// Audio thread, from the system-message handling (0xF8, 0xFA, 0xFB, 0xFC).
// Each does nothing unless the external-sync flag is set.
void ClockTick(Synth& synth, uint32_t timeStampMs);
void ClockStart(Synth& synth);
void ClockContinue(Synth& synth);
void ClockStop(Synth& synth);

// The internal tempo: samples per unit become the measured value, the echo
// times' unit and the LFO tempo increment. User-interface thread (tempo
// changes) and audio thread (each unit of part 1).
void SetInternalUnitLength(Synth& synth, int samplesPerUnit);

// The tempo a plug-in host gives, exactly, in place of the measured one:
// samples per unit become `samplesPerUnit` and the clocks stop measuring
// (until the next InitSyncState). Audio thread.
void SetHostTempo(Synth& synth, float samplesPerUnit);

// Any thread: the tempo shown with external sync, sample rate x 60 /
// (measured samples per unit x 96), truncated into 40..295 beats per minute.
int ExternalTempoBpm(const Synth& synth);

}  // namespace zendari
