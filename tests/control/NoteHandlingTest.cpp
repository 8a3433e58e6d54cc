// Note handling: which parts and voices a note reaches, rotating allocation
// and stealing, monophonic priorities with fallback keys, what a voice start
// and release write into the envelope and LFO words, sustain, kill, and the
// look-ahead restart marks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ControlTick.h"
#include "PartSetup.h"
#include "TestSupport.h"
#include "VoiceReset.h"

namespace zendari {
namespace {

using namespace test;

// These values go into the envelope trigger slots. Key reset restarts from output 0, Key single
// sits out a legato start, and LFO 1 trigger ignores key starts and releases altogether.
constexpr int keyTrigger = 0, keyReset = 1, keySingle = 2, lfo1Trigger = 3;
// Values for the LFO sync slot. A voice start rewrites the phase for Random and Key and leaves it
// as it was for Part and MIDI.
constexpr int syncPart = 0, syncMidi = 1, syncRandom = 2, syncKey = 3;
constexpr int priorityLast = 0, priorityLow = 1, priorityHigh = 2;

// Reads the restart handshake flag: the look-ahead raises it to resetRequested, a voice start
// turns that into resetRestarted, and the audio handoff of a control tick brings it back to
// resetIdle.
int ResetFlag(const Synth& s, int voice) {
    return s.engine.voiceAudio[voice].resetRequest;
}

// Runs whole control ticks, so queued events, the look-ahead and the audio handoff all take part.
// Tests that use Deliver alone check the state with no tick in between.
void RunTicks(Synth& s, int n) {
    for (int i = 0; i < n; ++i) ControlTick(s);
}

// Stamps the event with the tick count at the moment of the call, so two pushes without a tick
// between them carry the same count and are handled in push order.
void Push(Synth& s, uint32_t message, uint32_t timeStamp = 0) {
    PushEvent(s.control.queue, s.engine.tickCounter.load(), message, timeStamp);
}

// Two parts on channel 1 split at key 61 (lower bounds stored as -1 and 60),
// a third with its range off doubles both halves; a part on channel 2 hears
// nothing. The first event reaches the voices in the third tick after it was
// pushed (due next tick, raised to two ticks after the look-ahead saw it).
TEST(NoteHandling, SplitAndLayerThroughTheEventQueue) {
    auto s = MakeSynth();
    // Each entry reads part, zero-based channel, voice count and optional key bounds. The order
    // fixes the voice numbers, because voices are handed out to the parts in ascending blocks.
    SetupParts(*s, {{0, 0, 2, -1, 60}, {1, 0, 2, 60, 127}, {2, 0, 2}, {3, 1, 2}});
    // Voices: part 0 = 0, 1; part 1 = 2, 3; part 2 = 4, 5; part 3 = 6, 7.
    Push(*s, NoteOnMsg(0, 60, 100));
    // Two ticks are one short of the delivery, so a gate opened here would mean that the event
    // overtook its look-ahead.
    RunTicks(*s, 2);
    for (int v = 0; v < 8; ++v) EXPECT_EQ(Gate(*s, v), 0) << "voice " << v << " before due";
    RunTicks(*s, 1);
    // Deliver skips the queue, so the note counts at once. Key 61 lies above part 0's upper bound
    // of 60 and goes to part 1, while part 2 takes it on its second voice.
    Deliver(*s, NoteOnMsg(0, 61, 100));

    const struct {
        int voice, note, gate;
    } expected[] = {{0, 60, 1}, {1, 0, 0},  {2, 61, 1}, {3, 0, 0},
                    {4, 60, 1}, {5, 61, 1}, {6, 0, 0},  {7, 0, 0}};
    // The note is compared for sounding voices alone; the zeros in the idle rows are fillers, not
    // expected values.
    for (const auto& e : expected) {
        EXPECT_EQ(Gate(*s, e.voice), e.gate) << "voice " << e.voice;
        if (e.gate) {
            EXPECT_EQ(Note(*s, e.voice), e.note) << "voice " << e.voice;
        }
    }
}

// The lower bound is exclusive and the upper one inclusive: with 59 and 62 stored, key 59 is out,
// 60 and 62 are in, and 63 is out. Bounds that are equal (70, 70) or reversed (80, 20) switch the
// range off, so keys 5 and 50 pass.
TEST(NoteHandling, KeyRangeBounds) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 1, 59, 62}, {1, 0, 1}, {2, 0, 1, 70, 70}, {3, 0, 1, 80, 20}});
    const struct {
        int part, key;
        bool in;
    } cases[] = {{0, 59, false}, {0, 60, true},  {0, 62, true}, {0, 63, false},
                 {1, 0, true},   {1, 127, true}, {2, 5, true},  {3, 50, true}};
    for (const auto& c : cases)
        EXPECT_EQ(InKeyRange(s->engine, c.part, c.key), c.in)
            << "part " << c.part << " key " << c.key;
}

