// The sequencer's step of the control tick: the voice starts scheduled in
// the previous tick, the transport, then each part in order — unit advance
// (samples or MIDI clock), the "Key restart" gate, "Pattern select" and
// "Mute part", the restart with part 1, note-off and step end — and the
// song's end. A part advances at most one unit per tick, so units shorter
// than a tick run slow rather than being skipped.
#include <algorithm>

#include "ArpeggioKeys.h"
#include "ClockSync.h"
#include "NoteHandling.h"
#include "SequencerSteps.h"
#include "Synth.h"

namespace zendari {

namespace {

constexpr int32_t unitsPerClock = 4;
constexpr int32_t keyFunctionArpeggiate = 2;
constexpr int32_t keyFunctionPatternSelect = 3;
constexpr int32_t keyFunctionMutePart = 4;
constexpr int32_t keyModeRestart = 0;
constexpr double longestUnitSamples = 1.0e9;
constexpr int semitones = 12;

// What each pitch class does under "Pattern select": the white keys (and
// A#) choose a pattern, C# and D# step the pattern, F# and G# the bank.
enum class KeyPick : uint8_t { pattern, patternStep, bankStep };
struct PatternKey {
    KeyPick pick;
    int value;
};
constexpr PatternKey patternKeys[semitones] = {
    {KeyPick::pattern, 0},     {KeyPick::patternStep, -1}, {KeyPick::pattern, 1},
    {KeyPick::patternStep, 1}, {KeyPick::pattern, 2},      {KeyPick::pattern, 3},
    {KeyPick::bankStep, -1},   {KeyPick::pattern, 4},      {KeyPick::bankStep, 1},
    {KeyPick::pattern, 5},     {KeyPick::pattern, 6},      {KeyPick::pattern, 7}};

void RunScheduledStarts(Synth& s) {
    for (int v = 0; v < numVoices; ++v) {
        ScheduledStart& start = s.sequencer.starts[v];
        if (start.countdown <= 0 || --start.countdown > 0) continue;
        if (s.engine.voicePart.I(v) == start.part)
            StartVoice(s, v, start.key, start.velocity, start.legato);
    }
}

// 1 + the "Sequencer tempo" modulation of the part's first voice.
double TempoFactor(const Synth& s, int part) {
    for (int v = 0; v < numVoices; ++v)
        if (s.engine.voicePart.I(v) == part)
            return 1.0 + static_cast<double>(s.engine.voiceControl[v][vc::sequencerTempoOffset]);
    return 1.0;
}

bool ClockDriven(const Synth& s, int part) {
    const SyncState& c = s.sync;
    if (c.external.load(std::memory_order_relaxed) == 0) return false;
    if (c.pattern.load(std::memory_order_relaxed) == 0 &&
        c.song.load(std::memory_order_relaxed) == 0)
        return false;
    return part == 0 || SharedLoad(s.sequencerData.parts[part].tempoLink) != 0;
}

bool UnitPassed(Synth& s, int part) {
    SequencerRuntime& q = s.sequencer;
    PartPlay& pp = q.parts[part];
    if (ClockDriven(s, part)) {
        if (s.sync.clockSeen == 0) return false;
        pp.sampleTime = q.sampleCounter;
        SharedStore(pp.unitCounter, pp.unitCounter + unitsPerClock);
        return true;
    }
    double length = static_cast<double>(SharedLoad(pp.samplesPerUnit)) * TempoFactor(s, part);
    if (!(length >= 1.0)) length = 1.0;  // also a modulation gone NaN
    length = std::min(length, longestUnitSamples);
    if (static_cast<double>(q.sampleCounter) < static_cast<double>(pp.sampleTime) + length)
        return false;
    const auto step = static_cast<int64_t>(length);
    pp.sampleTime += step;
    SharedStore(pp.unitCounter, pp.unitCounter + 1);
    if (part == 0 && s.sync.external.load(std::memory_order_relaxed) == 0)
        SetInternalUnitLength(s, static_cast<int>(step));
    return true;
}

// "Key restart" with "Arpeggiate" or "Pattern select": the part stands still
// until a key is held, restarts its pattern on it, and stops when all keys
// are up. Returns whether the part goes on in this tick.
bool PassesKeyGate(Synth& s, int part) {
    const PartSequence& ps = s.sequencerData.parts[part];
    const int32_t function = SharedLoad(ps.keyFunction);
    if (SharedLoad(ps.keyMode) != keyModeRestart ||
        (function != keyFunctionArpeggiate && function != keyFunctionPatternSelect))
        return true;
    PartPlay& pp = s.sequencer.parts[part];
    PartKeys& keys = s.control.heldKeys.parts[part];
    const bool held = AnyKeyHeld(keys);
    if (pp.keyLatched && !held) {
        pp.keyLatched = false;
        ReleaseSequencedVoices(s, part);
        return false;
    }
    if (pp.keyLatched) return true;
    if (!held) return false;
    pp.keyLatched = true;
    pp.patternStart = pp.unitCounter;
    SharedStore(pp.controlStep, 0);
    const int32_t pattern = pp.currentPattern;
    SharedStore(pp.noteStep,
                IsPatternCode(pattern) ? FirstPlayableStep(s.sequencerData, part, pattern) : 0);
    keys.arpeggioCursor = arpeggioCursorReset;
    PlayStep(s, part, false);
    return true;
}

int Wrap8(int value) {
    return (value % 8 + 8) % 8;
}

// The key's pitch class picks the next pattern; it starts at the part's
// next pattern end.
void SelectPatternByKey(Synth& s, int part, int key) {
    PartSequence& ps = s.sequencerData.parts[part];
    const PatternKey pick = patternKeys[key % semitones];
    switch (pick.pick) {
        case KeyPick::pattern:
            SharedStore(ps.number, pick.value);
            break;
        case KeyPick::patternStep:
            SharedStore(ps.number, Wrap8(SharedLoad(ps.number) + pick.value));
            break;
        case KeyPick::bankStep:
            SharedStore(ps.bank, Wrap8(SharedLoad(ps.bank) + pick.value));
            break;
    }
    s.sequencer.refreshRequest.store(1, std::memory_order_relaxed);
}

void RunKeyFunction(Synth& s, int part) {
    const int32_t function = SharedLoad(s.sequencerData.parts[part].keyFunction);
    if (function != keyFunctionPatternSelect && function != keyFunctionMutePart) return;
    const std::optional<ReportedKey> key = TakeNewKey(s.control.heldKeys.parts[part]);
    if (!key) return;
    if (function == keyFunctionPatternSelect)
        SelectPatternByKey(s, part, key->key);
    else
        s.sequencer.parts[key->key % semitones].muteToggleRequest = true;
}

void RestartWithPart1(Synth& s, int part) {
    ReleaseSequencedVoices(s, part);
    EndPattern(s, part);
    SharedStore(s.sequencer.parts[part].controlStep, 0);
    PlayStep(s, part, false);
}

// Note-off and step end. With the note held to the step's end (gate 100 %)
// the next step takes the voice over legato instead of after a release.
void RunStep(Synth& s, int part) {
    const PartPlay& pp = s.sequencer.parts[part];
    if (!IsPatternCode(pp.currentPattern)) return;
    const StepTimes t = CurrentStepTimes(s, part);
    if (pp.unitCounter >= t.noteOff && t.noteOff < t.end) ReleaseSequencedVoices(s, part);
    if (pp.unitCounter >= t.end) {
        AdvanceSteps(s, part);
        PlayStep(s, part, t.noteOff == t.end);
    }
}

void TickPart(Synth& s, int part) {
    SequencerRuntime& q = s.sequencer;
    if (!UnitPassed(s, part) || !PassesKeyGate(s, part)) return;
    RunKeyFunction(s, part);
    const bool restart = part > 0 && q.part1StartedPattern &&
                         SharedLoad(s.sequencerData.parts[part].restartWithPart1) != 0;
    if (restart) RestartWithPart1(s, part);
    RunStep(s, part);
    const PartPlay& pp = q.parts[part];
    if (part == 0 && pp.unitCounter == pp.patternStart) q.part1StartedPattern = true;
}

void EndSongAtMarker(Synth& s) {
    SequencerRuntime& q = s.sequencer;
    if (q.songMode.load(std::memory_order_relaxed) == 0 || !q.part1StartedPattern ||
        q.parts[0].currentPattern != songEndMarker)
        return;
    StopSong(s);
    if (s.sync.external.load(std::memory_order_relaxed) != 0 &&
        s.sync.song.load(std::memory_order_relaxed) != 0)
        s.sync.playState = 0;
}

}  // namespace

// The starts scheduled in the previous tick run before the transport, so a
// step played by a start in this tick also waits its tick for the restart
// mark to fade the voice.
void SequencerTick(Synth& s) {
    RunScheduledStarts(s);
    RunTransportRequest(s);
    RunExternalTransport(s);
    SequencerRuntime& q = s.sequencer;
    if (SequencerRunning(s)) {
        q.sampleCounter += blockFrames;
        UpdateFollowing(s);
        q.part1StartedPattern = false;
        for (int p = 0; p < numParts; ++p) TickPart(s, p);
        EndSongAtMarker(s);
    }
    // One clock moves every clock-driven part once; a clock that came while
    // the sequencer stood is not kept for later.
    s.sync.clockSeen = 0;
}

}  // namespace zendari
