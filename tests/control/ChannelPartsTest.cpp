// Parts following the channels a General MIDI song uses, the drum keys
// routed by family, and notes waiting for their part's program load: on the
// template's layout (parts 1-6 on channels 1-6, the drum kit split over
// parts 7-12 on channel 10, numbered from the most needed split up).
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
                   {6, 9, 4, 0, 36}, {7, 9, 4, 36, 40}, {8, 9, 4, 40, 43}, {9, 9, 4, 48, 59},
                   {10, 9, 4, 43, 48}, {11, 9, 4, 59, 127}});
    SetPartsFollowChannels(s, true);
}

int KeyLow(const Synth& s, int part) { return s.engine.partMix[part].I(mixKeyLow); }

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

// A song on channels 1-10, 15 and 16: channels 7-9, 15 and 16 take the
// kit's parts from the highest number down, each split's keys going to the
// split below (else above); the kit keeps one part. A further channel stays
// silent.
TEST(ChannelParts, ChannelsBeyondTheTemplateTakeTheKitsPartsFromTheLastDown) {
    auto s = MakeSynth();
    TemplateLayout(*s);
    for (int channel = 0; channel < 10; ++channel) Deliver(*s, NoteOnMsg(channel, 40, 90));
    EXPECT_EQ(Channel(*s, 11), 6);
    EXPECT_EQ(Channel(*s, 10), 7);
    EXPECT_EQ(Channel(*s, 9), 8);
    EXPECT_EQ(KeyHigh(*s, 8), 127) << "the hi-hats' split took the toms' and the cymbals' keys";
    TakeAll(*s);
    Deliver(*s, ShortMessage(0xCE, 80, 0));  // program 81 on channel 15
    Deliver(*s, NoteOnMsg(15, 60, 90));
    EXPECT_EQ(Channel(*s, 8), 14);
    EXPECT_EQ(Channel(*s, 7), 15);
    EXPECT_EQ(KeyHigh(*s, 6), 127) << "the kick's split now ends at the top";
    EXPECT_EQ(KeyLow(*s, 7), 0) << "a taken part hears every key";
    const std::vector<uint32_t> requests = TakeAll(*s);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestPart(requests[0]), 7);
    EXPECT_EQ(RequestProgram(requests[0]), 0) << "no program change came on channel 16";
    EXPECT_EQ(RequestPart(requests[1]), 8);
    EXPECT_EQ(RequestProgram(requests[1]), 80);

    Deliver(*s, NoteOnMsg(12, 60, 90));
    EXPECT_EQ(Channel(*s, 6), 9) << "the kit keeps its last part";
    for (int p = 0; p < numParts; ++p) EXPECT_NE(Channel(*s, p), 12);
}

// On channel 10 each percussion key reaches the part of its family, whatever
// the interleaving, and plays there as a key of the family's layout; without
// the setting the key ranges alone decide.
TEST(ChannelParts, DrumKeysReachTheirFamilysPart) {
    auto s = MakeSynth();
    TemplateLayout(*s);
    const struct {
        int key, part;
    } cases[] = {{36, 6}, {37, 7}, {39, 7}, {41, 10}, {42, 8}, {43, 10}, {46, 8},
                 {49, 9}, {50, 10}, {51, 9}, {56, 9}, {60, 11}, {27, 11}, {81, 11}};
    for (const auto& c : cases) {
        Deliver(*s, NoteOnMsg(9, c.key, 100));
        int sounding = -1, count = 0;
        for (int p = 6; p < numParts; ++p)
            if (SoundingVoices(*s, p, PlayedKey(*s, 9, c.key)) > 0) sounding = p, ++count;
        EXPECT_EQ(sounding, c.part) << "key " << c.key;
        EXPECT_EQ(count, 1) << "key " << c.key;
        Deliver(*s, NoteOffMsg(9, c.key));
    }
    EXPECT_NE(PlayedKey(*s, 9, 42), PlayedKey(*s, 9, 46)) << "closed and open hi-hat";
    SetPartsFollowChannels(*s, false);
    EXPECT_EQ(RoutingKey(*s, 9, 42), 42);
    EXPECT_EQ(PlayedKey(*s, 9, 42), 42);
}

// Unused melodic channels give their parts first (the highest channel first);
// without the setting nothing moves.
TEST(ChannelParts, UnusedMelodicPartsGoFirstAndOnlyWithTheSetting) {
    auto s = MakeSynth();
    TemplateLayout(*s);
    for (int channel : {0, 1, 9}) Deliver(*s, NoteOnMsg(channel, 50, 90));
    Deliver(*s, NoteOnMsg(10, 50, 90));
    EXPECT_EQ(Channel(*s, 5), 10);
    EXPECT_EQ(Channel(*s, 11), 9) << "the kit is whole";
    Deliver(*s, ShortMessage(0xCD, 5, 0));
    EXPECT_EQ(Channel(*s, 4), 13);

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

// When the waiting room is full, a note-off takes its waiting note-on with it
// instead of going ahead and leaving the note to start after its release.
TEST(ChannelParts, AFullWaitingRoomDropsANoteWithItsRelease) {
    auto s = MakeSynth();
    TemplateLayout(*s);
    SetProgramLoader(s->control, true);
    Deliver(*s, ShortMessage(0xC0, 73, 0));
    for (int i = 0; i < deferredNoteCapacity; ++i) Deliver(*s, NoteOnMsg(0, 30 + i, 100));
    ASSERT_EQ(s->control.deferred[0].count, deferredNoteCapacity);
    Deliver(*s, NoteOffMsg(0, 40));
    EXPECT_EQ(s->control.deferred[0].count, deferredNoteCapacity - 1);
    const auto request = TakeProgramChangeRequest(s->control);
    ASSERT_TRUE(request.has_value());
    FinishProgramRequest(s->control, *request);
    PlayDeferredNotes(*s, s->engine.tickCounter.load() + 1);
    EXPECT_EQ(SoundingVoices(*s, 0, 40), 0) << "no note hangs after its release";
}

}  // namespace
}  // namespace zendari
