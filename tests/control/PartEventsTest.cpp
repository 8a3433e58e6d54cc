// Per-part MIDI handling: pitch bend and controller targets, the assignable
// controllers' precedence, bank select and program-change requests, the two
// aftertouch kinds, all notes off, the activity flags and the learn hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PartEvents.h"
#include "PartSetup.h"
#include "TestSupport.h"

namespace zendari {
namespace {

using namespace test;

// Sends packed MIDI messages to a freshly made synthesizer and compares the state they leave
// behind: part targets, voice controls, program requests, activity flags and hook calls. Each test
// first calls SetupParts to give parts their channels and voices, then writes any controller
// assignments, and then calls Deliver, which updates the held keys before dispatching the event.
// Parts a test does not list sit on channel 15 with no voices, so they stay out of the results.
// Requests and activity flags are consumed by taking them, so the order of the Take calls matters
// within a test.
float Target(const Synth& s, int part, int slot) {
    return s.engine.partTargets[part].F(slot);
}

// The two 7-bit halves become msb/128 + lsb/16384, which is then stretched from 0..1 to -1..1.
// Centre is msb 0x40: 2 * 64/128 - 1 = 0, plus the small 2e-7 offset.
TEST(PartEvents, PitchBendTargets) {
    const struct {
        int lsb, msb;
        float expected;
    } cases[] = {
        {0x00, 0x00, -1.0f + 2e-7f},
        {0x7F, 0x7F, 2.0f * (127.0f / 128 + 127.0f / 16384) - 1.0f},  // about +0.99988
        {0x00, 0x40, 2e-7f},
    };
    for (const auto& c : cases) {
        auto s = MakeSynth();
        SetupParts(*s, {{0, 4, 1}, {1, 5, 1}});
        Deliver(*s, ShortMessage(0xE4, c.lsb, c.msb));
        EXPECT_NEAR(Target(*s, 0, slotPitchBend), c.expected, 1e-6) << c.lsb << " " << c.msb;
        // Exactly 0 means never written, since even a centred bend would leave the offset there.
        EXPECT_EQ(Target(*s, 1, slotPitchBend), 0.0f) << "another channel";
    }
}

struct ControllerCase {
    std::string name;
    int assigned[4];  // controller numbers A..D
    int controller, value;
    // Because -1 equals no slot in the checking loop, such a case expects 0 in every target.
    int expectedSlot;  // -1: no target moves
};

// Each case checks all six controller targets 56..61: the expected one gets
// value / 127 + 1e-7, the others stay at 0.
TEST(PartEvents, ControllerTargets) {
    const ControllerCase cases[] = {
        {"mod wheel", {10, 11, 12, 13}, 1, 127, slotModWheel},
        {"controller D", {10, 11, 12, 13}, 13, 64, slotControllerA + 3},
        {"controller A mapped to 7", {7, 11, 12, 13}, 7, 100, slotControllerA},
        {"A mapped to 1 takes the mod wheel's messages", {1, 11, 12, 13}, 1, 127, slotControllerA},
        {"controller 0 is an ordinary controller", {10, 0, 12, 13}, 0, 5, slotControllerA + 1},
        {"an unassigned number moves nothing", {10, 11, 12, 13}, 20, 90, -1},
        {"channel-mode numbers are never mapped", {124, 11, 12, 13}, 124, 90, -1},
        {"bank select is never mapped", {32, 11, 12, 13}, 32, 90, -1},
    };
    for (const ControllerCase& c : cases) {
        auto s = MakeSynth();
        SetupParts(*s, {{0, 2, 1}});
        // The assignments of A..D lie in consecutive global slots and must be set before the
        // message arrives, as the dispatcher looks them up then.
        for (int i = 0; i < 4; ++i) s->engine.globals.SetI(globalControllerA + i, c.assigned[i]);
        Deliver(*s, ControllerMsg(2, c.controller, c.value));
        for (int slot = slotModWheel; slot <= slotControllerA + 3; ++slot) {
            // The 1e-7 offset separates a target moved to value 0 from one never touched. For
            // controller D, value 64 gives 64/127 + 1e-7, about 0.5039.
            const float expected = slot == c.expectedSlot ? c.value / 127.0f + 1e-7f : 0.0f;
            EXPECT_FLOAT_EQ(Target(*s, 0, slot), expected) << c.name << ", slot " << slot;
        }
    }
}

TEST(PartEvents, SustainAssignedAsControllerDoesBoth) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 1}});
    s->engine.globals.SetI(globalControllerA, 64);
    Deliver(*s, ControllerMsg(0, 64, 127));
    EXPECT_FLOAT_EQ(Target(*s, 0, slotControllerA), 1.0f + 1e-7f);
    EXPECT_EQ(s->control.sustain[0], 1);
}

// A request without its sequence number: part, bank and program.
uint32_t Plain(uint32_t request) {
    // Clearing the sequence bits lets a test write the expected request by hand as part << 16 |
    // bank << 8 | program; part 3, bank 3, program 5 is 0x30305.
    return request & ~programRequestSequenceMask;
}

