// Step mechanics. A pattern is four rows of 16 steps; step i lives in row
// pattern + i / 16. Values read from the pattern data are bytes that a file
// may have set to anything, so lengths, keys and steps are kept in range here.
#include "SequencerSteps.h"

#include <algorithm>
#include <array>

#include "ArpeggioKeys.h"
#include "Chords.h"
#include "NoteHandling.h"
#include "SlotIds.h"
#include "SongPlayback.h"
#include "Synth.h"

namespace zendari {

namespace {

// Moves a part through its pattern and turns the current step into voice starts. The position
// lives in PartPlay; CurrentStepTimes derives unit times from it, AdvanceSteps moves the note and
// control lanes and calls EndPattern when the note lane runs out, and PlayStep gathers keys, adds
// the chord and schedules one start per voice. In song mode part 0 moves the song on, so its
// EndPattern has to run before that of the other parts for them to pick up the new pattern in the
// same tick.
constexpr int32_t unitsByNoteTime[] = {8,  12, 18,  16,  24,  36,  32,  48,  72,
                                       64, 96, 144, 128, 192, 288, 256, 384, 576};
// A sixteenth note, 96 / 4 units, the same length as the default note time code 4.
constexpr int32_t otherNoteTimeUnits = 24;
constexpr int32_t noteTimeShortest = 0;  // 1/32 triplet: always half a step

constexpr int32_t keyFunctionLiveRecord = 1;
constexpr int32_t keyFunctionArpeggiate = 2;
constexpr int32_t keyModeHold = 1;
constexpr int32_t arpKeyNext = 0;
constexpr int32_t arpKeyAll = 9;    // not offered by the menu: every key, one voice each
constexpr int32_t arpKeyRoot = 48;  // the step note that plays the found key itself
constexpr int32_t recordedNoteLowest = 24;
constexpr int32_t recordedNoteHighest = 96;
// One above the MIDI maximum: the velocity source then reads 128/127.
constexpr int32_t sequencerVelocity = 128;
// Step controls are stored as 0..128, so the top value gives exactly 1.0.
constexpr float controlScale = 1.0f / 128.0f;

int ClampStep(int step) {
    return std::clamp(step, 0, stepsPerPattern - 1);
}

// Constness follows Data, so StepValue reads and RecordedNote writes through one lookup. Step 37
// is step 5 of row pattern + 2. Only the step is clamped; the pattern must already satisfy
// IsPatternCode.
template <typename Data>
auto& StepAt(Data& d, int part, int32_t pattern, int step) {
    step = ClampStep(step);
    return d.parts[part].rows[pattern + step / stepsPerRow].steps[step % stepsPerRow];
}

bool Skipped(const SequencerData& d, int part, int32_t pattern, int step) {
    return StepValue(d, part, pattern, step, stepSkip) != 0;
}

// With the clamps the largest result is 768 + 224 + 28 = 1020, the last code whose four rows fit
// in 1024.
int32_t SelectedPattern(const PartSequence& ps) {
    return PatternCode(std::clamp(SharedLoad(ps.group), 0, 3),
                       std::clamp(SharedLoad(ps.bank), 0, 7),
                       std::clamp(SharedLoad(ps.number), 0, 7));
}

void ToggleMute(Engine& e, int part) {
    PartMix& mix = e.partMix[part];
    mix.SetI(mixMute, mix.I(mixMute) != 0 ? 0 : 1);
}

// The keys a step plays before its chord, with their velocities.
struct StepKeys {
    // Room for every MIDI key, because the all-keys mode can add each of them; Add does no check
    // of its own.
    std::array<int, midiKeys> key{};
    std::array<int, midiKeys> velocity{};
    int count = 0;