// Two voices, keys 60, 62, 64 held in that order: 64 steals the voice of 60;
// releasing 60 afterwards does nothing; a held key is not retriggered; a freed
// voice is taken before any other is stolen, and stealing goes on in order.
TEST(NoteHandling, PolyphonicRotationAndStealing) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2}});
    // The search starts after the voice started last: 60 goes to voice 0, 62 to voice 1, and 64
    // wraps round to voice 0 although that one is still held.
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(0, 62, 100));
    Deliver(*s, NoteOnMsg(0, 64, 100));
    EXPECT_EQ(Note(*s, 0), 64);
    EXPECT_EQ(Note(*s, 1), 62);

    // Voice 0 now carries 64, so the note-off for 60 matches no voice. A release that went by the
    // voice first given to 60 would cut off key 64.
    Deliver(*s, NoteOffMsg(0, 60));
    EXPECT_EQ(Gate(*s, 0), 1);
    EXPECT_EQ(Gate(*s, 1), 1);

    // The velocity differs on purpose: a restart would leave 10 / 127 in the voice instead of 100
    // / 127.
    Deliver(*s, NoteOnMsg(0, 62, 10));
    EXPECT_FLOAT_EQ(s->engine.voiceControl[1][vc::velocity], 100.0f / 127.0f)
        << "a held key must not be started again";

    Deliver(*s, NoteOffMsg(0, 62));
    EXPECT_EQ(Gate(*s, 1), 0);
    Deliver(*s, NoteOnMsg(0, 65, 100));
    EXPECT_EQ(Note(*s, 1), 65);
    EXPECT_EQ(Note(*s, 0), 64);
    Deliver(*s, NoteOnMsg(0, 67, 100));
    EXPECT_EQ(Note(*s, 0), 67) << "the voice after the most recently started one is stolen";
    EXPECT_EQ(Note(*s, 1), 65);
}

// Loading a project sets the voice limit to 0 while the parts keep their
// voices: notes must then find no voice (and not divide by the limit).
TEST(NoteHandling, VoiceLimitZeroStartsNothing) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2}});
    s->engine.voiceLimit.store(0);
    Deliver(*s, NoteOnMsg(0, 60, 100));
    // The look-ahead searches for a voice as well, so it has to cope with the zero limit too. With
    // voices available, this note-on would have marked voice 0.
    NoteLookAhead(*s, NoteOnMsg(0, 62, 100));
    EXPECT_EQ(Gate(*s, 0), 0);
    EXPECT_EQ(Gate(*s, 1), 0);
    EXPECT_EQ(ResetFlag(*s, 0), resetIdle);
}

// One script for a part with a single voice, and the state of that voice after the last message.
// Velocity is the raw MIDI number, divided by 127 for the comparison.
struct MonoCase {
    std::string name;
    int priority;
    std::vector<uint32_t> script;
    int note, gate, legato, velocity;
};

// A release changes the gate but leaves note, legato and velocity from the last start, which is
// why the released rows still show the old values. A fallback is a new legato start that takes the
// release velocity: a note-off with velocity 50 leaves 50 / 127 in the voice.
TEST(NoteHandling, MonophonicPrioritiesAndFallbackKeys) {
    const MonoCase cases[] = {
        {"first note on a free voice is detached",
         priorityLast,
         {NoteOnMsg(0, 60, 100)},
         60,
         1,
         0,
         100},
        {"Last: a new key takes over legato",
         priorityLast,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 90)},
         64,
         1,
         1,
         90},
        {"Last: releasing the sounding key releases although 60 is held",
         priorityLast,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 90), NoteOffMsg(0, 64, 20)},
         64,
         0,
         1,
         90},
        {"Low: a higher key is only remembered",
         priorityLow,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 90)},
         60,
         1,
         0,
         100},
        {"Low: a lower key takes over",
         priorityLow,
         {NoteOnMsg(0, 64, 100), NoteOnMsg(0, 60, 90)},
         60,
         1,
         1,
         90},
        {"Low: falls back to the held key with the release velocity",
         priorityLow,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 90), NoteOffMsg(0, 60, 50)},
         64,
         1,
         1,
         50},
        {"Low: note-on velocity 0 falls back with velocity 0",
         priorityLow,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 90), NoteOnMsg(0, 60, 0)},
         64,
         1,
         1,
         0},
        {"Low: released keys are not fallbacks",
         priorityLow,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 62, 100), NoteOnMsg(0, 64, 100), NoteOffMsg(0, 62),
          NoteOffMsg(0, 60, 33)},
         64,
         1,
         1,
         33},
        {"High: falls back to the highest held key",
         priorityHigh,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 100), NoteOnMsg(0, 62, 100),
          NoteOffMsg(0, 64, 30)},
         62,
         1,
         1,
         30},
        {"High: nothing held, the voice is released",
         priorityHigh,
         {NoteOnMsg(0, 60, 100), NoteOffMsg(0, 60, 30)},
         60,
         0,
         0,
         100},
    };
    for (const MonoCase& c : cases) {
        // Each case needs a new synth, since keys still held from an earlier script would count as
        // fallback keys in the next one.
        auto s = MakeSynth();
        SetupParts(*s, {{0, 0, 1}});
        // The priority must be in place before the script runs, because it decides at each key
        // whether the voice changes hands or the key is merely remembered.
        s->engine.partSlots[0].SetI(slotKeyPriority, c.priority);
        for (uint32_t m : c.script) Deliver(*s, m);
        EXPECT_EQ(Note(*s, 0), c.note) << c.name;
        EXPECT_EQ(Gate(*s, 0), c.gate) << c.name;
        EXPECT_EQ(Legato(*s, 0), c.legato) << c.name;
        EXPECT_FLOAT_EQ(s->engine.voiceControl[0][vc::velocity], c.velocity / 127.0f) << c.name;
    }
}