// Bank select 3 then program change 5 on a channel with two parts requests
// bank 3, program 5 for both; the bank stays for later changes on any
// channel; a newer request of a part replaces its untaken one.
TEST(PartEvents, BankSelectAndProgramChangeRequests) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 2, 1}, {1, 5, 1}, {3, 2, 1}});
    ControlState& c = s->control;
    Deliver(*s, ControllerMsg(2, 32, 3));
    Deliver(*s, ShortMessage(0xC2, 5, 0));
    // Requests are drained until none is left, so an extra one for part 1, which listens on
    // channel 5, would show up in the list.
    std::vector<uint32_t> taken;
    while (const auto r = TakeProgramChangeRequest(c)) taken.push_back(Plain(*r));
    EXPECT_EQ(taken, (std::vector<uint32_t>{0u << 16 | 3 << 8 | 5, 3u << 16 | 3 << 8 | 5}));

    Deliver(*s, ShortMessage(0xC5, 8, 0));
    Deliver(*s, ShortMessage(0xC5, 9, 0));
    // Two changes were sent before this take, yet one request remains, with the later program 9.
    // Its bank 3 was selected on channel 2. If nothing were pending, value_or(0) would give 0 and
    // fail the comparison.
    EXPECT_EQ(Plain(TakeProgramChangeRequest(c).value_or(0)), 1u << 16 | 3 << 8 | 9);
    EXPECT_EQ(TakeProgramChangeRequest(c), std::nullopt);
}

TEST(PartEvents, DrumPartsOnChannelTenKeepTheirPrograms) {
    auto s = MakeSynth();
    SetupParts(*s, {{9, 9, 1}, {10, 9, 1}, {2, 8, 1}});
    Deliver(*s, ShortMessage(0xC9, 0, 0));
    EXPECT_EQ(TakeProgramChangeRequest(s->control), std::nullopt);
    Deliver(*s, ShortMessage(0xC8, 4, 0));
    // No bank select precedes this change, so bank 1 comes from the starting state.
    EXPECT_EQ(Plain(TakeProgramChangeRequest(s->control).value_or(0)), 2u << 16 | 1 << 8 | 4);
}

// Registered parameter 0 sets the bend range of the parts on the channel; a
// coarse value clears the cents, other parameters and the null selection
// 127/127 leave it alone.
TEST(PartEvents, RegisteredParameterZeroSetsTheBendRange) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> controllers;  // number, value
        float semitones;
    };
    // Controllers 101 and 100 select the parameter, 6 carries the coarse value in semitones and 38
    // the fine value in cents. They are sent in the listed order, because a data entry acts on the
    // parameter selected at that moment.
    const Case cases[] = {
        {"2 semitones", {{101, 0}, {100, 0}, {6, 2}}, 2.0f},
        {"with 50 cents", {{101, 0}, {100, 0}, {6, 2}, {38, 50}}, 2.5f},
        {"fine tuning (RPN 1) is not the range", {{101, 0}, {100, 1}, {6, 2}}, 12.0f},
        {"the null selection ends it", {{101, 0}, {100, 0}, {101, 127}, {100, 127}, {6, 2}}, 12.0f},
        {"reset all controllers ends it", {{101, 0}, {100, 0}, {121, 0}, {6, 2}}, 12.0f},
    };
    for (const Case& c : cases) {
        auto s = MakeSynth();
        SetupParts(*s, {{0, 3, 1}, {1, 3, 1}, {2, 4, 1}});
        // The slot holds semitones / 192, so 12 is stored as 0.0625. Starting from 12, which no
        // successful case produces, makes an ignored data entry visible as an unchanged range.
        for (int p = 0; p < 3; ++p) s->engine.partSlots[p].SetF(slotPitchBendRange, 12.0f / 192);
        for (const auto& [number, value] : c.controllers)
            Deliver(*s, ControllerMsg(3, number, value));
        for (int p : {0, 1})
            EXPECT_NEAR(s->engine.partSlots[p].F(slotPitchBendRange) * 192, c.semitones, 1e-4)
                << c.name << ", part " << p;
        EXPECT_NEAR(s->engine.partSlots[2].F(slotPitchBendRange) * 192, 12.0f, 1e-4)
            << c.name << ": another channel";
    }
}

