// The sequencer runtime driven tick by tick: step times, gate, mute and skip,
// the control lane, chords, the key functions, the song, the restart with
// part 1, transport and tempo. Times are in sequencer units (1/96 beat).
#include <gtest/gtest.h>

#include "Chords.h"
#include "SequencerRig.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::SequencerRig;
using test::SongRig;

constexpr int sixteenth = 4;            // note time code of 1/16 (24 units)
constexpr int quarter = 10;             // 96 units
constexpr int thirtySecondTriplet = 0;  // 8 units, always half a step

TEST(SequencerTempo, LinkedAndRelativeTempos) {
    SequencerRig rig;
    // 120 beats per minute at 44,100 Hz: 44100 x 60 / (120 x 96) = 229.6875.
    EXPECT_EQ(rig.Play(0).samplesPerUnit, 229);
    EXPECT_EQ(rig.s.sequencer.masterTempo, 120);
    // Every linked part takes the tempo and its position.
    EXPECT_EQ(rig.Play(7).samplesPerUnit, 229);
    EXPECT_EQ(rig.Part(7).tempoPosition, 175);
    // An unlinked part: 50 % (position 255) .. 150 % (position 0) of part 1.
    struct Case {
        int position;
        int samples;
    } cases[] = {{255, 458}, {64, 183}, {0, 152}};  // 229 / 0.5, / 1.249, / 1.5
    for (const Case& c : cases) {
        rig.Part(3).tempoLink = 0;
        rig.Part(3).tempoPosition = c.position;
        SetPartTempo(rig.s, 3);
        EXPECT_EQ(rig.Play(3).samplesPerUnit, c.samples) << "position " << c.position;
    }
    // A later change of the common tempo recomputes the unlinked part too.
    rig.SetBpm(60);
    EXPECT_EQ(rig.Play(0).samplesPerUnit, 459);
    EXPECT_EQ(rig.Play(3).samplesPerUnit, 306);
    // The LFOs' tempo: one cycle per unit of 459 samples.
    EXPECT_FLOAT_EQ(rig.s.control.tempoIncrement.load(), 16777216.0f * 32.0f / 459.0f);
}

// "Sequencer tempo" modulation of the part's first voice multiplies the unit
// length by 1 + its value (the matrix writes it every tick; here the test does).
TEST(SequencerTempo, TheTempoModulationStretchesThePartsUnits) {
    SequencerRig rig({{0, 0, 2}, {1, 1, 0}});
    rig.Start();
    for (int i = 0; i < 2000; ++i) {
        rig.s.engine.voiceControl[0][vc::sequencerTempoOffset] = 1.0f;
        rig.Tick();
    }
    const double samples = double(rig.s.sequencer.sampleCounter);
    EXPECT_NEAR(rig.Play(0).unitCounter, samples / 458.0, 1.0);
    EXPECT_NEAR(rig.Play(1).unitCounter, samples / 229.0, 1.0) << "a part without voices: factor 1";
    // The LFO tempo follows part 1's modulated unit.
    EXPECT_FLOAT_EQ(rig.s.control.tempoIncrement.load(), 16777216.0f * 32.0f / 458.0f);
}

TEST(SequencerSteps, SixteenthStepsAtTheUnitsTheirLengthsGive) {
    SequencerRig rig;
    rig.FillNotes(0, 60);
    rig.Start();
    rig.RunUnits(24 * 4 + 1);
    // Step 0 at the start, then one step every 24 units; gate 50 % releases
    // each note after 12 units.
    EXPECT_EQ(rig.StartUnits(0), (std::vector<int>{0, 24, 48, 72, 96}));
    EXPECT_EQ(rig.ReleaseUnits(0), (std::vector<int>{12, 36, 60, 84}));
    // 24 units of 229 samples: about 5,496 samples per step (ticks of 32).
    const int64_t samples = rig.s.sequencer.sampleCounter;
    EXPECT_NEAR(double(samples), 97 * 229.0, 32.0);
}

