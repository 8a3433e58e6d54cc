// The MIDI controller map: learning and forgetting on registered controls,
// the dialog lines, controllers that never learn, mapped controllers played
// on an audio thread reaching their controls through the queue, and the
// 512-byte file read, written back and kept when a write fails.
#include "ControllerMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "DataFileFixture.h"
#include "RenderCycle.h"
#include "SlotIds.h"
#include "SoundDataFixture.h"

namespace zendari::test {
namespace {

namespace fs = std::filesystem;

constexpr int filterCutoff = 16;  // "Filter 1 Cutoff"
constexpr int ampVolume = 20;

std::string Line(int controller, const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", controller);
    return std::string(number) + " : " + text;
}

class ControllerMapTest : public SoundDataTest {
protected:
    void SetUp() override {
        SoundDataTest::SetUp();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Project");
        // Parts 0 and 1 listen to channel 1, the others to channel 16.
        for (int p = 0; p < numParts; ++p) ApplyMixerParam(*data, mixChannel, p, p < 2 ? 0 : 15);
        InstallControllerMap(*synth, map);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File() const { return folder_ / "Project" / "ZDMIDI.zdm"; }
    void Write(const Bytes& bytes) { WriteBytes(File(), bytes); }
    ParameterControl* Control(int space, int index) { return ControlFor(*data, space, index); }
    void Learn(int space, int index, int controller) {
        ASSERT_TRUE(ArmLearn(map, *data, Control(space, index)));
        LearnController(map, controller);
    }
    // The messages arrive as from the MIDI input and are rendered on a thread
    // of their own, as the audio thread does, until all of them are due.
    void PlayOnAudioThread(std::initializer_list<uint32_t> messages) {
        for (uint32_t m : messages) PushEvent(synth->control.queue, E().tickCounter.load(), m, 0);
        std::thread audio([this] {
            std::vector<float> left(256), right(256);
            for (int segment = 0; segment < 8; ++segment)
                RenderFloat(*synth, left.data(), right.data(), 256);
        });
        audio.join();
    }
    static uint32_t Controller(int controller, int value) {
        return 0xB0u | uint32_t(controller) << 8 | uint32_t(value) << 16;
    }

    fs::path folder_ = TempPath("controllermap");
    ControllerMap map;
};

TEST_F(ControllerMapTest, WithoutTheFileEveryLineIsNotAssigned) {
    EXPECT_EQ(LoadControllerMap(map, folder_), "");
    const std::vector<std::string> lines = AssignmentLines(map, *data);
    ASSERT_EQ(lines.size(), 128u);
    for (int c = 0; c < 128; ++c) EXPECT_EQ(lines[c], Line(c, "<not assigned>"));
    EXPECT_EQ(lines[7], "007 : <not assigned>");
    EXPECT_TRUE(SaveControllerMapIfChanged(map, folder_).Ok());
    EXPECT_FALSE(fs::exists(File())) << "an unchanged map was written";
}

TEST_F(ControllerMapTest, TwoControllersLearnedForOneControlAndForgottenTogether) {
    Learn(spaceSound, filterCutoff, 7);
    EXPECT_FALSE(LearnArmed(map));
    LearnController(map, 9);  // the request is used up
    Learn(spaceSound, filterCutoff, 11);
    Learn(spaceSound, ampVolume, 12);
    for (int c : {7, 11}) {
        EXPECT_EQ(AssignmentOf(map, c).space, spaceSound) << c;
        EXPECT_EQ(AssignmentOf(map, c).index, filterCutoff) << c;
    }
    EXPECT_FALSE(AssignmentOf(map, 9).Assigned());
    const std::vector<std::string> lines = AssignmentLines(map, *data);
    EXPECT_EQ(lines[7], "007 : Filter 1 Cutoff");
    EXPECT_EQ(lines[11], "011 : Filter 1 Cutoff");
    EXPECT_EQ(lines[12], Line(12, NameOf(spaceSound, ampVolume)));
    EXPECT_TRUE(HasAssignment(map, *data, Control(spaceSound, filterCutoff)));

    Forget(map, *data, Control(spaceSound, filterCutoff));
    EXPECT_FALSE(AssignmentOf(map, 7).Assigned());
    EXPECT_FALSE(AssignmentOf(map, 11).Assigned());
    EXPECT_EQ(AssignmentOf(map, 12).index, ampVolume) << "another control's row was forgotten";
    EXPECT_FALSE(HasAssignment(map, *data, Control(spaceSound, filterCutoff)));

    // The dialog forgets one controller: the other row of the same control stays.
    Learn(spaceSound, ampVolume, 13);
    ForgetController(map, 12);
    ForgetController(map, 128);
    EXPECT_FALSE(AssignmentOf(map, 12).Assigned());
    EXPECT_EQ(AssignmentOf(map, 13).index, ampVolume);
}

TEST_F(ControllerMapTest, ArmingTakesTheControlsAddressFromTheRegistry) {
    // An axis label field is space 10 at its sound index.
    Learn(spaceMorphAxis, 301, 20);
    EXPECT_EQ(AssignmentOf(map, 20).space, spaceMorphAxis);
    EXPECT_EQ(AssignmentOf(map, 20).index, 301);
    EXPECT_EQ(AssignmentLines(map, *data)[20], Line(20, NameOf(spaceMorphAxis, 301)));

    // Arming again replaces the earlier request; an unregistered control arms nothing.
    ASSERT_TRUE(ArmLearn(map, *data, Control(spaceGlobal, globalReverbTime)));
    ASSERT_TRUE(ArmLearn(map, *data, Control(spaceMixer, mixPan)));
    PlainControl stray;
    EXPECT_FALSE(ArmLearn(map, *data, &stray));
    LearnController(map, 21);
    EXPECT_EQ(AssignmentOf(map, 21).space, spaceMixer);
    EXPECT_EQ(AssignmentOf(map, 21).index, mixPan);
}

TEST_F(ControllerMapTest, BankSelectAndChannelModeControllersNeverLearn) {
    ASSERT_TRUE(ArmLearn(map, *data, Control(spaceSound, filterCutoff)));
    PlayOnAudioThread({Controller(32, 1), Controller(122, 1), Controller(123, 0),
                       Controller(124, 0), Controller(125, 0), Controller(126, 0),
                       Controller(127, 0)});
    for (int c : {32, 122, 123, 124, 125, 126, 127})
        EXPECT_FALSE(AssignmentOf(map, c).Assigned()) << c;
    EXPECT_TRUE(LearnArmed(map));
    LearnController(map, 32);
    LearnController(map, 127);
    EXPECT_TRUE(LearnArmed(map));
    // Controller 0 (bank select's most significant byte) is an ordinary one.
    PlayOnAudioThread({Controller(0, 5)});
    EXPECT_EQ(AssignmentOf(map, 0).index, filterCutoff);
    EXPECT_FALSE(LearnArmed(map));
}

TEST_F(ControllerMapTest, AMappedControllerOnTheAudioThreadMovesItsControl) {
    Learn(spaceSound, filterCutoff, 7);
    Learn(spaceGlobal, globalReverbOn, 8);
    Learn(spaceSound, 229, 9);  // "Filter 1 Type", a selector of 8 entries
    Learn(spaceSound, 65, 10);  // modulation source 1
    const struct {
        int controller, value;
        int space, index, position;
    } cases[] = {
        {7, 127, spaceSound, filterCutoff, 0},  // 127 reaches the top of the slider
        {7, 0, spaceSound, filterCutoff, 128},  // 0 the bottom
        {7, 64, spaceSound, filterCutoff, 64},  // 64 * 128 / 127, truncated
        {8, 64, spaceGlobal, globalReverbOn, 1},
        {8, 63, spaceGlobal, globalReverbOn, 0},
        {9, 127, spaceSound, 229, 7},
        {9, 18, spaceSound, 229, 0},  // 18 * 7 / 127 = 0.99
        {10, 127, spaceSound, 65, 20},
    };
    for (const auto& c : cases) {
        PlayOnAudioThread({Controller(c.controller, c.value)});
        // Parts 0 and 1 heard it: two moves wait for the user-interface thread.
        EXPECT_EQ(DrainControllerValues(map, *data), 2) << c.controller << " " << c.value;
        EXPECT_EQ(Position(c.space, c.index), c.position) << c.controller << " " << c.value;
    }
    EXPECT_NEAR(Targets(0).F(filterCutoff), 64.0 / 128.0, 1e-6);
    // Part 1 is not edited: its slot is applied at once, the control stays.
    EXPECT_NEAR(Targets(1).F(filterCutoff), 64.0 / 128.0, 1e-6);
    PlayOnAudioThread({Controller(7, 127)});
    EXPECT_EQ(Position(spaceSound, filterCutoff), 64) << "moved before the queue was drained";
    EXPECT_EQ(DrainControllerValues(map, *data), 2);
    EXPECT_NEAR(Targets(0).F(filterCutoff), 1.0, 1e-6);
    EXPECT_NEAR(Targets(1).F(filterCutoff), 1.0, 1e-6);
    EXPECT_EQ(DrainControllerValues(map, *data), 0);
}

TEST_F(ControllerMapTest, MovesFromAPlayingAudioThreadArriveInOrderWhileTheQueueDrains) {
    Learn(spaceSound, filterCutoff, 7);
    std::atomic<bool> done{false};
    std::atomic<int> accepted{0};
    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        while (!done.load()) RenderFloat(*synth, left.data(), right.data(), 256);
        for (int segment = 0; segment < 8; ++segment)  // what is still pending
            RenderFloat(*synth, left.data(), right.data(), 256);
    });
    std::thread midi([&] {
        // Values rise to 127 and end there; the queue must keep their order.
        for (int value = 0; value < 128; ++value) {
            while (
                !PushEvent(synth->control.queue, E().tickCounter.load(), Controller(7, value), 0))
                std::this_thread::yield();
            ++accepted;
        }
        done = true;
    });
    int drained = 0;
    while (!done.load()) drained += DrainControllerValues(map, *data);
    midi.join();
    audio.join();
    drained += DrainControllerValues(map, *data);
    EXPECT_EQ(drained, 2 * accepted.load()) << "parts 0 and 1 each get every move";
    EXPECT_EQ(map.values.dropped.load(), 0u);
    EXPECT_EQ(Position(spaceSound, filterCutoff), 0);
    EXPECT_NEAR(Targets(1).F(filterCutoff), 1.0, 1e-6);
}

// A map file written from the layout: controller 0 -> Filter 1 Cutoff,
// controller 127 -> axis field 306, controller 64 -> an address no
// parameter has.
Bytes SampleMap() {
    Bytes b(512, 0xFF);
    auto put = [&b](int controller, int space, int index) {
        b[2 * controller] = uint8_t(space & 0xFF);
        b[2 * controller + 1] = uint8_t(space >> 8);
        b[256 + 2 * controller] = uint8_t(index & 0xFF);
        b[256 + 2 * controller + 1] = uint8_t(index >> 8);
    };
    put(0, spaceSound, filterCutoff);
    put(127, spaceMorphAxis, 306);
    put(64, 300, 1000);
    return b;
}

TEST_F(ControllerMapTest, TheFileIsReadWrittenBackAndReadAgainUnchanged) {
    const Bytes file = SampleMap();
    Write(file);
    ASSERT_EQ(LoadControllerMap(map, folder_), "");
    EXPECT_EQ(AssignmentOf(map, 0).index, filterCutoff);
    EXPECT_EQ(AssignmentOf(map, 127).space, spaceMorphAxis);
    EXPECT_EQ(AssignmentOf(map, 127).index, 306);
    const std::vector<std::string> lines = AssignmentLines(map, *data);
    EXPECT_EQ(lines[0], "000 : Filter 1 Cutoff");
    EXPECT_EQ(lines[64], "064 : <not assigned>");  // no such parameter
    EXPECT_EQ(lines[1], "001 : <not assigned>");

    // Unchanged: nothing is written.
    fs::remove(File());
    EXPECT_TRUE(SaveControllerMapIfChanged(map, folder_).Ok());
    EXPECT_FALSE(fs::exists(File()));

    Learn(spaceSound, ampVolume, 1);
    ASSERT_TRUE(SaveControllerMapIfChanged(map, folder_).Ok());
    Bytes expected = file;
    expected[2] = 0;
    expected[3] = 0;
    expected[258] = ampVolume;
    expected[259] = 0;
    EXPECT_EQ(LoadBytes(File().string()), expected);
    ControllerMap again;
    ASSERT_EQ(LoadControllerMap(again, folder_), "");
    EXPECT_EQ(ControllerMapImage(again), expected);
    Learn(spaceSound, ampVolume, 1);  // the same row again: no change
    fs::remove(File());
    EXPECT_TRUE(SaveControllerMapIfChanged(map, folder_).Ok());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(ControllerMapTest, ADataFolderWithoutItsProjectFolderGetsOneWhenTheMapIsSaved) {
    fs::remove_all(folder_ / "Project");
    ASSERT_EQ(LoadControllerMap(map, folder_), "");
    Learn(spaceSound, ampVolume, 5);
    ASSERT_TRUE(SaveControllerMapIfChanged(map, folder_).Ok());
    ControllerMap again;
    ASSERT_EQ(LoadControllerMap(again, folder_), "");
    EXPECT_EQ(AssignmentOf(again, 5).index, ampVolume);
}

TEST_F(ControllerMapTest, AShortFileFillsWhatItCovers) {
    Bytes file = SampleMap();
    file.resize(256 + 3);  // every space code, the index of controller 0, half of 1's
    Write(file);
    ASSERT_EQ(LoadControllerMap(map, folder_), "");
    EXPECT_EQ(AssignmentOf(map, 0).index, filterCutoff);
    EXPECT_EQ(AssignmentOf(map, 127).space, spaceMorphAxis);
    EXPECT_EQ(AssignmentOf(map, 127).index, -1);
    EXPECT_EQ(AssignmentLines(map, *data)[127], "127 : <not assigned>");
}

TEST_F(ControllerMapTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    Learn(spaceSound, filterCutoff, 3);
    EXPECT_FALSE(SaveControllerMapIfChanged(map, folder_ / "missing").Ok());

    const Bytes file = SampleMap();
    Write(file);
    ASSERT_EQ(LoadControllerMap(map, folder_), "");
    Learn(spaceSound, filterCutoff, 3);
    const int outcome = ExitCodeUnderFileSizeLimit(
        100, [&] { return SaveControllerMapIfChanged(map, folder_).Ok() ? 0 : 3; });
    EXPECT_EQ(outcome, 3) << "the failed write was reported as done";
    EXPECT_EQ(LoadBytes(File().string()), file);

    // A directory in the file's place cannot be read and is never replaced.
    fs::remove(File());
    fs::create_directories(File() / "inside");
    EXPECT_NE(LoadControllerMap(map, folder_).find("ZDMIDI.zdm"), std::string::npos);
    Learn(spaceSound, filterCutoff, 3);
    EXPECT_FALSE(SaveControllerMapIfChanged(map, folder_).Ok());
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
}

}  // namespace
}  // namespace zendari::test