// Gives the four envelopes of part 0 one trigger mode each, so a single start or release shows how
// the modes differ. The synth is a member initializer and therefore exists before SetUp runs.
class VoiceStart : public ::testing::Test {
protected:
    void SetUp() override {
        SetupParts(*s, {{0, 0, 2}});
        SetTriggerMode(*s, 0, 0, keyTrigger);
        SetTriggerMode(*s, 0, 1, keyReset);
        SetTriggerMode(*s, 0, 2, keySingle);
        SetTriggerMode(*s, 0, 3, lfo1Trigger);
        // The delays differ from each other, so a start that read another envelope's slot would
        // show up in the delay counter.
        const int delays[4] = {5, 0, 7, 9};
        for (int n = 0; n < 4; ++n)
            s->engine.partSlots[0].SetI(slotEgDelay + egSlotStride * n, delays[n]);
        SetAllEnvelopes(egDecay);
    }
    // Plants values that a key start does not write: decay state, target 0.3, output 0.5 and punch
    // counter 0. Whatever still holds them afterwards was not touched. The words have different
    // strides: egWordStride for state and target, 2 for the output and 1 for the punch counter.
    void SetAllEnvelopes(int state) {
        VoiceControl& ctl = s->engine.voiceControl[0];
        for (int n = 0; n < 4; ++n) {
            ctl.SetI(vc::egState + vc::egWordStride * n, state);
            ctl[vc::egTarget + vc::egWordStride * n] = 0.3f;
            ctl[vc::egOutput + 2 * n] = 0.5f;
            ctl.SetI(vc::egPunchCounter + n, 0);
        }
    }
    std::unique_ptr<Synth> s = MakeSynth();
};

TEST_F(VoiceStart, KeyModesRestartAndLfoModesAreUntouched) {
    StartVoice(*s, 0, 60, 100, false);
    const VoiceControl& ctl = s->engine.voiceControl[0];
    EXPECT_EQ(ctl.I(vc::note), 60);
    EXPECT_EQ(ctl.I(vc::gate), 1);
    EXPECT_EQ(ctl.I(vc::legato), 0);
    // Keytrack is signed and lies below zero for key 60: -9 / 192 = -0.046875.
    EXPECT_FLOAT_EQ(ctl[vc::keytrack], -9.0f / 192.0f);
    EXPECT_FLOAT_EQ(ctl[vc::velocity], 100.0f / 127.0f);

    // The delay counters are the slot values copied by the start. Key single belongs to the
    // restarted ones here because the start is detached.
    const struct {
        int eg, delay;
        float output;
    } restarted[] = {{0, 5, 0.5f}, {1, 0, 0.0f}, {2, 7, 0.5f}};
    for (const auto& r : restarted) {
        EXPECT_EQ(EnvelopeState(*s, 0, r.eg), egDelay) << "EG " << r.eg;
        EXPECT_FLOAT_EQ(EgTarget(*s, 0, r.eg), 1.2f) << "EG " << r.eg;
        EXPECT_EQ(ctl.I(vc::egDelayCounter + vc::egWordStride * r.eg), r.delay) << "EG " << r.eg;
        EXPECT_EQ(ctl.I(vc::egPunchCounter + r.eg), 30) << "EG " << r.eg;
        EXPECT_FLOAT_EQ(ctl[vc::egOutput + 2 * r.eg], r.output)
            << "EG " << r.eg << ": Key reset restarts from 0, the others from their level";
    }
    // Envelope 3 still has the planted values, and its slot delay of 9 has no effect on its state.
    EXPECT_EQ(EnvelopeState(*s, 0, 3), egDecay);
    EXPECT_FLOAT_EQ(EgTarget(*s, 0, 3), 0.3f);
    EXPECT_EQ(ctl.I(vc::egPunchCounter + 3), 0);
}

