// Parts following the channels a General MIDI song uses, and notes waiting
// for their part's program load: on the template's layout (parts 1-9 on
// channels 1-9, the drum kit split over parts 10-12 on channel 10).
#include <gtest/gtest.h>

#include <vector>

#include "ChannelParts.h"
#include "PartSetup.h"
#include "ProgramRequests.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using namespace test;

void TemplateLayout(Synth& s) {
    SetupParts(s, {{0, 0, 4}, {1, 1, 4}, {2, 2, 4}, {3, 3, 4}, {4, 4, 4}, {5, 5, 4},
                   {6, 6, 4}, {7, 7, 4}, {8, 8, 4}, {9, 9, 4, 0, 36}, {10, 9, 4, 36, 41},
                   {11, 9, 4, 41, 127}});
    SetPartsFollowChannels(s, true);
}

int Channel(const Synth& s, int part) { return s.engine.partMix[part].I(mixChannel); }
int KeyHigh(const Synth& s, int part) { return s.engine.partMix[part].I(mixKeyHigh); }

int SoundingVoices(const Synth& s, int part, int key) {
    int n = 0;
    for (int v = 0; v < numVoices; ++v)
        if (s.engine.voicePart.I(v) == part && Note(s, v) == key && Gate(s, v) != 0) ++n;
    return n;
}

std::vector<uint32_t> TakeAll(Synth& s) {
    std::vector<uint32_t> taken;
    while (const auto r = TakeProgramChangeRequest(s.control)) taken.push_back(*r);
    return taken;
}

// A song on channels 1-10, 15 and 16: every melodic channel is in use, so
// channels 15 and 16 take the kit's two highest splits, whose keys the split
// below takes over; the kit keeps one part. A further channel stays silent.
TEST(ChannelParts, ChannelsBeyondTheTemplateTakeTheKitsHighestSplits) {
    auto s = MakeSynth();
    TemplateLayout(*s);
    for (int channel = 0; channel < 10; ++channel) Deliver(*s, NoteOnMsg(channel, 40, 90));
    TakeAll(*s);
    Deliver(*s, ShortMessage(0xCE, 80, 0));  // program 81 on channel 15
    Deliver(*s, NoteOnMsg(15, 60, 90));
    EXPECT_EQ(Channel(*s, 11), 14);
    EXPECT_EQ(Channel(*s, 10), 15);
    EXPECT_EQ(KeyHigh(*s, 9), 127) << "the kick's split now ends at the top";
    const std::vector<uint32_t> requests = TakeAll(*s);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestPart(requests[0]), 10);
    EXPECT_EQ(RequestProgram(requests[0]), 0) << "no program change came on channel 16";
    EXPECT_EQ(RequestPart(requests[1]), 11);
    EXPECT_EQ(RequestProgram(requests[1]), 80);

    Deliver(*s, NoteOnMsg(12, 60, 90));
    EXPECT_EQ(Channel(*s, 9), 9) << "the kit keeps its last part";
    for (int p = 0; p < numParts; ++p) EXPECT_NE(Channel(*s, p), 12);
}

// Unused melodic channels give their parts first (the highest channel first);
// without the setting nothing moves.
TEST(ChannelParts, UnusedMelodicPartsGoFirstAndOnlyWithTheSetting) {
    auto s = MakeSynth();
    TemplateLayout(*s);
    for (int channel : {0, 1, 9}) Deliver(*s, NoteOnMsg(channel, 50, 90));
    Deliver(*s, NoteOnMsg(10, 50, 90));
    EXPECT_EQ(Channel(*s, 8), 10);
    EXPECT_EQ(Channel(*s, 11), 9) << "the kit is whole";
    Deliver(*s, ShortMessage(0xCD, 5, 0));
    EXPECT_EQ(Channel(*s, 7), 13);

    SetPartsFollowChannels(*s, false);
    Deliver(*s, NoteOnMsg(11, 50, 90));
    for (int p = 0; p < numParts; ++p) EXPECT_NE(Channel(*s, p), 11);
}

// With a loader present, a note after a program change waits for the load
// instead of starting on the old sound and being cut by it; it plays once the
// load is done, or after the patience runs out when no load comes.
TEST(ChannelParts, NotesWaitForTheirPartsProgramLoad) {
    for (const bool loadDone : {true, false}) {
        auto s = MakeSynth();
        TemplateLayout(*s);
        SetProgramLoader(s->control, true);
        Deliver(*s, ShortMessage(0xC0, 73, 0));
        Deliver(*s, NoteOnMsg(0, 72, 100));
        Deliver(*s, NoteOnMsg(1, 40, 100));
        EXPECT_EQ(SoundingVoices(*s, 0, 72), 0) << "waits for the load";
        EXPECT_EQ(SoundingVoices(*s, 1, 40), 1) << "another part plays at once";
        const uint32_t tick = s->engine.tickCounter.load();
        if (loadDone) {
            const auto request = TakeProgramChangeRequest(s->control);
            ASSERT_TRUE(request.has_value());
            PlayDeferredNotes(*s, tick + 1);
            EXPECT_EQ(SoundingVoices(*s, 0, 72), 0) << "taken, not yet done";
            FinishProgramRequest(s->control, *request);
            PlayDeferredNotes(*s, tick + 2);
        } else {
            const auto patience =
                static_cast<uint32_t>(programLoadPatienceMs / s->engine.msPerTick) + 2;
            PlayDeferredNotes(*s, tick + patience);
        }
        EXPECT_EQ(SoundingVoices(*s, 0, 72), 1) << (loadDone ? "after the load" : "after waiting");
    }
}

}  // namespace
}  // namespace zendari