// Note-off and the next start of a step, for step 0 of a pattern whose
// step 1 is a plain sixteenth. Legato: the next note starts without a release.
TEST(SequencerSteps, GateMuteAndSkipDecideNoteOffAndLength) {
    struct Case {
        const char* what;
        int noteTime, gate, mute, skipNext;
        std::vector<int> starts, releases;
        bool legato;
    } cases[] = {
        {"1/16 at 25 %", sixteenth, 25, 0, 0, {0, 24}, {6}, false},
        {"1/16 at 75 %", sixteenth, 75, 0, 0, {0, 24}, {18}, false},
        {"1/4 at 50 %", quarter, 50, 0, 0, {0, 96}, {48}, false},
        {"1/32 triplet at 100 % sounds half", thirtySecondTriplet, 100, 0, 0, {0, 8}, {4}, false},
        {"1/32 triplet at 25 % sounds half too", thirtySecondTriplet, 25, 0, 0, {0, 8}, {4}, false},
        {"100 % plays legato", sixteenth, 100, 0, 0, {0, 24}, {}, true},
        {"a skipped step takes no time", sixteenth, 50, 0, 1, {0, 24}, {12}, false},
    };
    for (const Case& c : cases) {
        SequencerRig rig;
        rig.FillNotes(0, 60);
        rig.Step(0, 0)[stepNoteTime] = c.noteTime;
        rig.Step(0, 0)[stepGate] = c.gate;
        rig.Step(0, 1)[stepSkip] = c.skipNext;
        rig.Step(0, 1)[stepNoteTime] = quarter;  // would show if it took time
        rig.Start();
        rig.RunUnits(c.starts.back());
        EXPECT_EQ(rig.StartUnits(0), c.starts) << c.what;
        EXPECT_EQ(rig.ReleaseUnits(0), c.releases) << c.what;
        EXPECT_EQ(rig.starts.back().legato, c.legato) << c.what;
    }
}

TEST(SequencerSteps, AMutedStepKeepsItsTimeAndEndsTheHeldNoteHalfway) {
    SequencerRig rig;
    rig.FillNotes(0, 60);
    rig.Step(0, 0)[stepGate] = 100;  // held into the muted step
    rig.Step(0, 1)[stepMute] = 1;
    rig.Start();
    rig.RunUnits(48);
    EXPECT_EQ(rig.StartUnits(0), (std::vector<int>{0, 48}));
    EXPECT_EQ(rig.ReleaseUnits(0), (std::vector<int>{36}));
}

TEST(SequencerSteps, ASkippedFirstStepNeitherSoundsNorTakesTime) {
    SequencerRig rig;
    rig.FillNotes(0, 60);
    rig.Step(0, 0)[stepNote] = 72;
    rig.Step(0, 0)[stepSkip] = 1;
    rig.SetLengths(0, 2);
    rig.Start();
    rig.RunUnits(48);
    // Only step 1 plays, every 24 units, pattern after pattern.
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{60, 60, 60}));
    EXPECT_EQ(rig.StartUnits(0), (std::vector<int>{0, 24, 48}));
}

// Control A comes from the note step, control B from the control lane, which
// loops over its own length: with 12 note steps and 16 control steps the
// lane is at step 12 when the notes start over and wraps four steps later.
TEST(SequencerSteps, TheControlLaneLoopsOverItsOwnLength) {
    SequencerRig rig;
    rig.SetLengths(0, 12, 16);
    for (int i = 0; i < 16; ++i) {
        rig.Step(0, i)[stepControlA] = 50 + i;
        rig.Step(0, i)[stepControlB] = i + 1;
    }
    rig.Start();
    const VoiceControl& voice = rig.s.engine.voiceControl[0];
    for (int k = 0; k < 20; ++k) {
        EXPECT_FLOAT_EQ(voice[vc::sequencerA], (50 + k % 12) / 128.0f) << "step " << k;
        EXPECT_FLOAT_EQ(voice[vc::sequencerB], (k % 16 + 1) / 128.0f) << "step " << k;
        rig.RunUnits(24);
    }
}

TEST(SequencerChords, IntervalsOfTriadsFourNoteChordsAndTheirInversions) {
    struct Case {
        int code;
        std::vector<int> intervals;
    } cases[] = {
        {0, {0}},
        {1, {0, 4, 7}},        // Major
        {2, {4, 7, 12}},       // Major, first inversion
        {3, {7, 12, 16}},      // Major, second inversion
        {21, {7, 12, 14}},     // add2, second inversion
        {22, {0, 4, 7, 9}},    // 6
        {23, {4, 7, 9, 12}},   // 6, first inversion
        {24, {-5, -3, 0, 4}},  // 6, second inversion
        {25, {-3, 0, 4, 7}},   // 6, third inversion
        {65, {-1, 0, 3, 7}},   // mMaj7, third inversion
        {66, {0}},             // no such chord: the note alone
    };
    for (const Case& c : cases) {
        const ChordNotes chord = ChordIntervals(c.code);
        const std::vector<int> got(chord.intervals.begin(), chord.intervals.begin() + chord.count);
        EXPECT_EQ(got, c.intervals) << "chord " << c.code;
    }
}

