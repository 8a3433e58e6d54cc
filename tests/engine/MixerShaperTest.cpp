// Mixer sums and guard, the "NONE" input, the ring modulator's product, the
// shaper's table ends and its DC blocker.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VoiceRig.h"

namespace zendari {
namespace {

using test::MagnitudeAt;
using test::PitchForHz;
using test::sampleRate;
using test::VoiceRig;

TEST(Mixer, SubSumsSumAndGuard) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        float signal[5];
        FloatRamp gain[5];
        bool inputs45;
        float sub13, sub45, mixer;
    };
    const FloatRamp one{1.0f, 0.0f};
    const Case cases[] = {
        {"five weighted inputs",
         {1, 2, 3, 4, 5},
         {{0.5f, 0}, {0.25f, 0}, {0.125f, 0}, {1, 0}, {2, 0}},
         true,
         1.375f,
         14.0f,
         15.375f},
        {"gains advance before use",
         {1, 1, 1, 1, 1},
         {{0, 0.5f}, {0, 0.25f}, {0, 0}, {0, 1}, {0, 0}},
         true,
         0.75f,
         1.0f,
         1.75f},
        {"inputs 4 and 5 off: Sub 4-5 keeps its value",
         {1, 2, 3, 4, 5},
         {one, one, one, one, one},
         false,
         6.0f,
         7.0f,
         6.0f},
        {"a sum of exactly 32 is cut",
         {16, 16, 0, 0, 0},
         {one, one, one, one, one},
         true,
         32.0f,
         0.0f,
         0.0f},
        {"a sum of -32 is cut",
         {-32, 0, 0, 0, 0},
         {one, one, one, one, one},
         true,
         -32.0f,
         0.0f,
         0.0f},
        {"a sum just below 32 passes",
         {31.99f, 0, 0, 0, 0},
         {one, one, one, one, one},
         true,
         31.99f,
         0.0f,
         31.99f},
        {"the sub-sums are not guarded",
         {40, 0, 0, -10, 0},
         {one, one, one, one, one},
         true,
         40.0f,
         -10.0f,
         30.0f},
        {"guarded sum of unguarded sub-sums",
         {20, 0, 0, 20, 0},
         {one, one, one, one, one},
         true,
         20.0f,
         20.0f,
         0.0f},
        {"a NaN input is cut", {nan, 0, 0, 0, 0}, {one, one, one, one, one}, true, nan, 0.0f, 0.0f},
    };
    const int32_t inputs[5] = {sigOsc1, sigOsc2, sigOsc3, sigWhite, sigPink};
    MixPartParams p;
    for (int i = 0; i < 5; ++i) p.mix[i] = inputs[i];
    for (const Case& c : cases) {
        VoiceAudio va;
        va.signal[sigSub45] = 7.0f;
        for (int i = 0; i < 5; ++i) {
            va.signal[inputs[i]] = c.signal[i];
            va.mixGain[i] = c.gain[i];
        }
        RenderMixer(va, p, c.inputs45);
        if (std::isnan(c.sub13))
            EXPECT_TRUE(std::isnan(va.signal[sigSub13])) << c.name;
        else
            EXPECT_FLOAT_EQ(va.signal[sigSub13], c.sub13) << c.name;
        EXPECT_FLOAT_EQ(va.signal[sigSub45], c.sub45) << c.name;
        EXPECT_FLOAT_EQ(va.signal[sigMixer], c.mixer) << c.name;
    }
}

// Five inputs on "NONE" at full level: the mixer carries only the null signal.
TEST(Mixer, NoneInputsCarryOnlyTheNullSignal) {
    VoiceRig rig;
    for (int i = 0; i < 5; ++i) rig.vc[slotMixLevel1 + i] = 1.0f;
    rig.Route(slotAmpSource, sigSub45);  // runs the whole mixer
    const std::vector<float> x = rig.Record(sigMixer, 4096);
    EXPECT_LT(test::Peak(x), 5.0 * std::ldexp(1.0, -31));
    EXPECT_GT(test::Peak(x), 0.0);
}

// "Sub 1-3" on mixer inputs 1 and 4: input 1 reads it one sample late (it is
// written after inputs 1 to 3 are read), input 4 reads the value of the same
// sample (written before inputs 4 and 5 are read). So after every block,
// rendered block-wise with the mixer feeding itself back, Sub 4-5 is
// g4 * Sub 1-3 of the last sample, with input 5 at level 0.
TEST(Mixer, InputFourReadsSub13OfTheSameSample) {
    VoiceRig rig;
    rig.vc[vc::osc1Pitch] = PitchForHz(440.0);
    rig.Route(slotMixSource1, sigSub13);
    rig.Route(slotMixSource1 + 1, sigOsc1);
    rig.Route(slotMixSource1 + 3, sigSub13);
    rig.Route(slotRingSource1, sigMixer);  // the mixer sum in use: inputs 4 and 5 run
    rig.vc[slotMixLevel1] = 0.5f;
    rig.vc[slotMixLevel1 + 1] = 1.0f;
    rig.vc[slotMixLevel1 + 3] = 0.75f;
    for (int block = 0; block < 8; ++block) {
        rig.RenderBlock();
        const VoiceAudio& va = rig.va;
        ASSERT_GT(va.mixGain[3].value, 0.0f);
        ASSERT_EQ(va.mixGain[4].value, 0.0f);
        EXPECT_EQ(va.signal[sigSub45], va.mixGain[3].value * va.signal[sigSub13])
            << "block " << block;
        EXPECT_EQ(va.signal[sigMixer], va.signal[sigSub13] + va.signal[sigSub45])
            << "block " << block;
    }
    EXPECT_NE(rig.va.signal[sigSub13], 0.0f);
}

