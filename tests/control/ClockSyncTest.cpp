// MIDI clock, start, continue and stop pushed into the event queue as the
// input device callback pushes them (one status byte, a millisecond time
// stamp), and what the sync modes make of them: the measured tempo, the LFO
// tempo increment, synced echo times and the sequencer's transport.
#include <gtest/gtest.h>

#include "ClockSync.h"
#include "EffectState.h"
#include "SequencerRig.h"
#include "SlotIds.h"

namespace zendari {
namespace {

using test::SequencerRig;
using test::SongRig;

constexpr uint32_t clock = 0xF8, start = 0xFA, resume = 0xFB, stop = 0xFC;
// 120 beats per minute: 24 clocks per half second.
constexpr double clockMs120 = 500.0 / 24.0;
// ... which is 44100 x 0.5 / 96 = 229.6875 samples per unit.
constexpr double samplesPerUnit120 = 229.6875;

// Clocks n = first .. last - 1 at n x clockMs after `offsetMs`.
void Clocks(SequencerRig& rig, int first, int last, double offsetMs = 0.0) {
    for (int n = first; n < last; ++n) rig.At(offsetMs + n * clockMs120, clock);
}

TEST(ClockSync, SeventeenClocksMeasureTheTempoForLfosAndSyncedEchoes) {
    SequencerRig rig;
    rig.SetBpm(60);  // the internal tempo until the clock has been measured
    EXPECT_FLOAT_EQ(rig.s.sync.measuredSamplesPerUnit.load(), 459.0f);
    PartSlotArray& slots = rig.s.engine.partSlots[0];
    slots.SetI(slotEchoOn, 1);
    slots.SetI(slotEchoSync, 1);
    slots.SetF(slotEchoTime1, 96.0f);  // a quarter note
    SetSyncMode(rig.s, SyncMode::external);

    Clocks(rig, 0, 16);
    rig.Settle();
    EXPECT_FLOAT_EQ(rig.s.sync.measuredSamplesPerUnit.load(), 459.0f)
        << "15 intervals: no estimate";
    Clocks(rig, 16, 17);
    rig.Settle();
    // The time stamps are whole milliseconds: 16 intervals of 333 ms in all.
    const float measured = rig.s.sync.measuredSamplesPerUnit.load();
    EXPECT_NEAR(measured, samplesPerUnit120, 0.5);
    EXPECT_NEAR(rig.s.control.tempoIncrement.load(), 2337000.0, 2337000.0 * 0.002);
    EXPECT_EQ(ExternalTempoBpm(rig.s), 120) << "the tempo the sequencer page shows";
    // A synced quarter-note echo at 120 beats per minute: half a second.
    EXPECT_NEAR(rig.s.engine.partEffects[0].echo.time[0], 22050, 60);
}

// A plug-in host gives the tempo exactly: clocks whose time stamps would
// measure another tempo still advance the sequencer, but change no tempo.
TEST(ClockSync, AHostTempoStaysWhileTheClocksOnlyCount) {
    SequencerRig rig({{0, 0, 2}});
    SetSyncMode(rig.s, SyncMode::externalPattern);
    SetHostTempo(rig.s, 229.6875f);
    EXPECT_FLOAT_EQ(rig.s.sync.measuredSamplesPerUnit.load(), 229.6875f);
    EXPECT_FLOAT_EQ(rig.s.control.tempoIncrement.load(), 16777216.0f * 32.0f / 229.6875f);
    rig.At(1.0, start);
    rig.Settle();
    // Clocks stamped for 60 beats per minute.
    for (int n = 1; n < 20; ++n) rig.At(1.0 + n * 2.0 * clockMs120, clock), rig.Settle();
    EXPECT_FLOAT_EQ(rig.s.sync.measuredSamplesPerUnit.load(), 229.6875f);
    EXPECT_EQ(rig.Play(0).unitCounter, 18 * 4) << "every clock after the first moves four units";
}

TEST(ClockSync, AfterStartTheSecondClockMovesEveryClockDrivenPartByFourUnits) {
    SequencerRig rig({{0, 0, 2}, {3, 3, 2}, {11, 11, 2}});
    rig.Part(11).tempoLink = 0;
    rig.Part(11).tempoPosition = 255;  // half of part 1's tempo: 458 samples per unit
    SetPartTempo(rig.s, 11);
    SetSyncMode(rig.s, SyncMode::externalPattern);
    rig.At(5.0, start);
    rig.Settle();
    ASSERT_TRUE(SequencerRunning(rig.s));
    EXPECT_EQ(rig.Keys(0).size(), 1u) << "step 0 plays at the start";

    Clocks(rig, 1, 2);
    rig.Settle();
    EXPECT_EQ(rig.Play(0).unitCounter, 0) << "the first clock only stores its time";
    Clocks(rig, 2, 3);
    rig.Settle();
    EXPECT_EQ(rig.Play(0).unitCounter, 4);
    EXPECT_EQ(rig.Play(3).unitCounter, 4);
    // Two clocks in one tick count as one.
    const double now = rig.EngineMs();
    rig.At(now, clock);
    rig.At(now, clock);
    rig.Settle();
    EXPECT_EQ(rig.Play(0).unitCounter, 8);
    // Part 12 keeps its own time: one unit per 458 samples since the start.
    const auto samples = rig.s.sequencer.sampleCounter;
    EXPECT_NEAR(rig.Play(11).unitCounter, double(samples) / 458.0, 1.0);

    // Stop holds the position; continue goes on from it.
    rig.At(rig.EngineMs(), stop);
    rig.Settle();
    EXPECT_FALSE(SequencerRunning(rig.s));
    Clocks(rig, 0, 4, rig.EngineMs());
    rig.At(rig.EngineMs(), resume);
    rig.Settle();
    EXPECT_TRUE(SequencerRunning(rig.s));
    EXPECT_EQ(rig.Play(0).unitCounter, 8);
    Clocks(rig, 0, 1, rig.EngineMs());
    rig.Settle();
    EXPECT_EQ(rig.Play(0).unitCounter, 12);
}

TEST(ClockSync, PlainExternalSyncLeavesTheTransportAloneAndInternalIgnoresTheClock) {
    SequencerRig rig;
    rig.SetBpm(60);
    const float internalIncrement = rig.s.control.tempoIncrement.load();
    rig.At(0.0, start);
    Clocks(rig, 1, 18);
    rig.Settle();
    EXPECT_FALSE(SequencerRunning(rig.s)) << "internal sync";
    EXPECT_EQ(rig.s.control.tempoIncrement.load(), internalIncrement);

    SetSyncMode(rig.s, SyncMode::external);
    rig.At(rig.EngineMs(), start);
    Clocks(rig, 1, 18, rig.EngineMs());
    rig.Settle();
    EXPECT_FALSE(SequencerRunning(rig.s)) << "plain external sync";
    EXPECT_NEAR(rig.s.control.tempoIncrement.load(), 16777216.0 * 32.0 / samplesPerUnit120,
                16777216.0 * 32.0 / samplesPerUnit120 * 0.002);

    // Started from the user interface it runs on its own tempo (459 samples
    // per unit), and a MIDI stop leaves it running.
    RequestTransport(rig.s, Transport::startPattern);
    rig.RunUnits(10);
    rig.At(rig.EngineMs(), stop);
    rig.Settle();
    EXPECT_TRUE(SequencerRunning(rig.s));
    EXPECT_NEAR(double(rig.Play(0).unitCounter), double(rig.s.sequencer.sampleCounter) / 459.0,
                1.0);
    // Changing the mode changes only the flags.
    SetSyncMode(rig.s, SyncMode::internal);
    rig.Tick();
    EXPECT_TRUE(SequencerRunning(rig.s));
}

TEST(ClockSync, ExternalSongSyncPlaysTheSongFromItsStartAndStaysStoppedAtItsEnd) {
    SongRig rig;
    rig.Add(PatternCode(0, 0, 0), 0b11, 1);
    rig.Add(PatternCode(0, 0, 1), 0b11, 1);
    rig.s.sequencerData.song.current = 1;
    SetSyncMode(rig.s, SyncMode::externalSong);
    rig.At(0.0, start);
    // Two entries of 24 units: the end comes with the 13th clock after the first.
    Clocks(rig, 1, 30);
    rig.Settle();
    EXPECT_EQ(rig.Keys(0), (std::vector<int>{60, 61}));
    EXPECT_FALSE(SequencerRunning(rig.s));
    EXPECT_EQ(rig.s.sync.playState, 0);
    Clocks(rig, 30, 60);
    rig.Settle();
    EXPECT_FALSE(SequencerRunning(rig.s)) << "stays stopped until the next start";

    rig.At(rig.EngineMs(), start);
    rig.Settle();
    EXPECT_TRUE(SequencerRunning(rig.s));
    EXPECT_EQ(rig.Keys(0).back(), 60);
}

}  // namespace
}  // namespace zendari
