// The host's transport in place of an external MIDI clock: from the host's
// tempo, play state and position (bar, beat, tick) of each block, the MIDI
// clock (24 per quarter note, at the frames where the host's time line
// crosses them), start and stop messages the sequencer already follows.
// Playing starts the pattern at the first bar line at or after the host's
// position, so the pattern's first step falls on a downbeat; stopping, or a
// jump of the host's position, stops it. The tempo itself goes to the
// sequencer, the "MIDI" LFOs and the synced echoes exactly (SetHostTempo).
// Audio thread; no allocation.
#pragma once

#include <array>
#include <cstdint>

namespace zendari {

// What the host says about the block (the plug-in framework's time position).
struct HostTime {
    bool playing = false;
    uint64_t frame = 0;  // the host's frame at the block's start
    bool bbtValid = false;
    int32_t bar = 1;   // from 1
    int32_t beat = 1;  // from 1
    double tick = 0.0;
    double ticksPerBeat = 1920.0;
    float beatsPerBar = 4.0f;
    float beatType = 4.0f;
    double beatsPerMinute = 120.0;
};

struct TransportEvent {
    uint32_t frame = 0;
    uint8_t status = 0;  // 0xF8 clock, 0xFA start, 0xFC stop
};

constexpr int transportEventsPerBlock = 128;

struct TransportEvents {
    std::array<TransportEvent, transportEventsPerBlock> events{};
    int count = 0;
};

struct HostTransport {
    bool wasPlaying = false;
    bool startPending = false;
    int64_t startClock = 0;     // the clock at the bar line where the pattern starts
    int64_t nextClock = 0;      // the next clock to give
    double expectedQuarters = 0.0;  // where the next block should begin
    double lastBpm = 0.0;
};

// The events of a block of `frames` host frames at `hostRate`, in frame order.
void TransportBlock(HostTransport& transport, const HostTime& time, double hostRate,
                    uint32_t frames, TransportEvents& out);

// The time position `frames` host frames later (for a host block played in
// turns).
void AdvanceHostTime(HostTime& time, uint32_t frames, double hostRate);

// Samples per sequencer unit (1/96 of a quarter note) at `engineRate` for the
// host's tempo.
float SamplesPerUnit(double engineRate, double beatsPerMinute);

}  // namespace zendari