TEST_F(VoiceStart, LegatoKeepsKeySingleEnvelopesRunning) {
    StartVoice(*s, 0, 60, 100, false);
    // Without planting the values again, envelope 2 would still be in the delay state of the first
    // start, and a legato start that restarts it would look the same as one that does not.
    SetAllEnvelopes(egDecay);
    StartVoice(*s, 0, 64, 90, true);
    EXPECT_EQ(Legato(*s, 0), 1);
    EXPECT_EQ(EnvelopeState(*s, 0, 0), egDelay);
    EXPECT_EQ(EnvelopeState(*s, 0, 1), egDelay);
    EXPECT_FLOAT_EQ(EgOutput(*s, 0, 1), 0.0f);
    EXPECT_EQ(EnvelopeState(*s, 0, 2), egDecay);
    EXPECT_FLOAT_EQ(EgTarget(*s, 0, 2), 0.3f);
}

// Key single counts as a key mode for the release, unlike for a legato start. The release target
// is a tiny positive number, not 0.
TEST_F(VoiceStart, ReleaseMovesOnlyKeyModeEnvelopes) {
    StartVoice(*s, 0, 60, 100, false);
    SetAllEnvelopes(egDecay);
    ReleaseVoice(*s, 0);
    EXPECT_EQ(Gate(*s, 0), 0);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(EnvelopeState(*s, 0, n), egRelease) << "EG " << n;
        EXPECT_FLOAT_EQ(EgTarget(*s, 0, n), 0.0000001f) << "EG " << n;
    }
    EXPECT_EQ(EnvelopeState(*s, 0, 3), egDecay) << "LFO-triggered envelopes keep cycling";
}

// Repeats the start 64 times, since a single random phase says nothing about its spread. The fixed
// modes are checked on each pass as well.
TEST_F(VoiceStart, LfoStartPhasesFollowWaveSync) {
    const int sync[4] = {syncPart, syncMidi, syncRandom, syncKey};
    for (int n = 0; n < 4; ++n)
        s->engine.partSlots[0].SetI(slotLfoSync + lfoSlotStride * n, sync[n]);
    VoiceControl& ctl = s->engine.voiceControl[0];
    std::set<uint32_t> randomPhases;
    for (int i = 0; i < 64; ++i) {
        // The phases are planted anew before every start; otherwise the Part and MIDI words would
        // be compared with leftovers, and an unwritten Random word would keep the previous draw.
        for (int n = 0; n < 4; ++n) ctl.SetU(vc::lfoPhase + n, 12345);
        StartVoice(*s, 0, 60, 100, false);
        EXPECT_EQ(ctl.U(vc::lfoPhase + 0), 12345u) << "Part";
        EXPECT_EQ(ctl.U(vc::lfoPhase + 1), 12345u) << "MIDI";
        // Key starts at 1 << 24, twice the half-cycle limit checked below, so at the count of one
        // full cycle and not at 0.
        EXPECT_EQ(ctl.U(vc::lfoPhase + 3), 1u << 24) << "Key";
        // The largest 15-bit number gives 32767 << 8 = 8388352, just under 1 << 23 = 8388608, and
        // the low eight bits stay clear.
        const uint32_t random = ctl.U(vc::lfoPhase + 2);
        EXPECT_EQ(random & 0xFF, 0u) << "a 15-bit number shifted left by 8";
        EXPECT_LT(random, 1u << 23) << "a phase in the first half of the cycle";
        randomPhases.insert(random);
    }
    // Up to eight repeats among the 64 draws are tolerated. The smallest must fall in the lowest
    // quarter of the range and the largest in the top quarter; evenly spread draws miss one given
    // quarter with a chance of about 0.75 to the power of 64, or 1 in 100 million.
    EXPECT_GE(randomPhases.size(), 56u);
    EXPECT_LT(*randomPhases.begin(), 1u << 21);
    EXPECT_GT(*randomPhases.rbegin(), 3u << 21);
}

// A voice start can reset at different depths: the oscillator phases, the noise seed, or the audio
// record with its filter state. The three expected booleans keep these apart, because a requested
// reset zeroes phases and record but leaves the seed.
struct AudioResetCase {
    std::string name;
    bool phaseSync, legato;
    int flagBefore;
    bool phasesZero, seedRestarted, recordCleared;
    int flagAfter;
};