// The product of two sines holds only their sum and difference frequencies,
// at half amplitude each.
TEST(RingModulator, MultipliesItsTwoSources) {
    VoiceRig rig;
    rig.slots.SetI(slotOsc1Waveform, waveSine);
    rig.slots.SetI(slotOsc2Waveform, waveSine);
    rig.vc[vc::osc1Pitch] = PitchForHz(440.0);
    rig.vc[vc::osc1Pitch + 1] = PitchForHz(1000.0);
    rig.Route(slotRingSource1, sigOsc1);
    rig.Route(slotRingSource2, sigOsc2);
    rig.Observe(sigRingmod);
    rig.Settle(2);
    const std::vector<float> x = rig.Record(sigRingmod, 44100);
    EXPECT_NEAR(MagnitudeAt(x, 560.0, sampleRate), 0.5, 0.01);
    EXPECT_NEAR(MagnitudeAt(x, 1440.0, sampleRate), 0.5, 0.01);
    EXPECT_LT(MagnitudeAt(x, 440.0, sampleRate), 0.01);
    EXPECT_LT(MagnitudeAt(x, 1000.0, sampleRate), 0.01);
}

// "Shape 1" at u = +-1: the Chebyshev sum with c_0 = 0.34 and c_i = s_i / i,
// where T_i(1) = 1 and T_i(-1) = (-1)^i.
double Shape1AtEnd(int side) {
    double sum = 0.34;
    for (int i = 1; i <= 126; ++i) {
        const double sign = (i % 4 == 1 || i % 4 == 2) ? -1.0 : 1.0;
        sum += sign / i * (side < 0 && i % 2 ? -1.0 : 1.0);
    }
    return sum;
}

// Level 1 and an input of +-1 read the table ends; inputs beyond, however
// large, read the flat end segment of their own side. The first output of a
// fresh DC blocker is 0.9995 of the curve value.
TEST(WaveShaper, ReadsItsTableEnds) {
    struct Case {
        int shaper;
        float input;
        double curve;
    };
    const double plusEnd = Shape1AtEnd(+1), minusEnd = Shape1AtEnd(-1);
    const Case cases[] = {
        {0, 1.0f, plusEnd},
        {0, 1.5f, plusEnd},
        {0, 1e7f, plusEnd},
        {0, -1.0f, minusEnd},
        {0, -3.0f, minusEnd},
        {0, -1e7f, minusEnd},
        {7, 1.0f, std::cos(5 * std::numbers::pi)},                         // "FM 1"
        {13, -1.0f, 2 * std::pow(std::cos(3 * std::numbers::pi), 2) - 1},  // "Free 1"
    };
    ASSERT_GT(std::abs(plusEnd - minusEnd), 0.1);
    for (const Case& c : cases) {
        VoiceAudio va;
        MixPartParams p;
        p.shaperSource = sigOsc1;
        p.shaper = c.shaper;
        va.shaperGain = FloatRamp{1.0f, 0.0f};
        va.signal[sigOsc1] = c.input;
        RenderShaper(va, test::Tables(), p);
        EXPECT_NEAR(va.signal[sigShaper], 0.9995 * c.curve, 2e-6 * std::abs(c.curve) + 1e-6)
            << "shaper " << c.shaper << ", input " << c.input;
    }
}

// A constant input: the curve value y, then y * 0.9995^n after n samples, so
// the output falls to 1/e in about 2000 samples.
TEST(WaveShaper, DcBlockerRemovesAConstantWithItsTimeConstant) {
    VoiceAudio va;
    MixPartParams p;
    p.shaperSource = sigOsc1;
    p.shaper = 7;  // "FM 1": cos(5 pi u)
    va.shaperGain = FloatRamp{1.0f, 0.0f};
    const double y = std::cos(5 * std::numbers::pi * 0.25);
    for (int n = 1; n <= 8000; ++n) {
        va.signal[sigOsc1] = 0.25f;
        RenderShaper(va, test::Tables(), p);
        if (n == 1 || n == 2000 || n == 8000) {
            EXPECT_NEAR(va.signal[sigShaper], y * std::pow(0.9995, n), 2e-3 * std::abs(y))
                << "sample " << n;
        }
    }
    EXPECT_NEAR(va.signal[sigShaper] / y, std::exp(-4.0), 0.002);
}

}  // namespace
}  // namespace zendari
