// The amplifier: DC blocker, overdrive through the clip curve and its fixed
// ends, the overdrive's off value, bit reduction, panning into the bus, the
// peak register and the silence counter that ends a voice's rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FilterRouting.h"
#include "VoiceRig.h"

namespace zendari {
namespace {

using test::pitchA440;
using test::VoiceRig;

// One amplifier sample from a fresh voice record at volume 1, pan 1 (left).
struct AmpSample {
    float left, right, source;
};

AmpSample AmplifyOnce(VoiceAudio& va, float input, bool overdrive, uint32_t bitMask = 0) {
    AmpPartParams p;
    p.source = sigOsc1;
    p.bitMask = bitMask;
    va.volume = FloatRamp{1.0f, 0.0f};
    va.pan = FloatRamp{1.0f, 0.0f};
    va.signal[sigOsc1] = input;
    StereoFrame frame;
    int32_t silence = 0;
    float peak = 0.0f;
    RenderAmplifier(va, test::Tables(), p, overdrive, frame, silence, peak);
    return {frame.left, frame.right, va.signal[sigOsc1]};
}

// The clip curve: 4/3 u up to u = 0.5, then 1 - 4/3 (1 - u)^2, 1 from u = 1
// on, odd; u = overdrive value * input (after the DC blocker's first step).
double ClipCurve(double u) {
    const double a = std::abs(u);
    const double y =
        a < 0.5 ? 4.0 / 3.0 * a : (a < 1.0 ? 1.0 - 4.0 / 3.0 * (1 - a) * (1 - a) : 1.0);
    return u < 0 ? -y : y;
}

TEST(Amplifier, OverdriveFollowsTheClipCurveAndHoldsItsEnds) {
    struct Case {
        float overdrive, input;
    };
    const Case cases[] = {{0.75f, 0.1f},  {1.0f, 0.375f}, {1.0f, 0.75f},
                          {1.0f, -0.75f}, {2.0f, 0.4f},   {1.0f, 2.0f},
                          {1.0f, -2.0f},  {1.0f, 1e7f},   {1.0f, -1e7f}};
    for (const Case& c : cases) {
        VoiceAudio va;
        va.overdriveGain = FloatRamp{c.overdrive * 2048.0f, 0.0f};
        const AmpSample s = AmplifyOnce(va, c.input, true);
        const double u = c.overdrive * (c.input * 0.9995);
        EXPECT_NEAR(s.left, ClipCurve(u), 1e-5)
            << "overdrive " << c.overdrive << ", input " << c.input;
        EXPECT_EQ(s.right, 0.0f);
    }
}

// The DC blocker: d = 0.9995 d + 0.0005 x, output x - d, written back into
// the source's own field; a constant decays to 1/e in about 2000 samples.
TEST(Amplifier, DcBlockerRewritesItsSourceAndRemovesAConstant) {
    VoiceAudio va;
    for (int n = 1; n <= 4000; ++n) {
        const AmpSample s = AmplifyOnce(va, 0.5f, false);
        EXPECT_EQ(s.source, s.left) << "sample " << n;
        if (n == 1 || n == 2000 || n == 4000) {
            EXPECT_NEAR(s.left, 0.5 * std::pow(0.9995, n), 1e-3 * 0.5) << "sample " << n;
        }
    }
}

// "Bit reducer" n keeps multiples of 2^n / 65536 ("1bit", n = 15: of 0.5),
// within one step of the input.
TEST(Amplifier, BitReducerLeavesOnlyMultiplesOfItsStep) {
    for (int n : {1, 8, 15}) {
        const double step = std::ldexp(1.0, n) / 65536.0;
        for (int i = -500; i <= 500; ++i) {
            VoiceAudio va;
            const float input = float(i) / 450.0f;
            const AmpSample s = AmplifyOnce(va, input, false, ~0u << n);
            const double q = s.left / step;
            EXPECT_NEAR(q, std::round(q), 1e-6) << "bits " << n << ", input " << input;
            EXPECT_LE(std::abs(s.left - input * 0.9995), step) << "bits " << n;
        }
    }
}

// A full-scale sine through the amplifier: "AMP Overdrive" at its off value
// 0.7 leaves the overdrive skipped (the peak stays 1); at 0.75 the clip
// curve's 1 - 4/3 (1 - 0.75)^2 is the peak.
TEST(Amplifier, OverdriveAtItsOffValueIsSkipped) {
    struct Case {
        float overdrive;
        double peak;
    };
    for (const Case c : {Case{0.7f, 1.0}, Case{0.75f, ClipCurve(0.75)}}) {
        VoiceRig rig;
        rig.slots.SetI(slotOsc1Waveform, waveSine);
        rig.vc[vc::osc1Pitch] = pitchA440;
        rig.vc[slotAmpOverdrive] = c.overdrive;
        rig.e.partTargets[0].SetF(slotAmpOverdrive, c.overdrive);
        rig.Route(slotAmpSource, sigOsc1);
        double peak = 0.0;
        for (int block = 0; block < 200; ++block) {
            const PartBus bus = rig.RenderBlock();
            if (block >= 100)
                for (int f = 0; f < blockFrames; ++f) peak = std::max(peak, double(bus[f].left));
        }
        EXPECT_NEAR(peak, c.peak, 2e-3) << "overdrive " << c.overdrive;
    }
}

// Panning p: left = p * g, right = (1 - p) * g; pan 1 is left only, 0 right
// only. The amplifier peak register holds the largest squared level.
TEST(Amplifier, PanSplitsTheVoiceBetweenLeftAndRight) {
    for (float pan : {1.0f, 0.0f, 0.25f}) {
        VoiceRig rig;
        rig.slots.SetI(slotOsc1Waveform, waveSine);
        rig.vc[vc::osc1Pitch] = pitchA440;
        rig.vc[slotAmpPanning] = pan;
        rig.vc[slotAmpVolume] = 0.5f;
        rig.Route(slotAmpSource, sigOsc1);
        for (int block = 0; block < 100; ++block) rig.RenderBlock();
        rig.slots.SetF(slotPeakAmp, 0.0f);
        double left = 0.0, right = 0.0;
        for (int block = 0; block < 50; ++block) {
            const PartBus bus = rig.RenderBlock();
            for (int f = 0; f < blockFrames; ++f) {
                left += std::abs(bus[f].left);
                right += std::abs(bus[f].right);
                if (pan == 1.0f) {
                    EXPECT_EQ(bus[f].right, 0.0f);
                }
                if (pan == 0.0f) {
                    EXPECT_EQ(bus[f].left, 0.0f);
                }
            }
        }
        EXPECT_NEAR(left / (left + right), pan, 1e-5) << "pan " << pan;
        EXPECT_NEAR(rig.slots.F(slotPeakAmp), 0.25, 2e-3) << "pan " << pan;
    }
}

// The peak registers hold the largest squared value of all the part's voices.
// Two voices of a 440 Hz sine at levels 1 and 0.25 run through Filter 1 in a
// feedback loop (the mixer takes Filter 1 back, so mixer, filter and
// amplifier run side by side, sample by sample): whichever of them is
// rendered with the other, the registers hold what the louder one gives
// alone.
TEST(Amplifier, PeakRegistersHoldTheLoudestVoiceOfAFeedbackLoop) {
    struct Peaks {
        float filter, amp;
    };
    auto render = [](bool loud, bool quiet) {
        VoiceRig rig;
        rig.e.voiceLimit.store(2);
        rig.e.voicePart.SetI(1, 0);
        rig.slots.SetI(slotOsc1Waveform, waveSine);
        rig.slots.SetI(slotFilter1Type, 0);
        WriteFilterTypeRouting(rig.slots, 0, 0);
        rig.Route(slotMixSource1, sigOsc1);
        rig.Route(slotMixSource1 + 1, sigFilter1);
        rig.Route(slotFilter1Source, sigMixer);
        rig.Route(slotAmpSource, sigFilter1);
        for (int v = 0; v < 2; ++v) {
            VoiceControl& c = rig.e.voiceControl[v];
            c = rig.vc;
            c[vc::osc1Pitch] = pitchA440;
            c[slotMixLevel1] = v == 0 ? 1.0f : 0.25f;
            c[slotMixLevel1 + 1] = 0.5f;
            c[slotFilter1Cutoff] = 0.7f;
            c[slotFilter1Drive] = 1.0f;
        }
        rig.e.voiceSilence[0] = loud ? 0 : silenceLimit;
        rig.e.voiceSilence[1] = quiet ? 0 : silenceLimit;
        for (int block = 0; block < 20; ++block) {
            UpdateDerivedSlots(rig.slots);
            for (int v = 0; v < 2; ++v) AudioHandoff(rig.e, v);
            RenderVoices(rig.e);
        }
        return Peaks{rig.slots.F(slotPeakFilter1), rig.slots.F(slotPeakAmp)};
    };
    const Peaks both = render(true, true), loud = render(true, false);
    const Peaks quiet = render(false, true);
    ASSERT_GT(loud.filter, quiet.filter);
    ASSERT_GT(loud.amp, quiet.amp);
    EXPECT_EQ(both.filter, loud.filter);
    EXPECT_EQ(both.amp, loud.amp);
}

// A voice counts its voice samples below the audible level; at 5001 it is no
// longer rendered (its OSC1 phase stops). Step 1 renders 32 voice samples per
// block, so the last block rendered is the 157th; step 2 renders 16, the
// 313th. An audible voice keeps its counter at 0.
TEST(Amplifier, VoiceSilentFor5001SamplesIsNoLongerRendered) {
    struct Case {
        std::string name;
        int32_t ampSource;
        int subsampling, lastBlock;
    };
    const Case cases[] = {
        {"silent, step 1", sigNull, 0, 157},
        {"silent, step 2", sigNull, 1, 313},
        {"audible", sigOsc1, 0, 400},
    };
    for (const Case& c : cases) {
        VoiceRig rig;
        rig.SetSubsampling(c.subsampling);
        rig.vc[vc::osc1Pitch] = pitchA440;
        rig.Observe(sigOsc1);
        rig.Route(slotAmpSource, c.ampSource);
        int lastRendered = 0;
        for (int block = 1; block <= 400; ++block) {
            const uint32_t phase = rig.va.oscPhase[0];
            rig.RenderBlock();
            if (rig.va.oscPhase[0] != phase) lastRendered = block;
        }
        EXPECT_EQ(lastRendered, c.lastBlock) << c.name;
        if (c.ampSource != sigNull) {
            EXPECT_LT(rig.e.voiceSilence[0], 10) << c.name;
        }
    }
}

}  // namespace
}  // namespace zendari
