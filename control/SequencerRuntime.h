// The running state of the step sequencer and arpeggiator of all twelve
// parts: transport, per-part positions in sequencer units (1/96 of a quarter
// note), samples per unit, key latches, song position and the voice starts
// scheduled one tick ahead. The stored patterns and settings it plays are
// SequencerData's. Fields the user-interface thread writes or reads are
// atomics or 32-bit words accessed through SharedLoad/SharedStore; the rest
// belong to the audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "EngineDimensions.h"

namespace zendari {

struct Synth;

// The pattern a part plays after the song's last entry.
constexpr int32_t songEndMarker = -1;

// Sequencer control A and B of a voice while no step sets them.
constexpr float sequencerControlRest = 0.00000001f;

struct ScheduledStart {
    int32_t countdown = 0;  // ticks until the start; 0: nothing scheduled
    int32_t part = 0;
    int32_t key = 0;
    int32_t velocity = 0;
    bool legato = false;
};

struct PartPlay {
    int32_t samplesPerUnit = 1;  // user-interface thread writes (SetPartTempo)
    int32_t currentPattern = 0;  // audio thread writes, any thread reads
    int32_t noteStep = 0;        // audio thread writes, any thread reads
    int32_t controlStep = 0;
    int32_t unitCounter = 0;   // units since the start
    int32_t patternStart = 0;  // unit counter at the start of the current pattern
    int64_t sampleTime = 0;    // sample counter at the last unit
    bool keyLatched = false;   // "Key restart": a key has started the pattern
    bool muteToggleRequest = false;
    bool songMuted = false;  // muted by the song entry that plays
    bool following = false;  // the part sounds the running sequencer
};

// Transport commands of the user interface; the tick carries them out.
enum class Transport : uint32_t {
    none = 0,
    startPattern,
    stopPattern,
    startSong,
    stopSong,
    resumePattern,
    resumeSong,
};

struct SequencerRuntime {
    std::array<PartPlay, numParts> parts{};
    std::array<ScheduledStart, numVoices> starts{};
    std::atomic<uint8_t> running{0};
    std::atomic<uint8_t> songMode{0};
    std::atomic<uint32_t> transportRequest{0};  // a Transport, taken by the tick
    std::atomic<uint8_t> refreshRequest{0};     // the sequencer page should reload
    int32_t masterTempo = 101;                  // beats per minute, 40..295
    int64_t sampleCounter = 0;                  // samples since the start
    int32_t songPattern = songEndMarker;        // next pattern of every part in song mode
    int32_t songPlays = 0;                      // plays of the current song entry so far
    bool part1StartedPattern = false;           // within one tick
};

// Stopped, every part at its start, tempos computed from the stored settings.
// Creation and the user-interface thread while the engine is silent.
void InitSequencerRuntime(Synth& synth);

// Transport (audio thread; the user interface uses RequestTransport).
void StartSequencer(Synth& synth);
void StopSequencer(Synth& synth);
void StartSong(Synth& synth);
void StopSong(Synth& synth);
void ResumeSequencer(Synth& synth, bool songMode);

// User-interface thread: the next tick carries the command out.
void RequestTransport(Synth& synth, Transport command);

// Any thread.
bool SequencerRunning(const Synth& synth);
// Monitor or user-interface thread: whether the sequencer page should reload
// (a pattern changed by the song or by "Pattern select"); cleared as read.
bool TakeSequencerRefresh(Synth& synth);

// Step 3 of the control tick. Audio thread.
void SequencerTick(Synth& synth);

// Audio thread: the running sequencer plays the part, so the dispatcher
// withholds its note messages.
bool IsPartSequenced(const Synth& synth, int part);

// Audio thread: the song entry's play mask (bit p set: part p + 1 plays)
// decides which parts follow the sequencer.
void ApplySongMutes(Synth& synth, uint32_t playMask);

// User-interface thread: samples per unit of the part (and of every linked
// part when it is linked) from the stored tempo positions and links.
void SetPartTempo(Synth& synth, int part);
// All parts in order 1..12: after a rate change or loading a project.
void SetAllPartTempos(Synth& synth);
// The tempo factor of an unlinked part, (255 - position) / 255 + 0.5. Any
// thread.
double RelativeTempoFactor(int tempoPosition);

}  // namespace zendari
