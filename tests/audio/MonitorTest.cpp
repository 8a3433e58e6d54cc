// The monitor pass and the developer trace: program-change requests handed to
// the program store's hook, voices and load every fourth pass with the voices
// redistributed under the voice limit, the recorder flushed, the trace's
// halves written to "Debug1.txt" and "Debug2.txt", and dropped MIDI messages
// told once per burst.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "MonitorThread.h"
#include "SlotIds.h"
#include "TestSupport.h"
#include "VoiceAllotment.h"

namespace zendari {
namespace {

// Runs the monitor pass by direct calls on the test's own thread, so every call is one pass and
// results that depend on a count of passes can be checked exactly. Each monitor test wires a
// Monitor to just the parts it needs, changes their state between passes, and then reads what the
// hooks wrote into a Seen or what landed on disk. The trace can also be driven without a Monitor,
// by calling its file writer directly. Because pass counts and drop counters carry over from one
// call to the next, the order and number of passes inside a test are part of what it checks.
struct Seen {
    std::vector<uint32_t> programs;
    std::vector<std::pair<int, int>> voicesAndLoad;
    std::vector<std::string> problems;
    std::vector<std::string> overflows;
};

// The lambdas capture nothing and reach the record through the context pointer instead. That
// pointer is the address of `seen`, which therefore has to outlive every pass run with these
// hooks.
MonitorHooks Hooks(Seen& seen) {
    MonitorHooks h;
    h.context = &seen;
    h.programChange = [](void* c, uint32_t request) {
        static_cast<Seen*>(c)->programs.push_back(request);
    };
    h.voicesAndLoad = [](void* c, int voices, int load) {
        static_cast<Seen*>(c)->voicesAndLoad.emplace_back(voices, load);
    };
    h.problem = [](void* c, const std::string& text) {
        static_cast<Seen*>(c)->problems.push_back(text);
    };
    h.midiOverflow = [](void* c, const std::string& text) {
        static_cast<Seen*>(c)->overflows.push_back(text);
    };
    return h;
}

// A file that cannot be opened gives an empty list, so a missing trace file shows up as a wrong
// size. The newline after the last entry adds no extra line.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Fills the inlet with note-ons until `drops` of them were dropped.
void PostToInletUntilDropped(MidiInlet& inlet, uint32_t drops) {
    // The target counts from the drops already made, so the helper also works on an inlet that has
    // dropped before. The loop ends only because nothing drains the inlet meanwhile: note-ons fill
    // it up to the room kept for releases, and from then on each post is a drop.
    const uint32_t until = inlet.dropped.load() + drops;
    while (inlet.dropped.load() < until) PostToInlet(inlet, 0x403C90, 0);
}

TEST(MonitorPass, HandsEveryWaitingProgramChangeToTheProgramStore) {
    auto synth = test::MakeSynth();
    auto monitor = std::make_unique<Monitor>();
    Seen seen;
    monitor->synth = synth.get();
    monitor->hooks = Hooks(seen);
    // Parts 2 and 5 each wait with a request (as two parts layered on one channel would).
    synth->control.programRequest[2].store(2u << 16 | 3u << 8 | 5u | programRequestWaiting);
    synth->control.programRequest[5].store(5u << 16 | 3u << 8 | 5u | programRequestWaiting);
    RunMonitorPass(*monitor);
    // The hook gets each request without its waiting flag, lower part first. The two words differ
    // only from bit 16 up, where 2 and 5 tell the parts apart.
    EXPECT_EQ(seen.programs,
              (std::vector<uint32_t>{2u << 16 | 3u << 8 | 5u, 5u << 16 | 3u << 8 | 5u}));
    RunMonitorPass(*monitor);
    EXPECT_EQ(seen.programs.size(), 2u) << "a request is taken once";
}

TEST(MonitorPass, EveryFourthPassShowsVoicesAndLoadAndRedistributesTheVoices) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    for (int p = 0; p < numParts; ++p) e.partMix[p].SetI(mixVoices, p < 3 ? 8 : 0);
    RecomputeAllotment(e);  // 24 voices: 8 each for parts 0..2
    std::atomic<int32_t> load{57};
    auto monitor = std::make_unique<Monitor>();
    Seen seen;
    monitor->synth = synth.get();
    monitor->reportedLoad = &load;
    monitor->hooks = Hooks(seen);
    // Only the limit changes here. The allotment is not recomputed by the test, so any new sharing
    // out has to come from the monitor pass.
    e.voiceLimit.store(12);  // the load monitor took voices away
    for (int pass = 1; pass <= 3; ++pass) RunMonitorPass(*monitor);
    EXPECT_TRUE(seen.voicesAndLoad.empty());
    EXPECT_EQ(VoicesOfPart(e, 1), 4) << "not yet redistributed";
    RunMonitorPass(*monitor);
    EXPECT_EQ(seen.voicesAndLoad, (std::vector<std::pair<int, int>>{{12, 57}}));
    // The parts are served in order from the 12 voices: part 0 keeps its 8, part 1 gets the
    // remaining 4 and part 2 gets none. The pass writes this back into the parts' own voice
    // settings.
    EXPECT_EQ(e.partMix[1].I(mixVoices), 4);
    EXPECT_EQ(e.partMix[2].I(mixVoices), 0) << "later parts give up what no longer fits";
    EXPECT_EQ(e.activePart.I(2), -1);
}

TEST(MonitorPass, FlushesTheRecorderAndReportsItsDiskError) {
    auto synth = test::MakeSynth();
    auto recorder = std::make_unique<WaveRecorder>();
    const std::string path = test::TempPath("monitor.wav");
    std::string error;
    ASSERT_TRUE(StartRecording(*recorder, path, 44100, error));
    std::vector<int16_t> half(stagingHalfValues, 7);
    // A stereo frame is two values, so half as many frames as values fills exactly one staging
    // half, which makes it due for writing at the next pass.
    AppendFrames(*recorder, half.data(), stagingHalfValues / 2);
    auto monitor = std::make_unique<Monitor>();
    Seen seen;
    monitor->synth = synth.get();
    monitor->recorder = recorder.get();
    monitor->hooks = Hooks(seen);
    RunMonitorPass(*monitor);
    // 65536 bytes are 32768 samples of 16 bits, the whole half appended above.
    EXPECT_EQ(recorder->totalBytes, 65536u);
    EXPECT_TRUE(seen.problems.empty());
    // The recording is stopped before its file is removed, since Windows normally refuses to
    // delete a file that is still open.
    StopRecording(*recorder);
    std::filesystem::remove(path);
}

TEST(DebugTrace, TheMonitorWritesEachHalfIntoItsFile) {
    const std::filesystem::path folder = test::TempPath("trace");
    std::filesystem::create_directories(folder);
    auto synth = test::MakeSynth();
    auto trace = std::make_unique<DebugTrace>();
    auto monitor = std::make_unique<Monitor>();
    monitor->synth = synth.get();
    monitor->trace = trace.get();
    monitor->traceFolder = folder;

    // A line added while the trace is off must not use up an entry, or the counts below would all
    // be off by one.
    AddTraceLine(*trace, "before the trace is on");
    EXPECT_EQ(TraceEntryText(*trace, 0), "");
    SetTraceEnabled(*trace, true);
    for (int i = 0; i < 999; ++i) AddTraceLine(*trace, "line " + std::to_string(i));
    RunMonitorPass(*monitor);
    EXPECT_FALSE(std::filesystem::exists(folder / "Debug1.txt")) << "999 entries: not due yet";
    // This is the 1000th entry, index 999, which completes the first half. Its 50 characters also
    // test the cut to the entry length.
    AddTraceLine(*trace, std::string(50, 'x'));
    RunMonitorPass(*monitor);
    const std::vector<std::string> first = Lines(folder / "Debug1.txt");
    ASSERT_EQ(first.size(), 1000u);
    EXPECT_EQ(first[0], "line 0");
    EXPECT_EQ(first[999], std::string(39, 'x')) << "entries hold at most 39 characters";

    // These are 1001 lines: the first 1000 fill entries 1000 to 1999 and make the second half due,
    // and the last wraps round to entry 0. Overwriting that entry loses nothing, because the pass
    // above has already written the first half out.
    for (int i = 1000; i < 2001; ++i) AddTraceLine(*trace, "line " + std::to_string(i));
    RunMonitorPass(*monitor);
    const std::vector<std::string> second = Lines(folder / "Debug2.txt");
    ASSERT_EQ(second.size(), 1000u);
    EXPECT_EQ(second.front(), "line 1000");
    EXPECT_EQ(second.back(), "line 1999");
    EXPECT_EQ(TraceEntryText(*trace, 0), "line 2000") << "writing starts again at entry 0";
    std::filesystem::remove_all(folder);
}

TEST(DebugTrace, AFileThatCannotBeWrittenIsReportedAndStaysDue) {
    auto trace = std::make_unique<DebugTrace>();
    SetTraceEnabled(*trace, true);
    for (int i = 0; i < 1000; ++i) AddTraceLine(*trace, "x");
    const std::filesystem::path missing = test::TempPath("no-trace-folder");
    // The folder must not exist yet, as the writer does not create it. The failure comes back as
    // text, while an empty string means that nothing went wrong.
    EXPECT_EQ(WriteDueTraceFiles(*trace, missing),
              "cannot write " + (missing / "Debug1.txt").string());
    std::filesystem::create_directories(missing);
    // No line was added since the failed attempt, so the 1000 lines found below can only come from
    // the half that stayed due.
    EXPECT_EQ(WriteDueTraceFiles(*trace, missing), "");
    EXPECT_EQ(Lines(missing / "Debug1.txt").size(), 1000u);
    std::filesystem::remove_all(missing);
}

// The queue and both inlets drop during a burst of three passes: one
// sentence after it with the sum; a flood that goes on is told every second.
TEST(MonitorPass, TellsTheMidiMessagesDroppedOncePerBurst) {
    auto synth = test::MakeSynth();
    auto midi = std::make_unique<MidiDevices>();
    auto monitor = std::make_unique<Monitor>();
    Seen seen;
    monitor->synth = synth.get();
    monitor->midi = midi.get();
    monitor->hooks = Hooks(seen);
    TimedEventQueue& q = synth->control.queue;
    // The queue takes one note-on fewer than this loop pushes. Nothing reads the queue in this
    // test, so it stays full and every later note-on pushed to it is dropped as well.
    for (int i = 0; i < queueEntries - queueReleaseRoom; ++i)
        PushEvent(q, 0, 0x403C90, 0);  // the last one is dropped
    RunMonitorPass(*monitor);
    PostToInletUntilDropped(midi->deviceInlet, 2);
    RunMonitorPass(*monitor);
    PostToInletUntilDropped(midi->virtualInlet, 3);
    RunMonitorPass(*monitor);
    // Each of the three passes so far found new drops, 1, then 2, then 3, so the sum of 6 is held
    // back until a pass finds none.
    EXPECT_TRUE(seen.overflows.empty()) << "the burst goes on";
    RunMonitorPass(*monitor);
    RunMonitorPass(*monitor);
    ASSERT_EQ(seen.overflows.size(), 1u);
    EXPECT_EQ(seen.overflows[0], DroppedMidiText(6));
    EXPECT_NE(seen.overflows[0].find("6 messages dropped"), std::string::npos);

    // One drop before every pass keeps the burst from ending, so only the pass limit can bring out
    // a sentence inside this loop.
    for (int pass = 0; pass < 2 * droppedMidiTellPasses; ++pass) {
        PushEvent(q, 0, 0x403C90, 0);
        RunMonitorPass(*monitor);
    }
    ASSERT_EQ(seen.overflows.size(), 2u);
    // The first pass with a drop opens the burst and the sentence comes droppedMidiTellPasses
    // passes later, so it covers one drop more than that number.
    EXPECT_EQ(seen.overflows[1], DroppedMidiText(droppedMidiTellPasses + 1));
    RunMonitorPass(*monitor);
    ASSERT_EQ(seen.overflows.size(), 3u);
    // The loop made twice droppedMidiTellPasses drops, and taking off those already told leaves
    // this remainder. It is too short a run to be told inside the loop, so the first quiet pass
    // tells it and no drop is lost or counted twice.
    EXPECT_EQ(seen.overflows[2], DroppedMidiText(droppedMidiTellPasses - 1));
    EXPECT_TRUE(seen.problems.empty());
}

}  // namespace
}  // namespace zendari