// Reset all controllers: bend centred, mod wheel, aftertouch and sustain off,
// expression on an assigned controller full; volume-like numbers keep theirs.
TEST(PartEvents, ResetAllControllers) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 1, 2}});
    // A follows expression, B the sustain pedal and C volume, so one reset shows all three
    // outcomes: full, zero and kept.
    const int assigned[] = {11, 64, 7, 13};
    for (int i = 0; i < 4; ++i) s->engine.globals.SetI(globalControllerA + i, assigned[i]);
    Deliver(*s, ShortMessage(0xE1, 0, 0x7F));
    for (const auto& [number, value] : {std::pair{1, 100}, {11, 20}, {64, 127}, {7, 90}})
        Deliver(*s, ControllerMsg(1, number, value));
    Deliver(*s, NoteOnMsg(1, 60, 100));
    Deliver(*s, ShortMessage(0xD1, 90, 0));
    Deliver(*s, ControllerMsg(1, 121, 0));
    EXPECT_NEAR(Target(*s, 0, slotPitchBend), 0.0f, 1e-6);
    // A reset writes value 0 through the usual scaling, hence 1e-7 and not the exact 0 of an
    // untouched target.
    EXPECT_FLOAT_EQ(Target(*s, 0, slotModWheel), 1e-7f);
    EXPECT_FLOAT_EQ(Target(*s, 0, slotControllerA), 1.0f + 1e-7f) << "expression";
    EXPECT_FLOAT_EQ(Target(*s, 0, slotControllerA + 1), 1e-7f) << "the sustain pedal";
    EXPECT_FLOAT_EQ(Target(*s, 0, slotControllerA + 2), 90 / 127.0f + 1e-7f) << "volume stays";
    EXPECT_EQ(s->control.sustain[0], 0);
    // Aftertouch values are never negative here, so a zero sum proves that each voice of the part
    // was cleared, whichever one took the note.
    float aftertouch = 0.0f;
    for (int v = 0; v < numVoices; ++v)
        if (s->engine.voicePart.I(v) == 0) aftertouch += s->engine.voiceControl[v][vc::aftertouch];
    EXPECT_EQ(aftertouch, 0.0f);
}

TEST(PartEvents, ChannelAndPolyphonicAftertouch) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 3}, {1, 1, 1}});
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(0, 62, 100));
    Deliver(*s, NoteOnMsg(1, 60, 100));
    // Discards the flags raised by the three note-ons, so that the last check sees aftertouch
    // alone.
    TakeMidiActivity(s->control);
    auto aftertouch = [&](int v) { return s->engine.voiceControl[v][vc::aftertouch]; };

    // Polyphonic aftertouch carries the key first and the pressure second. Voice 3 also plays key
    // 60, but for part 1 on channel 1, so it must not react.
    Deliver(*s, ShortMessage(0xA0, 60, 100));
    EXPECT_FLOAT_EQ(aftertouch(0), 100.0f / 127.0f);
    EXPECT_EQ(aftertouch(1), 0.0f) << "voice playing 62";
    EXPECT_EQ(aftertouch(3), 0.0f) << "part on another channel";

    Deliver(*s, ShortMessage(0xD0, 50, 0));
    // Channel pressure is expected on all three voices of part 0, although just two notes were
    // sent.
    for (int v = 0; v < 3; ++v) EXPECT_FLOAT_EQ(aftertouch(v), 50.0f / 127.0f) << "voice " << v;
    EXPECT_EQ(aftertouch(3), 0.0f);
    EXPECT_EQ(TakeMidiActivity(s->control), 0) << "aftertouch raises no activity flag";
}

TEST(PartEvents, NoteOnVelocityZeroReleasesAndRaisesActivity) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 9, 2}});
    Deliver(*s, NoteOnMsg(9, 60, 100));
    // The part is 0 and the channel 9, so bit 9 shows that the flags are numbered by channel.
    EXPECT_EQ(TakeMidiActivity(s->control), 1 << 9);
    Deliver(*s, NoteOnMsg(9, 60, 0));
    EXPECT_EQ(Gate(*s, 0), 0);
    EXPECT_EQ(EnvelopeState(*s, 0, 0), egRelease);
    EXPECT_EQ(TakeMidiActivity(s->control), 1 << 9);
    EXPECT_EQ(TakeMidiActivity(s->control), 0) << "taking clears the flags";
}

TEST(PartEvents, AllNotesOffReleasesEveryPart) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 1}, {1, 1, 1}});
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(1, 60, 100));
    Deliver(*s, ControllerMsg(0, 122, 0));
    EXPECT_EQ(Gate(*s, 0), 1) << "other channel-mode controllers are ignored";
    Deliver(*s, ControllerMsg(0, 123, 0));
    EXPECT_EQ(Gate(*s, 0), 0);
    // Part 1 listens on channel 1, yet the message sent on channel 0 releases it too.
    EXPECT_EQ(Gate(*s, 1), 0);
}

TEST(PartEvents, LearnHookSeesOrdinaryControllersOfEveryPartOnTheChannel) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 3, 1}, {2, 3, 1}});
    struct Call {
        int part, status, controller, value;
        // Comparing the two vectors of calls needs this equality operator.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    // The lambda captures nothing and reaches the vector through ctx, the pointer given beside it.
    s->control.controllerLearn = {
        [](void* ctx, int part, int status, int controller, int value) {
            static_cast<std::vector<Call>*>(ctx)->push_back({part, status, controller, value});
        },
        &calls};
    // Controllers 32, 122 and 123 must produce no call. The other three each call the hook for
    // part 0 and then part 2, six calls in all, with status 0xB0 | 3 = 0xB3.
    for (int controller : {32, 122, 123, 7, 0, 121}) Deliver(*s, ControllerMsg(3, controller, 9));
    const std::vector<Call> expected = {{0, 0xB3, 7, 9}, {2, 0xB3, 7, 9},   {0, 0xB3, 0, 9},
                                        {2, 0xB3, 0, 9}, {0, 0xB3, 121, 9}, {2, 0xB3, 121, 9}};
    EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace zendari
