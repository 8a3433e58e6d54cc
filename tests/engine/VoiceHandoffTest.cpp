// The per-tick audio handoff of the sources, mixer, shaper and amplifier:
// every ramp reaches its target after one tick of voice samples at each
// subsampling step (float ramps exactly, integer ramps to within the bits
// the shift drops), and the volume fades while a voice waits for its reset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VoiceRig.h"

namespace zendari {
namespace {

using test::VoiceRig;

// The tolerance covers the rounding of repeated additions. The absolute part carries small
// targets: for 0.00001 the relative part alone would be 2e-11.
void ExpectReached(const FloatRamp& r, double target, const std::string& what) {
    EXPECT_NEAR(r.value, target, 2e-6 * std::abs(target) + 1e-6) << what;
}

// 0 <= target - value < 2^shift: the shifted increment drops the low bits.
void ExpectReached(const IntRamp& r, double target, int shift, const std::string& what) {
    // A difference of 100 at shift 5 adds 3 per sample, 96 after 32 samples, and leaves a gap of
    // 4, below 32. The lower bound of -1 allows one unit of rounding in the expected target.
    const double gap = target - double(r.value);
    EXPECT_GE(gap, -1.0) << what;
    EXPECT_LT(gap, std::ldexp(1.0, shift)) << what;
}

TEST(VoiceHandoff, RampsReachTheirTargetsInOneTick) {
    // Detune weights of the six MultiOsc voices. With a detune of 0.5 the first gives (0.5 *
    // 0.46757999 + 1) * 131072, about 161715.
    const double spread[6] = {0.46757999, 0.41637999, 0.03584, -0.04437, -0.15017, -0.42491};
    for (int code : {0, 1, 2}) {
        const std::string at = ", subsampling code " + std::to_string(code);
        // A new rig for each code makes the ramps start from their initial state, not from targets
        // already reached.
        VoiceRig rig;
        rig.SetSubsampling(code);
        VoiceControl& vc = rig.vc;
        for (int osc = 0; osc < 3; ++osc) vc[vc::osc1Pitch + osc] = 0.625f;  // 2^17 per sample
        vc[vc::multiOscPitch] = 0.625f;
        vc[slotMultiOscDetune] = 0.5f;
        vc[slotOsc1Wm] = 0.3f;
        vc[slotOsc2Wm] = -0.3f;
        vc[slotMultiOscWm] = 0.6f;
        vc[slotOsc2FmAmount] = 0.25f;
        vc[slotOsc3FmAmount] = 0.5f;
        for (int i = 0; i < 5; ++i) vc[slotMixLevel1 + i] = 0.1f * float(i + 1);
        vc[slotShaperLevel] = 0.6f;
        vc[slotAmpVolume] = 0.7f;
        vc[slotAmpPanning] = 0.8f;
        vc[slotAmpOverdrive] = 0.9f;
        rig.e.partTargets[0].SetF(slotAmpOverdrive, 0.9f);
        rig.slots.SetI(slotOsc1WmRef, sigOsc1);
        rig.slots.SetI(slotOsc2WmRef, sigOsc2);
        rig.slots.SetI(slotMultiOscWmOn, 1);
        rig.Route(slotOsc2FmSource, sigOsc1);
        rig.Route(slotOsc3FmSource, sigOsc1);
        // The oscillators feed the mixer, the mixer the shaper and the shaper the amplifier, so no
        // module whose ramps are checked is left without a reader.
        const int32_t inputs[5] = {sigOsc2, sigOsc3, sigMultiOsc, sigOsc1Sub, sigPink};
        for (int i = 0; i < 5; ++i) rig.Route(slotMixSource1 + i, inputs[i]);
        rig.Route(slotShaperSource, sigMixer);
        rig.Route(slotAmpSource, sigShaper);
        rig.Settle(1);

        const VoiceAudio& va = rig.va;
        // Codes 0, 1 and 2 give shifts 5, 4 and 3, so an integer ramp may stay short by less than
        // 32, 16 or 8.
        const int shift = 5 - code;
        for (int i = 0; i < 5; ++i)
            ExpectReached(va.mixGain[i], 0.1 * (i + 1), "mixer gain " + std::to_string(i + 1) + at);
        ExpectReached(va.shaperGain, 0.6, "shaper gain" + at);
        ExpectReached(va.volume, 0.7, "volume" + at);
        ExpectReached(va.pan, 0.8, "pan" + at);
        // The gain ramps in steps of the clip table, so 0.9 becomes 1843.2.
        ExpectReached(va.overdriveGain, 0.9 * 2048, "overdrive gain" + at);
        ExpectReached(va.osc2Fm, 0.25 * 8388608 * 5.093066215515137, "OSC2 FM depth" + at);
        ExpectReached(va.osc3Fm, 0.5 * 8388608 * 5.093066215515137, "OSC3 FM depth" + at);
        ExpectReached(va.osc1Inc, 131072, shift, "OSC1 increment" + at);
        ExpectReached(va.osc2Inc, 131072, shift, "OSC2 increment" + at);
        ExpectReached(va.osc3Inc, 131072, shift, "OSC3 increment" + at);
        // A width of 0 lies at 8388608, half of the 24-bit phase. The width 0.3 moves it to
        // 10905190 and -0.3 to 5872026.
        ExpectReached(va.osc1Pulse, std::nearbyint(0.3 * 8388608 + 8388608), shift,
                      "OSC1 pulse offset" + at);
        ExpectReached(va.osc2Pulse, std::nearbyint(-0.3 * 8388608 + 8388608), shift,
                      "OSC2 pulse offset" + at);
        ExpectReached(va.multiPulse, std::nearbyint(0.6 * 8388608 + 8388608), shift,
                      "MultiOsc pulse offset" + at);
        for (int m = 0; m < 6; ++m)
            ExpectReached(va.multi[m].inc, std::nearbyint((0.5 * spread[m] + 1) * 131072), shift,
                          "MultiOsc increment " + std::to_string(m + 1) + at);
        // The band comes from the increment's bits above 16: 131072 >> 16 is 2, and band 2 covers
        // 2 and 3. Each shape takes eight consecutive bands.
        EXPECT_EQ(va.oscBand[0], uint32_t(waveSawtooth * 8 + 2)) << "2^17 reads band 2" << at;
    }
}

TEST(VoiceHandoff, VolumeFadesWhileTheVoiceWaitsForItsReset) {
    for (int32_t request : {resetIdle, resetRequested}) {
        VoiceRig rig;
        rig.vc[slotAmpVolume] = 0.7f;
        // Starting between the two targets makes the cases move in opposite directions, up to 0.7
        // or down to 0.00001, so a volume that stands still fails both.
        rig.va.volume.value = 0.5f;
        rig.va.resetRequest = request;
        rig.Settle(1);
        ExpectReached(rig.va.volume, request == resetRequested ? 0.00001 : 0.7,
                      "reset request " + std::to_string(request));
    }
}

}  // namespace
}  // namespace zendari
