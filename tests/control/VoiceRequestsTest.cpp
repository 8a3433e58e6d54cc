// Voice-state requests posted for a part are carried out once, on every voice
// of that part and no other.
#include <gtest/gtest.h>

#include "PartSetup.h"
#include "TestSupport.h"
#include "VoiceRequests.h"

namespace zendari {
namespace {

using namespace test;

// Part 0 owns voices 0, 1; part 1 owns voices 2, 3.
class VoiceRequests : public ::testing::Test {
protected:
    // Fills all four voices with values that the requests below do not write, so any change shows
    // which voice, envelope or LFO was touched.
    void SetUp() override {
        SetupParts(*s, {{0, 0, 2}, {1, 1, 2}});
        for (int v = 0; v < 4; ++v) {
            VoiceControl& ctl = s->engine.voiceControl[v];
            for (int n = 0; n < 4; ++n) {
                ctl.SetI(vc::egState + vc::egWordStride * n, egDecay);
                ctl[vc::egTarget + vc::egWordStride * n] = 0.5f;
                ctl.SetU(vc::lfoPhase + n, 777);
            }
        }
    }
    uint32_t LfoPhase(int voice, int lfo) const {
        return s->engine.voiceControl[voice].U(vc::lfoPhase + lfo);
    }
    // GoogleTest builds a new fixture for each test, so posted requests and voice states do not
    // carry over from one test to the next.
    std::unique_ptr<Synth> s = MakeSynth();
};

TEST_F(VoiceRequests, EnvelopeRestartAndLfoResetReachOnlyThePartsVoices) {
    // Envelopes and LFOs have a request bit each, reached by shifting by an index from 0: here
    // envelope 1 and LFO 2. The messages below count from 1, so their EG 1 and LFO 4 are indexes 0
    // and 3.
    PostVoiceRequest(s->engine, 1, requestEgRestart << 1 | requestLfoReset << 2);
    ServiceVoiceRequests(*s);
    for (int v : {2, 3}) {
        // A restart puts the envelope into release towards a target just above zero, and an LFO
        // reset writes 1 << 24 rather than 0.
        EXPECT_EQ(EnvelopeState(*s, v, 1), egRelease) << "voice " << v;
        EXPECT_FLOAT_EQ(EgTarget(*s, v, 1), 1e-11f);
        EXPECT_EQ(EnvelopeState(*s, v, 0), egDecay) << "voice " << v << ", EG 1 not asked";
        EXPECT_EQ(LfoPhase(v, 2), 1u << 24) << "voice " << v;
        EXPECT_EQ(LfoPhase(v, 3), 777u) << "voice " << v << ", LFO 4 not asked";
    }
    for (int v : {0, 1}) {
        EXPECT_EQ(EnvelopeState(*s, v, 1), egDecay) << "voice " << v << " of another part";
        EXPECT_EQ(LfoPhase(v, 2), 777u);
    }

    // A phase other than the reset value makes a repeat visible: if the request were still posted,
    // the second call would replace the 5 with 1 << 24.
    s->engine.voiceControl[2].SetU(vc::lfoPhase + 2, 5);
    ServiceVoiceRequests(*s);
    EXPECT_EQ(LfoPhase(2, 2), 5u) << "a request is carried out once";
}

TEST_F(VoiceRequests, FilterAndFormantClearsAndCoefficientSnap) {
    const struct {
        uint32_t bits;
        bool filter1Cleared, filter2Cleared, formantCleared;
        // Clearing filter 1 also snaps filter 2, but clearing filter 2 snaps only itself. The
        // coefficient request snaps all three and leaves their states alone.
        int snap[3];  // filter 1, filter 2, formant
    } cases[] = {
        {requestFilter1Clear, true, false, false, {1, 1, 0}},
        {requestFilter2Clear, false, true, false, {0, 1, 0}},
        {requestFormantClear, false, false, true, {0, 0, 1}},
        {requestCoefficients, false, false, false, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        for (int v = 0; v < 4; ++v) {
            VoiceAudio& va = s->engine.voiceAudio[v];
            // Nothing in this loop renders audio, so snap flags from one case would still be set
            // in the next; the formant case, for one, expects both filter flags at 0.
            va = VoiceAudio{};
            va.filterState[0].s[0] = va.filterState[1].s[0] = 0.5f;
            va.formantState[0].out1 = 0.5f;
        }
        PostVoiceRequest(s->engine, 0, c.bits);
        ServiceVoiceRequests(*s);
        for (int v : {0, 1}) {
            const VoiceAudio& va = s->engine.voiceAudio[v];
            // A cleared state holds 1e-12, not 0, and the comparison is exact.
            EXPECT_EQ(va.filterState[0].s[0], c.filter1Cleared ? 1e-12f : 0.5f) << c.bits;
            EXPECT_EQ(va.filterState[1].s[0], c.filter2Cleared ? 1e-12f : 0.5f) << c.bits;
            EXPECT_EQ(va.formantState[0].out1, c.formantCleared ? 1e-12f : 0.5f) << c.bits;
            EXPECT_EQ(va.filterSnap[0], c.snap[0]) << c.bits;
            EXPECT_EQ(va.filterSnap[1], c.snap[1]) << c.bits;
            EXPECT_EQ(va.formantSnap, c.snap[2]) << c.bits;
        }
        // Three of the four requests set this flag in part 0, so it is a good witness for a
        // request that spills over into part 1.
        EXPECT_EQ(s->engine.voiceAudio[2].filterSnap[1], 0) << "voice of another part";
    }
}

// A kill posted together with an envelope restart leaves the envelopes off.
TEST_F(VoiceRequests, KillReleasesAndSwitchesEnvelopesOff) {
    Deliver(*s, NoteOnMsg(0, 60, 100));
    // The unshifted restart bit addresses envelope 0 and alone would leave it in egRelease, so the
    // kill has to prevail over it whatever else is posted in the same word.
    PostVoiceRequest(s->engine, 0, requestKill | requestEgRestart);
    ServiceVoiceRequests(*s);
    EXPECT_EQ(Gate(*s, 0), 0);
    for (int v : {0, 1}) {
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(EnvelopeState(*s, v, n), egOff) << "voice " << v << " EG " << n;
            EXPECT_FLOAT_EQ(EgOutput(*s, v, n), 0.0000001f);
        }
    }
    EXPECT_EQ(EnvelopeState(*s, 2, 0), egDecay);
}

// "Panic" from the user interface: a release that honours the pedal.
TEST_F(VoiceRequests, ReleaseHonoursTheSustainPedal) {
    Deliver(*s, ControllerMsg(0, 64, 127));
    Deliver(*s, NoteOnMsg(0, 60, 100));
    Deliver(*s, NoteOnMsg(1, 60, 100));
    // Only channel 0 has its pedal down. The gates of voices 0 and 2 both fall, but voice 0's
    // envelope stays in egDelay, where the note-on put it, while voice 2's goes to release.
    for (int p = 0; p < numParts; ++p) PostVoiceRequest(s->engine, p, requestRelease);
    ServiceVoiceRequests(*s);
    EXPECT_EQ(Gate(*s, 0), 0);
    EXPECT_EQ(EnvelopeState(*s, 0, 0), egDelay) << "pedal down: not released";
    EXPECT_EQ(Gate(*s, 2), 0);
    EXPECT_EQ(EnvelopeState(*s, 2, 0), egRelease);
}

}  // namespace
}  // namespace zendari