// Phase sync by itself zeroes phases and seed; together with legato it also clears the record.
// Legato without phase sync resets none of the three.
TEST(NoteHandling, VoiceStartResetsAudioStateAsTheSoundAsks) {
    const AudioResetCase cases[] = {
        {"plain start keeps phases and states", false, false, resetIdle, false, false, false,
         resetIdle},
        {"phase sync zeroes phases and restarts noise", true, false, resetIdle, true, true, false,
         resetIdle},
        {"phase sync on a legato start clears the record", true, true, resetIdle, true, true, true,
         resetIdle},
        {"legato without phase sync keeps the record", false, true, resetIdle, false, false, false,
         resetIdle},
        {"a requested reset clears the record", false, false, resetRequested, true, false, true,
         resetRestarted},
    };
    for (const AudioResetCase& c : cases) {
        auto s = MakeSynth();
        SetupParts(*s, {{0, 0, 2}});
        Engine& e = s->engine;
        e.partSlots[0].SetF(slotPhaseSync, c.phaseSync ? 1.0f : 0.0f);
        // Voice 1 is used so that state indexed by voice number, such as the noise seed and the
        // waveguide line, has to be addressed with the right index.
        VoiceAudio& va = e.voiceAudio[1];
        va.oscPhase[0] = 111;
        va.oscPhase[1] = 222;
        va.oscPhase[2] = 333;
        for (MultiOscVoice& m : va.multi) m.phase = 444;
        va.filterState[0].s[0] = 0.25f;
        // The requested state stands in for a look-ahead that ran earlier. The start answers it
        // with resetRestarted, and without an audio handoff here that value stays readable.
        va.resetRequest = c.flagBefore;
        e.noiseSeed[1] = 99;
        e.waveguideLine[1][10] = 0.7f;

        StartVoice(*s, 1, 60, 100, c.legato);
        const bool phasesZero = va.oscPhase[0] == 0 && va.oscPhase[1] == 0 && va.oscPhase[2] == 0 &&
                                va.multi[5].phase == 0;
        EXPECT_EQ(phasesZero, c.phasesZero) << c.name;
        // A false phasesZero merely says that some phase is nonzero, so the kept case also needs
        // one phase with its exact planted value.
        if (!c.phasesZero) {
            EXPECT_EQ(va.multi[0].phase, 444u) << c.name;
        }
        EXPECT_EQ(e.noiseSeed[1], c.seedRestarted ? noiseRestartSeed : 99u) << c.name;
        // Comparing two booleans covers both directions: the planted 0.25 must survive when the
        // record is kept and must be exactly 0 when it is cleared.
        EXPECT_EQ(va.filterState[0].s[0] == 0.0f, c.recordCleared) << c.name;
        EXPECT_EQ(va.resetRequest, c.flagAfter) << c.name;
        EXPECT_EQ(e.waveguideLine[1][10], 0.0f) << c.name << ": the waveguide line is cleared";
    }
}

// Sustain pedal down: released keys keep gate 0 without entering release, a
// "Panic" releases nothing on that part (but does on the others), pedal up
// releases the keys that are up and leaves the held ones.
TEST(NoteHandling, SustainPedalHoldsReleasedVoicesUntilPedalUp) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 4}, {1, 1, 2}});
    // Controller value 64 is the lowest that counts as pedal down; the 63 sent further below
    // already counts as up.
    Deliver(*s, ControllerMsg(0, 64, 64));
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(0, 62, 100));
    Deliver(*s, NoteOnMsg(0, 64, 100));
    Deliver(*s, NoteOnMsg(1, 50, 100));
    Deliver(*s, NoteOffMsg(0, 60));
    Deliver(*s, NoteOffMsg(0, 62));
    EXPECT_EQ(Gate(*s, 0), 0);
    EXPECT_EQ(Gate(*s, 1), 0);
    // A note start writes the delay state, so finding it here shows that the note-off closed the
    // gate without starting the release.
    EXPECT_EQ(EnvelopeState(*s, 0, 0), egDelay);
    EXPECT_EQ(EnvelopeState(*s, 1, 0), egDelay);

    // This clears the gates on both parts, but the pedal of part 0 holds its envelopes back. Part
    // 0 owns voices 0 to 3, so voice 4 is the first one of part 1.
    ReleaseAllVoices(*s);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(EnvelopeState(*s, v, 0), egDelay) << "voice " << v;
    EXPECT_EQ(EnvelopeState(*s, 4, 0), egRelease) << "the part without pedal is released";

    Deliver(*s, ControllerMsg(0, 64, 63));
    for (int v : {0, 1}) {
        EXPECT_EQ(EnvelopeState(*s, v, 0), egRelease) << "voice " << v;
        EXPECT_FLOAT_EQ(EgTarget(*s, v, 0), 0.0000001f);
    }
    // Pedal up goes by the gate, not by the keys: voice 2 is released although no note-off for key
    // 64 ever came.
    EXPECT_EQ(Gate(*s, 2), 0) << "Panic cleared the gate of the held key";
    EXPECT_EQ(EnvelopeState(*s, 2, 0), egRelease);
}

