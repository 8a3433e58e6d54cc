// A synthesizer driven tick by tick for the sequencer tests: part 0 on
// channel 0 with its sequencer switched on, helpers to write steps and song
// entries, and a log of what the sequencer plays (each scheduled voice start
// and each voice release, with the part's unit counter at that tick).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ControlTick.h"
#include "PartSetup.h"
#include "SequencerRuntime.h"
#include "TestSupport.h"

namespace zendari::test {

struct PlayedStart {
    int part;
    int unit;
    int voice;
    int key;
    int velocity;
    bool legato;
};

struct Release {
    int part;
    int unit;
    int voice;
};

struct SequencerRig {
    std::unique_ptr<Synth> synth = MakeSynth();
    Synth& s = *synth;
    std::vector<PlayedStart> starts;
    std::vector<Release> releases;
    std::array<int, numVoices> lastGate{};

    explicit SequencerRig(std::initializer_list<PartSpec> parts = {{0, 0, 4}}) {
        SetupParts(s, parts);
        for (const PartSpec& p : parts) Part(p.part).sequencerOn = 1;
        SetBpm(120);
    }

    PartSequence& Part(int p) { return s.sequencerData.parts[p]; }
    PartPlay& Play(int p) { return s.sequencer.parts[p]; }
    PatternRow& Row(int p, int row) { return Part(p).rows[row]; }
    SequencerStep& Step(int p, int step, int pattern = 0) {
        return Row(p, pattern + step / stepsPerRow).steps[step % stepsPerRow];
    }
    void SetLengths(int p, int noteLength, int controlLength = 16, int pattern = 0) {
        Row(p, pattern).noteLength = noteLength;
        Row(p, pattern).controlLength = controlLength;
    }
    // Every step of the pattern with this note.
    void FillNotes(int p, int note, int pattern = 0) {
        for (int i = 0; i < stepsPerPattern; ++i) Step(p, i, pattern)[stepNote] = note;
    }

    // Tempo of the linked parts: position 295 - bpm.
    void SetBpm(int bpm) {
        Part(0).tempoPosition = 295 - bpm;
        SetPartTempo(s, 0);
    }

    void Start() {
        StartSequencer(s);
        Log();
    }
    void Tick() {
        ControlTick(s);
        Log();
    }
    // Starts scheduled since the last look (they run in the next tick) and
    // voices whose gate fell.
    void Log() {
        for (int v = 0; v < numVoices; ++v) {
            const int part = s.engine.voicePart.I(v);
            const ScheduledStart& st = s.sequencer.starts[v];
            if (st.countdown == 1)
                starts.push_back(
                    {st.part, Play(st.part).unitCounter, v, st.key, st.velocity, st.legato});
            const int gate = Gate(s, v);
            if (lastGate[v] == 1 && gate == 0 && part >= 0)
                releases.push_back({part, Play(part).unitCounter, v});
            lastGate[v] = gate;
        }
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Ticks until part p has counted `units` units (at most a minute of ticks).
    void RunUnits(int units, int p = 0) {
        const int target = Play(p).unitCounter + units;
        for (int i = 0; i < 100000 && Play(p).unitCounter < target; ++i) Tick();
        ASSERT_GE(Play(p).unitCounter, target) << "the part stood still";
    }

    // Pushes a message the way the MIDI input callback does, with its time
    // stamp, once the engine's ticks have reached that time.
    void At(double ms, uint32_t message) {
        while (EngineMs() < ms) Tick();
        PushEvent(s.control.queue, s.engine.tickCounter.load(), message, static_cast<uint32_t>(ms));
    }
    double EngineMs() const {
        return double(s.engine.tickCounter.load()) * double(s.engine.msPerTick);
    }
    // Lets everything pushed so far be delivered (three ticks after a push).
    void Settle() { Ticks(4); }

    // A due message as the control tick hands it over (held keys, dispatch).
    void Key(int channel, int key, int velocity) {
        Deliver(s, velocity > 0 ? NoteOnMsg(channel, key, velocity) : NoteOffMsg(channel, key));
    }

    std::vector<int> Keys(int part) const {
        std::vector<int> keys;
        for (const PlayedStart& p : starts)
            if (p.part == part) keys.push_back(p.key);
        return keys;
    }
    std::vector<int> StartUnits(int part) const {
        std::vector<int> units;
        for (const PlayedStart& p : starts)
            if (p.part == part) units.push_back(p.unit);
        return units;
    }
    std::vector<int> ReleaseUnits(int part) const {
        std::vector<int> units;
        for (const Release& r : releases)
            if (r.part == part) units.push_back(r.unit);
        return units;
    }
};

// Parts 0 and 1, and patterns 1A1, 1A2, 1A3 of one sixteenth each, told
// apart by their notes (60 + n on part 0, 70 + n on part 1).
struct SongRig : SequencerRig {
    SongRig() : SequencerRig({{0, 0, 2}, {1, 1, 2}}) {
        for (int n = 0; n < 3; ++n) {
            const int code = PatternCode(0, 0, n);
            SetLengths(0, 1, 16, code);
            SetLengths(1, 1, 16, code);
            Step(0, 0, code)[stepNote] = 60 + n;
            Step(1, 0, code)[stepNote] = 70 + n;
        }
    }
    void Add(int code, int playMask, int repeats) {
        Song& song = s.sequencerData.song;
        song.entries[song.length++] = {code, playMask, repeats};
    }
};

}  // namespace zendari::test