TEST(SequencerChords, AChordGoesToSuccessiveVoicesWhileVoicesRemain) {
    SequencerRig rig({{0, 0, 4}, {1, 1, 2}});
    rig.Part(0).rows[0].steps[0] = {60, 2, 0, 0, sixteenth, 50, 0, 0, 0};
    rig.Part(1).rows[0].steps[0] = {60, 22, 0, 0, sixteenth, 50, 0, 0, 0};
    rig.Start();
    ASSERT_EQ(rig.starts.size(), 5u);
    // Major, first inversion on 60, on part 0's first three voices.
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{64, 67, 72}));
    EXPECT_EQ(rig.starts[0].voice, 0);
    EXPECT_EQ(rig.starts[2].voice, 2);
    // A four-note chord on a part of two voices keeps its first two notes.
    EXPECT_EQ(rig.Keys(1), (std::vector<int>{60, 64}));
    rig.Tick();
    EXPECT_EQ(test::Note(rig.s, 1), 67);
    EXPECT_EQ(test::Gate(rig.s, 2), 1);
    EXPECT_EQ(rig.s.engine.voiceControl[0][vc::velocity], 128.0f / 127.0f);
}

TEST(SequencerKeys, ArpeggiatorPlaysTheHeldKeysInTurnAndStopsWhenTheyAreReleased) {
    SequencerRig rig;
    rig.Part(0).keyFunction = 2;  // "Arpeggiate", "Key restart", "next key"
    rig.Start();
    rig.RunUnits(30);
    EXPECT_TRUE(rig.starts.empty()) << "no key held: the part stands still";
    rig.Key(0, 67, 90);
    rig.Key(0, 60, 100);
    rig.Key(0, 64, 110);
    rig.Tick();
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(test::Gate(rig.s, v), 0) << "the keys themselves do not sound";
    rig.RunUnits(24 * 4 + 1);
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{60, 64, 67, 60, 64}));
    EXPECT_EQ(rig.starts[0].velocity, 100);
    EXPECT_EQ(rig.starts[2].velocity, 90);

    for (int key : {60, 64, 67}) rig.Key(0, key, 0);
    rig.RunUnits(1);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(test::Gate(rig.s, v), 0) << "voice " << v;
    const std::size_t played = rig.starts.size();
    rig.RunUnits(48);
    EXPECT_EQ(rig.starts.size(), played) << "stopped with the keys";

    rig.Key(0, 62, 80);  // starts again at the first step
    rig.RunUnits(1);
    EXPECT_EQ(rig.Play(0).noteStep, 0);
    EXPECT_EQ(rig.Keys(0).back(), 62);
}

TEST(SequencerKeys, ArpeggioKeyChoicesAndKeyHoldKeepingTheLastChord) {
    struct Case {
        int arpKey;
        int stepNote;
        std::vector<int> keys;  // of the first step
    } cases[] = {
        {1, 48, {60}},          // "1. key"
        {3, 48, {67}},          // "3. key"
        {4, 48, {}},            // "4. key" of three: a silent step
        {2, 55, {71}},          // the step note transposes: 64 + 55 - 48
        {9, 48, {60, 64, 67}},  // every key, one voice each
    };
    for (const Case& c : cases) {
        SequencerRig rig;
        rig.Part(0).keyFunction = 2;
        rig.Part(0).keyMode = 1;  // "Key hold"
        rig.FillNotes(0, c.stepNote);
        for (int i = 0; i < 16; ++i) rig.Step(0, i)[stepArpKey] = c.arpKey;
        for (int key : {60, 64, 67}) rig.Key(0, key, 100);
        for (int key : {60, 64, 67}) rig.Key(0, key, 0);  // released: still latched
        rig.Start();
        EXPECT_EQ(rig.Keys(0), c.keys) << "arpeggio key " << c.arpKey;
    }
}

TEST(SequencerKeys, LiveRecordWritesTheNewKeyIntoTheStep) {
    SequencerRig rig;
    rig.Part(0).keyFunction = 1;
    rig.FillNotes(0, 60);
    rig.Start();
    rig.RunUnits(10);
    rig.Key(0, 67, 100);
    rig.RunUnits(14);
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{60, 67}));
    EXPECT_EQ(rig.Step(0, 1)[stepNote], 67);
    EXPECT_EQ(rig.starts.back().velocity, 128);
    rig.RunUnits(24);
    EXPECT_EQ(rig.Keys(0).back(), 60) << "the report is consumed";
}