// The counterpart without a panic: voice 1 still has its gate open at pedal up and therefore stays
// in the state its start wrote.
TEST(NoteHandling, PedalUpLeavesHeldKeysSounding) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 4}});
    Deliver(*s, ControllerMsg(0, 64, 127));
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(0, 62, 100));
    Deliver(*s, NoteOffMsg(0, 60));
    Deliver(*s, ControllerMsg(0, 64, 0));
    EXPECT_EQ(EnvelopeState(*s, 0, 0), egRelease);
    EXPECT_EQ(Gate(*s, 1), 1);
    EXPECT_EQ(EnvelopeState(*s, 1, 0), egDelay);
}

// A kill switches the envelopes of the part's voices off at once, even with
// the pedal down, and leaves the reset flag and the other parts alone; a
// killed voice is not revived by a later release.
TEST(NoteHandling, KillSwitchesEnvelopesOff) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2}, {1, 1, 2}});
    Deliver(*s, ControllerMsg(0, 64, 127));
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(1, 60, 100));
    s->engine.voiceAudio[0].resetRequest = resetRequested;

    KillPartVoices(*s, 0);
    // Voice 1 never played, yet it is switched off too, since the kill goes by part and not by
    // gate. The output drops to the same tiny value as the target, with no release stage in
    // between.
    for (int v : {0, 1}) {
        EXPECT_EQ(Gate(*s, v), 0);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(EnvelopeState(*s, v, n), egOff) << "voice " << v << " EG " << n;
            EXPECT_FLOAT_EQ(EgTarget(*s, v, n), 0.0000001f);
            EXPECT_FLOAT_EQ(EgOutput(*s, v, n), 0.0000001f);
        }
    }
    EXPECT_EQ(ResetFlag(*s, 0), resetRequested);
    EXPECT_EQ(Gate(*s, 2), 1);
    EXPECT_EQ(EnvelopeState(*s, 2, 0), egDelay);

    // Pedal up and a general release both meet voices whose gate is closed. Off must be final for
    // them, because a change to release would set a finished envelope going again.
    Deliver(*s, ControllerMsg(0, 64, 0));
    ReleaseAllVoices(*s);
    EXPECT_EQ(EnvelopeState(*s, 0, 0), egOff);

    KillPartVoices(*s, allParts);
    EXPECT_EQ(EnvelopeState(*s, 2, 0), egOff);
}

// Part 1 (channel 1) holds key 60 on voice 2 and, with its pedal down, a
// released key 62 on voice 3. Part 0 then asks for more voices, so the
// allotment hands voices 2 and 3 to part 0: the next tick ends both notes
// (part 1's note-off and pedal-up no longer reach them), and part 0 can play
// key 60 itself instead of finding it "held".
TEST(NoteHandling, VoicesMovedByTheAllotmentEndTheirNotes) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2}, {1, 1, 4}});
    Deliver(*s, ControllerMsg(1, 64, 127));
    Deliver(*s, NoteOnMsg(1, 60, 100));
    Deliver(*s, NoteOnMsg(1, 62, 100));
    Deliver(*s, NoteOffMsg(1, 62));
    // These stop the test on failure, as everything below relies on part 1 playing on exactly
    // these voices.
    ASSERT_EQ(Note(*s, 2), 60);
    ASSERT_EQ(Note(*s, 3), 62);

    // Writing the voice count alone moves nothing; the allotment has to be computed again, after
    // which part 0 owns voices 0 to 3. The notes on the moved voices end in the tick that follows.
    s->engine.partMix[0].SetI(mixVoices, 4);
    RecomputeAllotment(s->engine);
    RunTicks(*s, 1);
    for (int v : {2, 3}) {
        EXPECT_EQ(Gate(*s, v), 0) << "voice " << v;
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(EnvelopeState(*s, v, n), egRelease) << "voice " << v << " EG " << n;
            EXPECT_FLOAT_EQ(EgTarget(*s, v, n), 0.0000001f) << "voice " << v << " EG " << n;
        }
    }
    Deliver(*s, NoteOnMsg(0, 60, 100));
    int started = 0;
    // Gate and note must both match, because an ended voice can keep its old note number. Which of
    // the four voices takes the key is left open.
    for (int v = 0; v < 4; ++v) started += Gate(*s, v) == 1 && Note(*s, v) == 60;
    EXPECT_EQ(started, 1) << "part 0 plays key 60";
}

// The look-ahead message is examined but never played, so the flags show the prediction alone.
// They are written as plain numbers: 0 for idle and 1 for requested.
struct LookAheadCase {
    std::string name;
    int voices, priority;
    bool keyResetEnvelope, phaseSync;
    std::vector<uint32_t> before;
    uint32_t lookAhead;
    int flags[2];  // reset flags of voices 0 and 1 afterwards
};

