// The voice's sources rendered sample by sample and measured: pitch, band
// limiting, hard sync, FM sidebands, pulse width and its clamps, the MultiOsc
// detune spread, the sub-harmonic pulses and the noise generators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "VoiceRig.h"

namespace zendari {
namespace {

using test::MagnitudeAt;
using test::pitchA440;
using test::PitchForHz;
using test::sampleRate;
using test::VoiceRig;

constexpr int waveformSlots[] = {slotOsc1Waveform, slotOsc2Waveform, slotOsc3Waveform,
                                 slotMultiOscWaveform};

void SetAllWaveforms(VoiceRig& rig, int shape) {
    for (int slot : waveformSlots) rig.slots.SetI(slot, shape);
}

double HzOf(uint32_t increment) {
    return increment * sampleRate / 16777216.0;
}

double Mean(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += v;
    return sum / double(x.size());
}

TEST(Oscillators, EachSourcePlaysItsPitch) {
    struct Case {
        std::string name;
        int32_t signal;
        int pitchWord;
        float pitch, common;
        double hz;
    };
    const Case cases[] = {
        {"OSC1", sigOsc1, vc::osc1Pitch, pitchA440, 0.0f, 440.0},
        {"OSC2", sigOsc2, vc::osc1Pitch + 1, pitchA440, 0.0f, 440.0},
        {"OSC3 a fifth up", sigOsc3, vc::osc1Pitch + 2, pitchA440 + 7.0f / 192, 0.0f,
         440.0 * std::pow(2.0, 7.0 / 12)},
        {"MultiOsc", sigMultiOsc, vc::multiOscPitch, pitchA440, 0.0f, 440.0},
        {"OSC1 with the common pitch offset", sigOsc1, vc::osc1Pitch, pitchA440, 12.0f / 192,
         880.0},
        {"MultiOsc with the common pitch offset", sigMultiOsc, vc::multiOscPitch, pitchA440,
         12.0f / 192, 880.0},
    };
    for (const Case& c : cases) {
        VoiceRig rig;
        SetAllWaveforms(rig, waveSine);
        rig.vc[c.pitchWord] = c.pitch;
        rig.vc[vc::pitchOffset] = c.common;
        rig.Observe(c.signal);
        rig.Settle(2);
        const std::vector<float> x = rig.Record(c.signal, 22050);
        EXPECT_NEAR(test::ZeroCrossingFrequency(x, sampleRate), c.hz, 0.12) << c.name;
        EXPECT_NEAR(test::Peak(x), c.signal == sigMultiOsc ? 0.333 * 5.75 : 1.0, 1e-3) << c.name;
    }
}

// Where a harmonic of a tone lands after sampling at 44100 Hz.
double Folded(double hz) {
    const double r = std::fmod(hz, sampleRate);
    return r > sampleRate / 2 ? sampleRate - r : r;
}

// At 2800 Hz the oscillator reads band 5 (five harmonics): harmonics 1..5 are
// there in the sawtooth's 1/k ratios, nothing of harmonics 6..15 appears,
// neither below Nyquist nor folded back.
TEST(Oscillators, HighSawtoothHoldsOnlyItsBandsHarmonics) {
    VoiceRig rig;
    rig.vc[vc::osc1Pitch] = PitchForHz(2800.0);
    rig.Observe(sigOsc1);
    rig.Settle(2);
    const std::vector<float> x = rig.Record(sigOsc1, 44100);
    const double f = HzOf(rig.va.osc1Inc.value);
    ASSERT_NEAR(f, 2800.0, 0.2);
    const double fundamental = MagnitudeAt(x, f, sampleRate);
    ASSERT_GT(fundamental, 0.3);
    for (int k = 2; k <= 5; ++k)
        EXPECT_NEAR(MagnitudeAt(x, k * f, sampleRate) / fundamental, 1.0 / k, 0.01)
            << "harmonic " << k;
    for (int k = 6; k <= 15; ++k)
        EXPECT_LT(MagnitudeAt(x, Folded(k * f), sampleRate), 1e-3 * fundamental)
            << "harmonic " << k << " at " << Folded(k * f) << " Hz";
}

// OSC1 at an increment of 2^24 / 128 wraps every 128 samples exactly; a
// synced follower restarts there, so its output repeats with that period
// although its own pitch is 2.7 times higher.
TEST(Oscillators, HardSyncRestartsTheFollowerAtEachOsc1Wrap) {
    struct Case {
        std::string name;
        int32_t follower;
        int syncSlot;
        bool sync;
    };
    const Case cases[] = {
        {"OSC2 synced", sigOsc2, slotOsc2Sync, true},
        {"OSC3 synced", sigOsc3, slotOsc3Sync, true},
        {"OSC2 free", sigOsc2, slotOsc2Sync, false},
    };
    constexpr int period = 128;
    for (const Case& c : cases) {
        VoiceRig rig;
        const float leader = 0.625f;  // increment 131072
        for (int osc = 0; osc < 3; ++osc)
            rig.vc[vc::osc1Pitch + osc] = leader + float(std::log2(2.7) / 16.0);
        rig.vc[vc::osc1Pitch] = leader;
        rig.slots.SetI(c.syncSlot, c.sync ? 1 : 0);
        rig.Route(slotRingSource1, sigOsc1);
        rig.Observe(c.follower);
        rig.Settle(8);  // past the ramps and the first wrap
        ASSERT_EQ(rig.va.osc1Inc.value, 131072u);
        const std::vector<float> x = rig.Record(c.follower, 40 * period);
        double largest = 0.0;
        for (std::size_t n = 0; n + period < x.size(); ++n)
            largest = std::max(largest, double(std::abs(x[n + period] - x[n])));
        if (c.sync)
            EXPECT_EQ(largest, 0.0) << c.name;
        else
            EXPECT_GT(largest, 0.5) << c.name;
    }
}

// Phase modulation of a sine carrier by a sine: an FM amount a is a
// modulation index of 16a radians, so the carrier and the sidebands at
// fc +- k fm have the magnitudes |J_k(16a)|.
TEST(Oscillators, FmAmountGivesBesselSidebands) {
    struct Case {
        std::string name;
        int32_t carrier;
        int sourceSlot, amountWord;
        int32_t source;
        float amount;
    };
    const Case cases[] = {
        {"OSC2 from OSC1, index 1", sigOsc2, slotOsc2FmSource, slotOsc2FmAmount, sigOsc1,
         1.0f / 16},
        {"OSC3 from OSC1, index 2", sigOsc3, slotOsc3FmSource, slotOsc3FmAmount, sigOsc1,
         2.0f / 16},
        {"OSC2 with source NONE", sigOsc2, slotOsc2FmSource, slotOsc2FmAmount, sigNull, 1.0f / 16},
    };
    for (const Case& c : cases) {
        VoiceRig rig;
        SetAllWaveforms(rig, waveSine);
        rig.vc[vc::osc1Pitch] = PitchForHz(200.0);
        rig.vc[vc::osc1Pitch + 1] = rig.vc[vc::osc1Pitch + 2] = PitchForHz(2000.0);
        rig.vc[c.amountWord] = c.amount;
        rig.Route(c.sourceSlot, c.source);
        rig.Route(slotRingSource1, sigOsc1);
        rig.Observe(c.carrier);
        rig.Settle(4);
        const std::vector<float> x = rig.Record(c.carrier, 44100);
        const VoiceAudio& va = rig.va;
        const double fm = HzOf(va.osc1Inc.value);
        const double fc = HzOf(c.carrier == sigOsc2 ? va.osc2Inc.value : va.osc3Inc.value);
        const double index = c.source == sigNull ? 0.0 : 16.0 * c.amount;
        for (int k = 0; k <= 2; ++k) {
            const double want = std::abs(std::cyl_bessel_j(double(k), index));
            EXPECT_NEAR(MagnitudeAt(x, fc + k * fm, sampleRate), want, 0.003)
                << c.name << ", upper sideband " << k;
            EXPECT_NEAR(MagnitudeAt(x, fc - k * fm, sampleRate), want, 0.003)
                << c.name << ", lower sideband " << k;
        }
        if (c.source == sigNull) {
            EXPECT_EQ(va.osc2Fm.value, 0.0f) << "the depth ramp stays frozen without a source";
        }
    }
}

// Below 172 Hz the sawtooth's band 0 (a plain ramp) is read, so WM gives a
// clean pulse that is high for the offset's share of the cycle: (w + 1) / 2,
// kept within 1 % .. 99 %. 86 Hz gives 512 samples per cycle.
TEST(Oscillators, PulseWidthFollowsWmWithinItsClamps) {
    struct Case {
        std::string name;
        int32_t signal;
        int wmWord, switchSlot;
        int32_t switchOn;
        float wm;
        double duty;
    };
    const Case cases[] = {
        {"OSC1 at -0.5", sigOsc1, slotOsc1Wm, slotOsc1WmRef, sigOsc1, -0.5f, 0.25},
        {"OSC2 at +0.5", sigOsc2, slotOsc2Wm, slotOsc2WmRef, sigOsc2, 0.5f, 0.75},
        {"OSC1 below its range", sigOsc1, slotOsc1Wm, slotOsc1WmRef, sigOsc1, -1.5f, 0.01},
        {"OSC2 above its range", sigOsc2, slotOsc2Wm, slotOsc2WmRef, sigOsc2, 1.5f, 0.99},
        {"MultiOsc at -0.5", sigMultiOsc, slotMultiOscWm, slotMultiOscWmOn, 1, -0.5f, 0.25},
    };
    for (const Case& c : cases) {
        VoiceRig rig;
        for (int osc = 0; osc < 3; ++osc) rig.vc[vc::osc1Pitch + osc] = 0.5f;  // 86 Hz
        rig.vc[vc::multiOscPitch] = 0.5f;
        rig.vc[c.wmWord] = c.wm;
        rig.slots.SetI(c.switchSlot, c.switchOn);
        rig.Observe(c.signal);
        rig.Settle(2);
        const std::vector<float> x = rig.Record(c.signal, 512 * 40);
        // Width at half height: both edges are the same two-segment ramp.
        const auto [low, high] = std::minmax_element(x.begin(), x.end());
        const float half = (*low + *high) / 2;
        int above = 0;
        for (float v : x) above += v > half;
        EXPECT_NEAR(double(above) / double(x.size()), c.duty, 0.003) << c.name;
    }
}

// With "MultiOsc Detune" D the six sines sit at (1 + D d_m) times the base
// pitch, each with 0.333 times its weight.
TEST(Oscillators, MultiOscDetuneSpreadsItsSixOscillators) {
    const double spread[6] = {0.46757999, 0.41637999, 0.03584, -0.04437, -0.15017, -0.42491};
    const double weight[6] = {1.0, 0.91, 0.87, 1.05, 0.95, 0.97};
    VoiceRig rig;
    SetAllWaveforms(rig, waveSine);
    rig.vc[vc::multiOscPitch] = pitchA440;
    rig.vc[slotMultiOscDetune] = 0.5f;
    rig.Observe(sigMultiOsc);
    rig.Settle(2);
    const std::vector<float> x = rig.Record(sigMultiOsc, 44100);
    for (int m = 0; m < 6; ++m) {
        const double hz = 440.0 * (1.0 + 0.5 * spread[m]);
        EXPECT_NEAR(MagnitudeAt(x, hz, sampleRate), 0.333 * weight[m], 0.01)
            << "oscillator " << m + 1 << " at " << hz << " Hz";
    }
}

// OSC1 at 2^24 / 128 per sample: pulse k repeats every 128k + 1 samples and is
// high from its threshold k * u on, u = 128 * nearest((w + 1) * 256) / 512;
// each high pulse adds 0.333 and the offset w - 1 removes the mean.
TEST(Oscillators, SubHarmonicPulsesFollowOsc1AndItsWm) {
    constexpr int periodUnit = 128;
    constexpr double amplitude = 0.333;
    for (float wm : {-0.5f, 0.0f, 0.5f}) {
        VoiceRig rig;
        rig.vc[vc::osc1Pitch] = 0.625f;
        rig.vc[slotOsc1Wm] = wm;
        rig.Observe(sigOsc1Sub);
        const std::vector<float> x = rig.Record(sigOsc1Sub, 8 * 44100);
        const int u = periodUnit * int(std::nearbyint((wm + 1.0) * 256.0)) / 512;
        double mean = wm - 1.0;
        for (int k = 1; k <= 6; ++k) {
            const double period = k * periodUnit + 1, high = period - k * u;
            mean += amplitude * high / period;
            if (k != 1 && k != 6) continue;  // the others share bins with overtones
            const double want = 2 * amplitude / period *
                                std::abs(std::sin(std::numbers::pi * high / period) /
                                         std::sin(std::numbers::pi / period));
            EXPECT_NEAR(MagnitudeAt(x, sampleRate / period, sampleRate), want, 0.012)
                << "WM " << wm << ", pulse " << k;
        }
        EXPECT_NEAR(Mean(x), mean, 2e-3) << "WM " << wm;
        EXPECT_NEAR(Mean(x), 0.0, 0.02) << "WM " << wm << ": the offset removes the mean";

        // OSC1 at increment 0 leaves the generator as it was.
        int32_t periods[6];
        std::copy(std::begin(rig.va.subPeriod), std::end(rig.va.subPeriod), periods);
        rig.vc[vc::osc1Pitch] = 0.0f;
        rig.Handoff();
        EXPECT_TRUE(
            std::equal(std::begin(periods), std::end(periods), std::begin(rig.va.subPeriod)))
            << "WM " << wm;
    }
}

// White noise is uniform in [-1, 1); the null signal is white scaled by
// 2^-31; pink noise falls by about 3 dB per octave.
TEST(Noise, WhiteNullAndPink) {
    VoiceRig rig;
    rig.Route(slotAmpSource, sigPink);  // the amplifier rewrites its source field
    const std::vector<float> white = rig.Record(sigWhite, 1 << 17);
    EXPECT_NEAR(Mean(white), 0.0, 0.01);
    EXPECT_NEAR(test::Rms(white), 1.0 / std::sqrt(3.0), 0.01);
    EXPECT_GE(*std::min_element(white.begin(), white.end()), -1.0f);
    EXPECT_LT(*std::max_element(white.begin(), white.end()), 1.0f);

    const std::vector<float> null = rig.Record(sigNull, 1 << 12);
    EXPECT_LT(test::Peak(null), std::ldexp(1.0, -31));
    EXPECT_GT(test::Peak(null), 0.0);

    const std::vector<float> pink = rig.Record(sigPink, 1 << 17);
    auto bandPower = [&](double centre) {
        double sum = 0.0;
        for (int i = -20; i <= 20; ++i) {
            const double m = MagnitudeAt(pink, centre * (1.0 + 0.005 * i), sampleRate);
            sum += m * m;
        }
        return sum;
    };
    const double tiltDb = 10.0 * std::log10(bandPower(200.0) / bandPower(3200.0));
    EXPECT_NEAR(tiltDb, 12.0, 3.0) << "four octaves of pink noise";
}

}  // namespace
}  // namespace zendari
