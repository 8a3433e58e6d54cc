// Sequencer transport: start, stop, song start, resume, the user interface's
// requests, the MIDI start/continue/stop reactions, and which parts follow
// the running sequencer (sequencer switched on and not muted by the song).
// A part that starts or stops following has its voices released, so neither
// a live note nor a sequencer note is left hanging. Audio thread unless noted.
#include "ClockSync.h"
#include "NoteHandling.h"
#include "SequencerSteps.h"
#include "SlotIds.h"
#include "SongPlayback.h"
#include "Synth.h"

namespace zendari {

namespace {

// Carries out play commands from two sources, the request word left by RequestTransport and the
// MIDI play state read by RunExternalTransport, on the audio thread once per tick. Both end in a
// fresh start through BeginPlay, a stop that leaves the position standing, or a resume from that
// position. Song mutes are set before BeginPlay, because it works out from them which parts
// follow. While the sequencer runs, UpdateFollowing compares that wanted state with the
// `following` flag last acted on.
constexpr int numLfos = 4;
constexpr int32_t lfoSyncMidi = 1;
constexpr int32_t keyFunctionArpeggiate = 2;
constexpr int32_t keyFunctionPatternSelect = 3;
constexpr int32_t keyModeRestart = 0;

bool ShouldFollow(const Synth& s, int part) {
    return SharedLoad(s.sequencerData.parts[part].sequencerOn) != 0 &&
           !s.sequencer.parts[part].songMuted;
}

void ReleasePart(Synth& s, int part) {
    for (int v = 0; v < numVoices; ++v)
        if (s.engine.voicePart.I(v) == part) ReleaseVoice(s, v);
}

// Tempo-locked LFOs start on the beat.
void RestartMidiLfos(Synth& s) {
    Engine& e = s.engine;
    for (int v = 0; v < numVoices; ++v) {
        const int part = e.voicePart.I(v);
        // A voice without a part has no slots to read; a negative index would reach outside
        // partSlots.
        if (part < 0) continue;
        for (int n = 0; n < numLfos; ++n)
            if (e.partSlots[part].I(slotLfoSync + lfoSlotStride * n) == lfoSyncMidi)
                e.voiceControl[v].SetU(vc::lfoPhase + n, phaseCycle);
    }
}

// "Key restart" parts with "Arpeggiate" or "Pattern select" wait for a key:
// the first key held starts their pattern (SequencerTick).
bool WaitsForKey(const Synth& s, int part) {
    const PartSequence& ps = s.sequencerData.parts[part];
    const int32_t function = SharedLoad(ps.keyFunction);
    return SharedLoad(ps.keyMode) == keyModeRestart &&
           (function == keyFunctionArpeggiate || function == keyFunctionPatternSelect);
}

// Bit p set means part p plays: a mask of 5 (binary 101) leaves parts 0 and 2 playing and mutes
// the others.
void SetSongMuted(Synth& s, uint32_t playMask) {
    for (int p = 0; p < numParts; ++p) s.sequencer.parts[p].songMuted = (playMask >> p & 1u) == 0;
}

void BeginPlay(Synth& s, bool song) {
    SequencerRuntime& q = s.sequencer;
    q.songMode.store(song ? 1 : 0, std::memory_order_relaxed);
    // The sample counter and the parts' sampleTime go back to zero together, since UnitPassed
    // compares them. A sampleTime left at 500000 would hold its part still until the new counter
    // caught up.
    q.sampleCounter = 0;
    for (int p = 0; p < numParts; ++p) {
        PartPlay& pp = q.parts[p];
        pp.sampleTime = 0;
        pp.patternStart = 0;
        pp.keyLatched = false;
        SharedStore(pp.unitCounter, 0);
        SharedStore(pp.controlStep, 0);
        const int32_t pattern = NextPatternOf(s, p);
        SharedStore(pp.currentPattern, pattern);
        SharedStore(pp.noteStep,
                    IsPatternCode(pattern) ? FirstPlayableStep(s.sequencerData, p, pattern) : 0);
        pp.following = ShouldFollow(s, p);
        if (pp.following) ReleasePart(s, p);
    }
    RestartMidiLfos(s);
    // A second loop, so that no step plays before all parts have their counters, pattern and
    // follow state and the LFOs are restarted. Parts passed over here get their first PlayStep
    // from PassesKeyGate, which the cleared keyLatched makes ready.
    for (int p = 0; p < numParts; ++p)
        if (!WaitsForKey(s, p)) PlayStep(s, p, false);
    q.running.store(1, std::memory_order_relaxed);
    q.refreshRequest.store(1, std::memory_order_relaxed);
}

void CarryOut(Synth& s, Transport command) {
    switch (command) {
        case Transport::startPattern:
            return StartSequencer(s);
        case Transport::stopPattern:
            return StopSequencer(s);
        case Transport::startSong:
            return StartSong(s);
        case Transport::stopSong:
            return StopSong(s);
        case Transport::resumePattern:
            return ResumeSequencer(s, false);
        case Transport::resumeSong:
            return ResumeSequencer(s, true);
        case Transport::none:
            return;
    }
}

}  // namespace

void InitSequencerRuntime(Synth& s) {
    SequencerRuntime& q = s.sequencer;
    q.parts.fill(PartPlay{});
    q.starts.fill(ScheduledStart{});
    q.running.store(0, std::memory_order_relaxed);
    q.songMode.store(0, std::memory_order_relaxed);
    q.transportRequest.store(0, std::memory_order_relaxed);
    q.refreshRequest.store(0, std::memory_order_relaxed);
    q.sampleCounter = 0;
    q.songPattern = songEndMarker;
    q.songPlays = 0;
    q.part1StartedPattern = false;
    // Comes last because it writes samplesPerUnit into the parts, which the fill above would
    // overwrite. It reads the tempo settings and the sync mode, so both must be initialised before
    // this call.
    SetAllPartTempos(s);
}

void StartSequencer(Synth& s) {
    // All play bits set, so mutes left by an earlier song do not carry over into pattern play.
    SetSongMuted(s, ~0u);
    BeginPlay(s, false);
}

void StartSong(Synth& s) {
    const std::optional<SongEntry> entry = BeginSongEntry(s);
    // With no playable entry nothing has been changed yet, and the sequencer stays as it was.
    if (!entry) return;
    s.sequencer.songPattern = entry->patternCode;
    SetSongMuted(s, static_cast<uint32_t>(entry->playMask));
    BeginPlay(s, true);
}

void StopSequencer(Synth& s) {
    SequencerRuntime& q = s.sequencer;
    for (int p = 0; p < numParts; ++p) ReleaseSequencedVoices(s, p);
    // RunScheduledStarts also runs while the sequencer stands, so a countdown left above zero
    // would sound a note after the stop.
    for (ScheduledStart& start : q.starts) start.countdown = 0;
    for (VoiceControl& ctl : s.engine.voiceControl) {
        ctl[vc::sequencerA] = sequencerControlRest;
        ctl[vc::sequencerB] = sequencerControlRest;
    }
    q.running.store(0, std::memory_order_relaxed);
    q.songMode.store(0, std::memory_order_relaxed);
}

void StopSong(Synth& s) {
    StopSequencer(s);
}

// Sets only the flags: a stop keeps the counters, pattern and step, and sampleCounter stands still
// meanwhile, so play goes on inside the interrupted step without a burst of missed units.
void ResumeSequencer(Synth& s, bool songMode) {
    s.sequencer.songMode.store(songMode ? 1 : 0, std::memory_order_relaxed);
    s.sequencer.running.store(1, std::memory_order_relaxed);
}

void RequestTransport(Synth& s, Transport command) {
    // There is one word, so a second command given before the next tick replaces the first. The
    // release pairs with the acquire in RunTransportRequest, whose exchange also clears the word
    // so that a command runs once.
    s.sequencer.transportRequest.store(static_cast<uint32_t>(command), std::memory_order_release);
}

void RunTransportRequest(Synth& s) {
    const uint32_t request = s.sequencer.transportRequest.exchange(0, std::memory_order_acquire);
    CarryOut(s, static_cast<Transport>(request));
}

// MIDI start, continue and stop, with the external-sync flag set. In plain
// "External sync" they leave the sequencer alone.
void RunExternalTransport(Synth& s) {
    // Acts on a difference between playState and the running flag, not on the message itself, so
    // later ticks in the same state do nothing. This is why EndSongAtMarker clears playState: left
    // at 1, it would start the song again on the next tick.
    SyncState& c = s.sync;
    if (c.external.load(std::memory_order_relaxed) == 0) return;
    const bool song = c.song.load(std::memory_order_relaxed) != 0;
    const bool pattern = c.pattern.load(std::memory_order_relaxed) != 0;
    const bool running = SequencerRunning(s);
    if (!running && c.playState == 1) {
        if (c.continueFlag != 0) {
            if (song || pattern) ResumeSequencer(s, song);
            // Cleared even when neither mode is on, so an old continue cannot turn a later start
            // into a resume.
            c.continueFlag = 0;
        } else if (song) {
            // StartSong begins at the current entry, so a MIDI start first moves it to the top.
            SharedStore(s.sequencerData.song.current, 0);
            StartSong(s);
        } else if (pattern) {
            StartSequencer(s);
        }
    } else if (running && c.playState == 0) {
        if (song)
            StopSong(s);
        else if (pattern)
            StopSequencer(s);
    }
}

void UpdateFollowing(Synth& s) {
    for (int p = 0; p < numParts; ++p) {
        PartPlay& pp = s.sequencer.parts[p];
        const bool follow = ShouldFollow(s, p);
        // Only a change releases voices. TickPart does not test `following`, so a part that has
        // dropped out still counts its units.
        if (follow == pp.following) continue;
        ReleasePart(s, p);
        pp.following = follow;
    }
}

void ApplySongMutes(Synth& s, uint32_t playMask) {
    SetSongMuted(s, playMask);
    // Done at once instead of in the next tick's pass, so newly muted parts are released before
    // the caller goes on.
    UpdateFollowing(s);
}

bool SequencerRunning(const Synth& s) {
    return s.sequencer.running.load(std::memory_order_relaxed) != 0;
}

bool TakeSequencerRefresh(Synth& s) {
    return s.sequencer.refreshRequest.exchange(0, std::memory_order_relaxed) != 0;
}

bool IsPartSequenced(const Synth& s, int part) {
    // A stop leaves `following` as it was, so the running flag must be tested too.
    return SequencerRunning(s) && s.sequencer.parts[part].following;
}

}  // namespace zendari