TEST(SequencerKeys, PatternSelectByPitchClassTakesEffectAtThePatternEnd) {
    struct Case {
        int key;
        int bank, number;
    } cases[] = {
        {60, 2, 0}, {62, 2, 1}, {71, 2, 7}, {70, 2, 6},  // C, D, B, A#
        {61, 2, 2}, {63, 2, 4},                          // C#, D#: pattern -1, +1
        {66, 1, 3}, {68, 3, 3},                          // F#, G#: bank -1, +1
    };
    for (const Case& c : cases) {
        SequencerRig rig;
        rig.Part(0).keyFunction = 3;
        rig.Part(0).keyMode = 1;
        rig.Part(0).bank = 2;
        rig.Part(0).number = 3;
        rig.SetLengths(0, 2, 16, PatternCode(0, 2, 3));
        rig.Start();
        rig.Key(0, c.key, 100);
        rig.RunUnits(1);
        EXPECT_EQ(rig.Part(0).bank, c.bank) << "key " << c.key;
        EXPECT_EQ(rig.Part(0).number, c.number) << "key " << c.key;
        EXPECT_EQ(rig.Play(0).currentPattern, PatternCode(0, 2, 3));
        rig.RunUnits(47);
        EXPECT_EQ(rig.Play(0).currentPattern, PatternCode(0, c.bank, c.number)) << "key " << c.key;
    }
    // C# on pattern 0 wraps to 7.
    SequencerRig rig;
    rig.Part(0).keyFunction = 3;
    rig.Part(0).keyMode = 1;
    rig.Start();
    EXPECT_TRUE(TakeSequencerRefresh(rig.s)) << "the start asks the page to reload";
    EXPECT_FALSE(TakeSequencerRefresh(rig.s));
    rig.Key(0, 61, 100);
    rig.RunUnits(1);
    EXPECT_EQ(rig.Part(0).number, 7);
    EXPECT_TRUE(TakeSequencerRefresh(rig.s)) << "and so does a pattern chosen by key";
}

TEST(SequencerKeys, MutePartTogglesThatPartAtItsOwnPatternEnd) {
    SequencerRig rig({{0, 0, 4}, {4, 4, 0}});  // part 4 has no voices: it runs silently
    rig.Part(0).keyFunction = 4;
    rig.Part(0).keyMode = 1;
    rig.SetLengths(4, 4);
    rig.Start();
    rig.Key(0, 52, 100);  // E: part 4
    rig.RunUnits(95);
    EXPECT_EQ(rig.s.engine.partMix[4].I(mixMute), 0);
    rig.RunUnits(1);
    EXPECT_EQ(rig.s.engine.partMix[4].I(mixMute), 1);
    rig.RunUnits(96);
    EXPECT_EQ(rig.s.engine.partMix[4].I(mixMute), 1) << "one toggle per key";
}

TEST(SequencerParts, APartRestartsWithPart1UnlessSwitchedOff) {
    for (int restart : {1, 0}) {
        SequencerRig rig({{0, 0, 2}, {1, 1, 2}});
        rig.SetLengths(0, 2);
        for (int i = 0; i < 16; ++i) rig.Step(1, i)[stepNote] = 40 + i;
        rig.Part(1).restartWithPart1 = restart;
        rig.Start();
        rig.RunUnits(72);
        const std::vector<int> expected =
            restart ? std::vector<int>{40, 41, 40, 41} : std::vector<int>{40, 41, 42, 43};
        EXPECT_EQ(rig.Keys(1), expected) << "restart " << restart;
    }
}

TEST(SequencerParts, OnlySequencedPartsHaveTheirLiveNotesWithheld) {
    SequencerRig rig({{0, 0, 2}, {1, 1, 2}});
    rig.Part(1).sequencerOn = 0;
    rig.Part(0).keyFunction = 2;  // waits for keys: no step of its own sounds
    rig.Start();
    rig.Tick();
    EXPECT_TRUE(IsPartSequenced(rig.s, 0));
    EXPECT_FALSE(IsPartSequenced(rig.s, 1));
    rig.Key(1, 50, 100);
    rig.Key(0, 52, 100);
    EXPECT_EQ(test::Note(rig.s, 2), 50) << "part 1 plays its key";
    EXPECT_EQ(test::Gate(rig.s, 0), 0) << "part 0's key only feeds the arpeggiator";
    StopSequencer(rig.s);
    EXPECT_FALSE(IsPartSequenced(rig.s, 0));
    rig.Key(0, 55, 100);
    EXPECT_EQ(test::Gate(rig.s, 0), 1);
}