// With several voices, any note-on for a key not yet held marks a voice. With one voice, a mark
// needs both an event that will restart it under the key priority and a sound that asks for a
// reset, through a Key reset envelope or phase sync.
TEST(NoteHandling, LookAheadMarksTheVoiceTheEventWillRestart) {
    const LookAheadCase cases[] = {
        {"poly: the free voice is forced",
         2,
         priorityLast,
         false,
         false,
         {},
         NoteOnMsg(0, 60, 100),
         {1, 0}},
        {"poly: the voice to be stolen is forced",
         2,
         priorityLast,
         false,
         false,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 62, 100)},
         NoteOnMsg(0, 64, 100),
         {1, 0}},
        {"poly: a held key marks nothing",
         2,
         priorityLast,
         true,
         true,
         {NoteOnMsg(0, 60, 100)},
         NoteOnMsg(0, 60, 100),
         {0, 0}},
        {"poly: a note-off marks nothing",
         2,
         priorityLast,
         true,
         true,
         {NoteOnMsg(0, 60, 100)},
         NoteOffMsg(0, 60),
         {0, 0}},
        {"another channel marks nothing",
         2,
         priorityLast,
         false,
         false,
         {},
         NoteOnMsg(1, 60, 100),
         {0, 0}},
        {"mono: a plain sound needs no reset",
         1,
         priorityLast,
         false,
         false,
         {},
         NoteOnMsg(0, 60, 100),
         {0, 0}},
        {"mono: a Key reset envelope asks for a reset",
         1,
         priorityLast,
         true,
         false,
         {},
         NoteOnMsg(0, 60, 100),
         {1, 0}},
        {"mono: phase sync asks for a reset on legato",
         1,
         priorityLast,
         false,
         true,
         {NoteOnMsg(0, 60, 100)},
         NoteOnMsg(0, 64, 100),
         {1, 0}},
        {"mono Low: a higher key will be ignored",
         1,
         priorityLow,
         true,
         false,
         {NoteOnMsg(0, 60, 100)},
         NoteOnMsg(0, 64, 100),
         {0, 0}},
        {"mono Low: a lower key takes over",
         1,
         priorityLow,
         true,
         false,
         {NoteOnMsg(0, 60, 100)},
         NoteOnMsg(0, 55, 100),
         {1, 0}},
        {"mono High: a lower key will be ignored",
         1,
         priorityHigh,
         true,
         false,
         {NoteOnMsg(0, 60, 100)},
         NoteOnMsg(0, 55, 100),
         {0, 0}},
        {"mono: a note-off with a fallback key held",
         1,
         priorityLow,
         true,
         false,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 100)},
         NoteOffMsg(0, 60),
         {1, 0}},
        {"mono: velocity 0 counts as the note-off",
         1,
         priorityLow,
         true,
         false,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 100)},
         NoteOnMsg(0, 60, 0),
         {1, 0}},
        {"mono Last: a note-off has no fallback",
         1,
         priorityLast,
         true,
         false,
         {NoteOnMsg(0, 60, 100), NoteOnMsg(0, 64, 100)},
         NoteOffMsg(0, 64),
         {0, 0}},
        {"mono: only the released key is held",
         1,
         priorityLow,
         true,
         false,
         {NoteOnMsg(0, 60, 100)},
         NoteOffMsg(0, 60),
         {0, 0}},
    };
    for (const LookAheadCase& c : cases) {
        auto s = MakeSynth();
        // The second part listens on channel index 5, which no case uses, so its voice can neither
        // take a note nor receive a mark.
        SetupParts(*s, {{0, 0, c.voices}, {1, 5, 1}});
        Engine& e = s->engine;
        e.partSlots[0].SetI(slotKeyPriority, c.priority);
        e.partSlots[0].SetF(slotPhaseSync, c.phaseSync ? 1.0f : 0.0f);
        // The mode is set on envelope 2, not on the first one, so the look-ahead has to examine
        // the later envelopes as well.
        SetTriggerMode(*s, 0, 2, c.keyResetEnvelope ? keyReset : keyTrigger);
        for (uint32_t m : c.before) Deliver(*s, m);
        // Playing the earlier notes may have changed the flags. Clearing them on every voice makes
        // a later mark the work of the look-ahead alone.
        for (int v = 0; v < numVoices; ++v) e.voiceAudio[v].resetRequest = resetIdle;

        NoteLookAhead(*s, c.lookAhead);
        EXPECT_EQ(ResetFlag(*s, 0), c.flags[0]) << c.name;
        EXPECT_EQ(ResetFlag(*s, 1), c.flags[1]) << c.name;
    }
}