    void Add(int k, int v) {
        key[count] = k;
        velocity[count] = v;
        ++count;
    }
};

void ArpeggiatedKeys(Synth& s, int part, int stepNote, int arpKey, StepKeys& out) {
    PartKeys& keys = s.control.heldKeys.parts[part];
    const bool includeReleased = SharedLoad(s.sequencerData.parts[part].keyMode) == keyModeHold;
    const int shift = stepNote - arpKeyRoot;
    // The step note transposes: with step note 60 the shift is 12, so held key 64 sounds as 76.
    // The velocity is looked up under the held key, before the shift.
    auto add = [&](int k) { out.Add(k + shift, keys.velocity[k]); };
    if (arpKey == arpKeyAll) {
        std::array<int, midiKeys> all{};
        const int n = AllKeys(keys, includeReleased, all);
        for (int i = 0; i < n; ++i) add(all[i]);
        return;
    }
    const std::optional<int> found = arpKey == arpKeyNext ? NextKey(keys, includeReleased)
                                                          : NthKey(keys, arpKey, includeReleased);
    // Without a matching key the list stays empty and PlayStep schedules nothing.
    if (found) add(*found);
}

// "Live record": a key played since the last step replaces the step's note.
int RecordedNote(Synth& s, int part, int32_t pattern, int step) {
    SequencerData& d = s.sequencerData;
    // The store comes before the read below, so the step already sounds the new note. A key of 20
    // is recorded as 24.
    if (const auto reported = TakeNewKey(s.control.heldKeys.parts[part])) {
        SharedStore(StepAt(d, part, pattern, step)[stepNote],
                    std::clamp(reported->key, recordedNoteLowest, recordedNoteHighest));
    }
    return StepValue(d, part, pattern, step, stepNote);
}

void ScheduleStart(Synth& s, int voice, int part, int key, int velocity, bool legato) {
    // The countdown of 1 places the start one tick ahead. The key is clamped because transposition
    // and chord intervals can carry it outside the MIDI range.
    s.sequencer.starts[voice] = {1, part, std::clamp(key, 0, midiKeys - 1), velocity, legato};
    PrepareVoiceRestart(s, voice);
}

}  // namespace

int32_t NoteTimeUnits(int32_t code) {
    if (code < 0 || code >= static_cast<int32_t>(std::size(unitsByNoteTime)))
        return otherNoteTimeUnits;
    return unitsByNoteTime[code];
}

int32_t StepValue(const SequencerData& d, int part, int32_t pattern, int step, StepField field) {
    return SharedLoad(StepAt(d, part, pattern, step)[field]);
}

int32_t NoteLengthOf(const SequencerData& d, int part, int32_t pattern) {
    return std::clamp(SharedLoad(d.parts[part].rows[pattern].noteLength), 1, stepsPerPattern);
}

int32_t ControlLengthOf(const SequencerData& d, int part, int32_t pattern) {
    return std::clamp(SharedLoad(d.parts[part].rows[pattern].controlLength), 1, stepsPerPattern);
}

StepTimes CurrentStepTimes(const Synth& s, int part) {
    const SequencerData& d = s.sequencerData;
    const PartPlay& pp = s.sequencer.parts[part];
    const int32_t pattern = pp.currentPattern;
    const int current = ClampStep(pp.noteStep);
    StepTimes t;
    t.start = pp.patternStart;
    // The start is summed afresh from step 0 on each call, so editing an earlier step's note time
    // also shifts the current step. With default steps, step 3 starts at 72, releases at 84 and
    // ends at 96; if step 1 is skipped, it starts at 48.
    for (int i = 0; i < current; ++i)
        if (!Skipped(d, part, pattern, i))
            t.start += NoteTimeUnits(StepValue(d, part, pattern, i, stepNoteTime));
    const int32_t noteTime = StepValue(d, part, pattern, current, stepNoteTime);
    const int32_t length = NoteTimeUnits(noteTime);
    const bool half =
        StepValue(d, part, pattern, current, stepMute) != 0 || noteTime == noteTimeShortest;
    // Multiplying first matters in integers: 18 * 25 / 100 is 4, while 25 / 100 alone would be 0.
    t.noteOff = half ? t.start + length / 2
                     : t.start + length * StepValue(d, part, pattern, current, stepGate) / 100;
    t.end = t.start + length;
    return t;
}

int32_t NextPatternOf(const Synth& s, int part) {
    if (s.sequencer.songMode.load(std::memory_order_relaxed) != 0) return s.sequencer.songPattern;
    return SelectedPattern(s.sequencerData.parts[part]);
}

int32_t FirstPlayableStep(const SequencerData& d, int part, int32_t pattern) {
    const int length = NoteLengthOf(d, part, pattern);
    for (int i = 0; i < length; ++i)
        if (!Skipped(d, part, pattern, i)) return i;
    return 0;
}

void AdvanceSteps(Synth& s, int part) {
    const SequencerData& d = s.sequencerData;
    PartPlay& pp = s.sequencer.parts[part];
    const int32_t pattern = pp.currentPattern;
    const int32_t noteLength = NoteLengthOf(d, part, pattern);
    const int32_t controlLength = ControlLengthOf(d, part, pattern);
    int32_t note = pp.noteStep + 1;
    while (note < noteLength && Skipped(d, part, pattern, note)) ++note;
    int32_t control = pp.controlStep + 1;
    while (control < controlLength && Skipped(d, part, pattern, control)) ++control;
    SharedStore(pp.noteStep, note);
    SharedStore(pp.controlStep, control);
    // May replace noteStep and reset controlStep, so both must be stored before this call.
    if (note >= noteLength) EndPattern(s, part);
    // Reads the field again rather than the local value, which is out of date if EndPattern has
    // just reset the lane.
    if (pp.controlStep >= controlLength) SharedStore(pp.controlStep, 0);
}

void EndPattern(Synth& s, int part) {
    SequencerRuntime& q = s.sequencer;
    if (part == 0 && q.songMode.load(std::memory_order_relaxed) != 0) {
        const std::optional<SongEntry> entry = NextSongEntry(s);
        // The end marker is not a pattern code, so PlayStep stays quiet for parts that take it.
        q.songPattern = entry ? entry->patternCode : songEndMarker;
        if (entry) ApplySongMutes(s, static_cast<uint32_t>(entry->playMask));
        q.refreshRequest.store(1, std::memory_order_relaxed);
    }
    PartPlay& pp = q.parts[part];
    // The toggle waits for this point so that a mute changes on a pattern boundary.
    if (pp.muteToggleRequest) {
        pp.muteToggleRequest = false;
        ToggleMute(s.engine, part);
    }
    // Must follow the song step above, which sets the songPattern read here in song mode.
    const int32_t next = NextPatternOf(s, part);
    // A repeated pattern keeps its control position: with 16 note steps, 12 control steps and no
    // skips, the second pass begins at control step 4.
    if (next != pp.currentPattern) SharedStore(pp.controlStep, 0);
    pp.patternStart = pp.unitCounter;
    SharedStore(pp.currentPattern, next);
    SharedStore(pp.noteStep,
                IsPatternCode(next) ? FirstPlayableStep(s.sequencerData, part, next) : 0);
}

void PlayStep(Synth& s, int part, bool legato) {
    const PartPlay& pp = s.sequencer.parts[part];
    const int32_t pattern = pp.currentPattern;
    if (!pp.following || !IsPatternCode(pattern)) return;
    const SequencerData& d = s.sequencerData;
    const int step = ClampStep(pp.noteStep);
    if (StepValue(d, part, pattern, step, stepMute) != 0 || Skipped(d, part, pattern, step)) return;

    StepKeys keys;
    const int32_t function = SharedLoad(d.parts[part].keyFunction);
    if (function == keyFunctionArpeggiate) {
        ArpeggiatedKeys(s, part, StepValue(d, part, pattern, step, stepNote),
                        StepValue(d, part, pattern, step, stepArpKey), keys);
    } else if (function == keyFunctionLiveRecord) {
        keys.Add(RecordedNote(s, part, pattern, step), sequencerVelocity);
    } else {
        keys.Add(StepValue(d, part, pattern, step, stepNote), sequencerVelocity);
    }

    const float controlA =
        static_cast<float>(StepValue(d, part, pattern, step, stepControlA)) * controlScale;
    // Control B follows the control lane, whereas control A belongs to the note step.
    const float controlB =
        static_cast<float>(StepValue(d, part, pattern, ClampStep(pp.controlStep), stepControlB)) *
        controlScale;
    const ChordNotes chord = ChordIntervals(StepValue(d, part, pattern, step, stepChord));
    Engine& e = s.engine;
    int k = 0, note = 0;
    // The part's voices are dealt out in index order, filling one key's chord before the next. Two
    // keys with a three-note chord on four voices give the first key all three notes and the
    // second key one; the rest are dropped.
    for (int v = 0; v < numVoices && k < keys.count; ++v) {
        if (e.voicePart.I(v) != part) continue;
        e.voiceControl[v][vc::sequencerA] = controlA;
        e.voiceControl[v][vc::sequencerB] = controlB;
        ScheduleStart(s, v, part, keys.key[k] + chord.intervals[note], keys.velocity[k], legato);
        // Relies on a chord count of at least 1; with 0 the index would never wrap to the next
        // key.
        if (++note == chord.count) {
            note = 0;
            ++k;
        }
    }
}

void ReleaseSequencedVoices(Synth& s, int part) {
    if (!s.sequencer.parts[part].following) return;
    for (int v = 0; v < numVoices; ++v)
        if (s.engine.voicePart.I(v) == part) ReleaseVoice(s, v);
}

}  // namespace zendari