TEST(SequencerParts, SwitchingTheSequencerOffEndsThePartsNotes) {
    SequencerRig rig;
    rig.Step(0, 0)[stepGate] = 100;
    rig.Start();
    rig.Tick();
    ASSERT_EQ(test::Gate(rig.s, 0), 1);
    rig.Part(0).sequencerOn = 0;
    rig.Tick();
    EXPECT_EQ(test::Gate(rig.s, 0), 0);
    EXPECT_FALSE(IsPartSequenced(rig.s, 0));
}

TEST(SequencerTransport, StopReleasesEverythingAndRestsTheControls) {
    SequencerRig rig;
    rig.Step(0, 0)[stepControlA] = 64;
    rig.Step(0, 0)[stepChord] = 1;
    rig.Start();
    rig.Tick();
    rig.Step(0, 1)[stepGate] = 100;
    rig.RunUnits(24);  // step 1 scheduled in this tick
    StopSequencer(rig.s);
    rig.Ticks(3);
    EXPECT_FALSE(SequencerRunning(rig.s));
    for (int v = 0; v < numVoices; ++v) {
        EXPECT_EQ(test::Gate(rig.s, v), 0) << "voice " << v;
        EXPECT_EQ(rig.s.engine.voiceControl[v][vc::sequencerA], sequencerControlRest);
        EXPECT_EQ(rig.s.engine.voiceControl[v][vc::sequencerB], sequencerControlRest);
    }
}

TEST(SequencerTransport, StartRestartsTempoLockedLfosAndResumeKeepsThePosition) {
    SequencerRig rig;
    rig.s.engine.partSlots[0].SetI(slotLfoSync + lfoSlotStride * 2, 1);  // LFO 3: "MIDI"
    rig.s.engine.voiceControl[1].SetU(vc::lfoPhase + 2, 12345);
    rig.s.engine.voiceControl[1].SetU(vc::lfoPhase + 1, 12345);
    RequestTransport(rig.s, Transport::startPattern);
    rig.Tick();
    EXPECT_TRUE(SequencerRunning(rig.s));
    // The tick's LFO step has taken the restarted phase (one full cycle) past
    // the wrap: it is the increment alone. LFO 2 ran on from where it was.
    const VoiceControl& voice = rig.s.engine.voiceControl[1];
    EXPECT_EQ(voice.U(vc::lfoPhase + 2), voice.U(vc::lfoRate + 2));
    EXPECT_EQ(voice.U(vc::lfoPhase + 1), 12345 + voice.U(vc::lfoRate + 1)) << "LFO 2 runs on";

    rig.RunUnits(30);
    RequestTransport(rig.s, Transport::stopPattern);
    rig.Tick();
    const int units = rig.Play(0).unitCounter;
    RequestTransport(rig.s, Transport::resumePattern);
    rig.RunUnits(1);
    EXPECT_EQ(rig.Play(0).unitCounter, units + 1);
    EXPECT_EQ(rig.Play(0).noteStep, 1);
}

TEST(SequencerSong, EntriesPlayForTheirRepeatCountsAndTheSongStopsAtItsEnd) {
    SongRig rig;
    rig.Add(PatternCode(0, 0, 0), 0b11, 2);
    rig.Add(PatternCode(0, 0, 1), 0b01, 1);  // part 2 muted
    rig.Add(PatternCode(0, 0, 2), 0b11, 0);  // plays once
    StartSong(rig.s);
    rig.Log();
    rig.RunUnits(24 * 4);
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{60, 60, 61, 62}));
    EXPECT_EQ(rig.Keys(1), (std::vector<int>{70, 70, 72}));
    EXPECT_FALSE(SequencerRunning(rig.s));
    EXPECT_EQ(rig.s.sequencerData.song.current, 3) << "past the last entry";
    rig.Ticks(300);
    EXPECT_EQ(rig.starts.size(), 7u) << "no step of the end marker sounds";
    // The next start begins at the first entry again.
    StartSong(rig.s);
    rig.Log();
    EXPECT_EQ(rig.Keys(0).back(), 60);
}

TEST(SequencerSong, AnEmptySongDoesNotStartAndAStartTakesTheCurrentEntry) {
    SongRig rig;
    StartSong(rig.s);
    EXPECT_FALSE(SequencerRunning(rig.s));
    rig.Add(PatternCode(0, 0, 0), 0b11, 1);
    rig.Add(1021, 0b11, 1);  // addresses no pattern: passed over
    rig.Add(PatternCode(0, 0, 2), 0b11, 1);
    rig.s.sequencerData.song.current = 1;
    StartSong(rig.s);
    rig.Log();
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{62}));
    EXPECT_EQ(rig.s.sequencerData.song.current, 2);
}

}  // namespace
}  // namespace zendari