// Through the control tick: the look-ahead marks the voice in the first tick,
// the note-on restarts it in the third, and that tick's audio handoff
// completes the reset.
TEST(NoteHandling, RestartMarkLeadsTheNoteOnByTwoTicks) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2}});
    Push(*s, NoteOnMsg(0, 60, 100));
    RunTicks(*s, 1);
    EXPECT_EQ(ResetFlag(*s, 0), resetRequested);
    EXPECT_EQ(Gate(*s, 0), 0);
    RunTicks(*s, 1);
    EXPECT_EQ(ResetFlag(*s, 0), resetRequested);
    // In this tick the flag passes from requested through restarted to idle, so the middle state
    // cannot be seen from outside the tick.
    RunTicks(*s, 1);
    EXPECT_EQ(Gate(*s, 0), 1);
    EXPECT_EQ(ResetFlag(*s, 0), resetIdle);
}

// A note-off and a note-on arriving together with both voices held: the
// look-ahead cannot know that the note-off will free voice 1 and marks voice 0
// for stealing. Voice 0 keeps its held key, so its mark is withdrawn once the
// note-on has run, instead of keeping the held note faded out for good.
TEST(NoteHandling, MispredictedRestartMarkIsWithdrawn) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2}});
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(0, 62, 100));
    // The order of the two pushes matters: the note-off must run first to free voice 1, which the
    // note-on then takes instead of stealing voice 0.
    Push(*s, NoteOffMsg(0, 62));
    Push(*s, NoteOnMsg(0, 64, 100));
    RunTicks(*s, 2);
    EXPECT_EQ(ResetFlag(*s, 0), resetRequested) << "marked until its note-on has run";
    RunTicks(*s, 1);
    EXPECT_EQ(Note(*s, 1), 64);
    EXPECT_EQ(Note(*s, 0), 60);
    EXPECT_EQ(Gate(*s, 0), 1);
    // The flag is read one tick after the note-on ran, so the test does not demand that the mark
    // is gone within the same tick.
    RunTicks(*s, 1);
    EXPECT_EQ(ResetFlag(*s, 0), resetIdle);
}

TEST(NoteHandling, NoteOnRecordsTheHeldKeyMap) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 0, 2, -1, 60}, {1, 0, 2, 60, 127}});
    Deliver(*s, NoteOnMsg(0, 50, 80));
    Deliver(*s, NoteOffMsg(0, 50));
    // A reference, not a copy, so the checks after the next note-on read the updated map.
    const PartKeys& keys = s->control.heldKeys.parts[0];
    // A released key is kept apart from one that is up until the next note-on of the part, which
    // turns 50 from released into up.
    EXPECT_EQ(keys.state[50], keyReleased);
    Deliver(*s, NoteOnMsg(0, 52, 90));
    EXPECT_EQ(keys.state[52], keyHeld);
    EXPECT_EQ(keys.velocity[52], 90);
    EXPECT_EQ(keys.state[50], keyUp) << "a note-on clears the part's released keys";
    EXPECT_EQ(keys.newKey, 1);
    EXPECT_EQ(keys.lastKey, 52);
    EXPECT_EQ(keys.lastVelocity, 90);
    EXPECT_EQ(s->control.heldKeys.parts[1].state[52], keyUp) << "outside part 1's range";
}

// A learn request is armed per channel and used up by the first note-on there, which stores the
// key and calls the waiter.
TEST(NoteHandling, KeyLearnAnswersTheWaitingDialogOnce) {
    auto s = MakeSynth();
    SetupParts(*s, {{0, 3, 1}});
    struct Answer {
        int channel = -1, key = -1, calls = 0;
    } answer;
    HeldKeyMap& map = s->control.heldKeys;
    // The callback captures nothing and reaches its result through the context pointer, so answer
    // has to live as long as notes can arrive. The waiter is in place before the request is
    // raised.
    map.learnWaiter[3] = {[](void* ctx, int channel, int key) {
                              auto* a = static_cast<Answer*>(ctx);
                              a->channel = channel;
                              a->key = key;
                              ++a->calls;
                          },
                          &answer};
    map.learnRequest[3].store(1);
    Deliver(*s, NoteOnMsg(2, 40, 100));
    EXPECT_EQ(answer.calls, 0) << "another channel";
    Deliver(*s, NoteOnMsg(3, 45, 100));
    // The request is back at 0 by now, so key 47 neither calls the waiter again nor replaces the
    // learned 45.
    Deliver(*s, NoteOnMsg(3, 47, 100));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.channel, 3);
    EXPECT_EQ(answer.key, 45);
    EXPECT_EQ(map.learnedKey[3].load(), 45);
    EXPECT_EQ(map.learnRequest[3].load(), 0);
}

}  // namespace
}  // namespace zendari
