// The formant filter measured through its impulse response: band-pass peaks
// at the band frequencies scaled by the band levels, band-reject notches at
// the band frequencies with unity gain away from them, the dry path at depth
// 0, and the mode change that snaps the coefficients.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "Formant.h"
#include "VoiceModuleRig.h"
#include "VoiceReset.h"

namespace zendari {
namespace {

using test::ControlHz;
using test::Impulse;
using test::ResponseAt;
constexpr double rate = 44100.0;

struct Band {
    float frequency, resonance, level;
};

struct FormantSetup {
    bool reject = false;
    std::array<Band, 3> bands{};
    float depth = 1.0f;
};

struct FormantRig : test::VoiceRig {
    explicit FormantRig(const FormantSetup& s) {
        Slots().SetI(slotFormantSource, test::rigInput);
        Configure(s);
        Audio().formantSnap = 1;
        Render(std::vector<float>(4 * blockFrames, 0.0f));  // settle the depth ramp
    }

    void Configure(const FormantSetup& s) {
        Slots().SetI(slotFormantMode, s.reject ? 1 : 0);
        for (int n = 0; n < 3; ++n) {
            Control()[slotFormant1Frequency + 3 * n] = s.bands[n].frequency;
            Control()[slotFormant1Resonance + 3 * n] = s.bands[n].resonance;
            Control()[slotFormant1Level + 3 * n] = s.bands[n].level;
        }
        Control()[slotFormantDepth] = s.depth;
    }

    std::vector<float> Render(const std::vector<float>& input) {
        const FormantPartParams p = ReadFormantPartParams(Slots());
        return Run(input, FormantHandoff, [&] {
            RenderFormant(Audio(), p);
            return Audio().signal[sigFormant];
        });
    }
};

std::vector<float> Noise(std::size_t length) {
    std::vector<float> x(length);
    uint32_t seed = 4242;
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int32_t>(seed)) * 2.3e-10f;
    }
    return x;
}

// Frequency of the largest response between lo and hi Hz (steps of 0.4 %).
double PeakHz(const std::vector<float>& h, double lo, double hi) {
    double best = lo, bestMag = 0.0;
    for (double hz = lo; hz < hi; hz *= 1.004) {
        const double m = ResponseAt(h, 1.0, hz, rate);
        if (m > bestMag) {
            bestMag = m;
            best = hz;
        }
    }
    return best;
}

// Band-pass: each band alone (the others at level 0) peaks at its frequency;
// its level scales its output; the three together peak at all three.
TEST(Formant, BandpassPeaksAtTheBandFrequencies) {
    const float freqs[3] = {0.375f, 0.5f, 0.625f};  // 269 Hz, 640 Hz, 1522 Hz
    const float resonance = 0.3f;
    for (int n = 0; n < 3; ++n) {
        FormantSetup s;
        for (int k = 0; k < 3; ++k) s.bands[k] = {freqs[k], resonance, k == n ? 1.0f : 0.0f};
        const std::vector<float> h = FormantRig(s).Render(Impulse(8192, 1.0f));
        const double f = ControlHz(freqs[n]);
        EXPECT_NEAR(PeakHz(h, f / 2.0, f * 2.0), f, 0.02 * f) << "band " << n + 1;

        s.bands[n].level = 0.25f;
        const std::vector<float> quiet = FormantRig(s).Render(Impulse(8192, 1.0f));
        EXPECT_NEAR(ResponseAt(quiet, 1.0, f, rate) / ResponseAt(h, 1.0, f, rate), 0.25, 1e-3)
            << "band " << n + 1 << " level";
    }
    FormantSetup all;
    for (int k = 0; k < 3; ++k) all.bands[k] = {freqs[k], resonance, 1.0f};
    const std::vector<float> h = FormantRig(all).Render(Impulse(8192, 1.0f));
    for (int n = 0; n < 3; ++n) {
        const double f = ControlHz(freqs[n]);
        EXPECT_NEAR(PeakHz(h, f / 1.3, f * 1.3), f, 0.03 * f) << "band " << n + 1 << " of three";
    }
}

// Band-reject: three notches in series at the band frequencies; far from
// them the gain is 1 (each notch is the mean of 1 and an allpass).
TEST(Formant, BandrejectNotchesAtTheBandFrequencies) {
    FormantSetup s{true};
    const float freqs[3] = {0.375f, 0.5f, 0.75f};  // 269 Hz, 640 Hz, 3620 Hz
    for (int k = 0; k < 3; ++k) s.bands[k] = {freqs[k], 0.125f, 1.0f};
    const std::vector<float> h = FormantRig(s).Render(Impulse(8192, 1.0f));
    for (float f : freqs)
        EXPECT_LT(ResponseAt(h, 1.0, ControlHz(f), rate), 0.01) << "notch at " << ControlHz(f);
    for (double hz : {15.0, 15000.0})
        EXPECT_NEAR(ResponseAt(h, 1.0, hz, rate), 1.0, 0.02) << "passband at " << hz;
}

// Depth 0 passes the input unchanged in both modes; in band-reject mode the
// band levels change nothing.
TEST(Formant, DepthZeroIsDryAndRejectIgnoresLevels) {
    const std::vector<float> input = Noise(4096);
    for (bool reject : {false, true}) {
        FormantSetup s{reject,
                       {Band{0.4f, 0.2f, 3.0f}, Band{0.55f, 0.5f, 1.0f}, Band{0.7f, 0.1f, 0.1f}},
                       0.0f};
        EXPECT_TRUE(FormantRig(s).Render(input) == input) << "reject " << reject;
    }
    auto reject = [&](std::array<Band, 3> bands) {
        return FormantRig({true, bands, 0.8f}).Render(input);
    };
    const std::vector<float> a =
        reject({Band{0.4f, 0.2f, 1.0f}, Band{0.55f, 0.3f, 1.0f}, Band{0.7f, 0.1f, 1.0f}});
    const std::vector<float> b =
        reject({Band{0.4f, 0.2f, 0.003f}, Band{0.55f, 0.3f, 10.0f}, Band{0.7f, 0.1f, 0.0f}});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == input);
}

// Switching the mode restarts the band histories near zero with the new
// coefficients in place at once: the filter then sounds exactly like one set
// up in the new mode from the start.
TEST(Formant, ModeChangeSnapsWithoutGlide) {
    const std::vector<float> input = Noise(2048);
    const FormantSetup bands{
        false, {Band{0.4f, 0.2f, 1.0f}, Band{0.55f, 0.3f, 1.0f}, Band{0.7f, 0.1f, 1.0f}}};
    FormantRig changed(bands);
    changed.Render(input);
    FormantSetup rejecting = bands;
    rejecting.reject = true;
    changed.Configure(rejecting);
    ResetFormantForModeChange(changed.Audio());
    const std::vector<float> after = changed.Render(input);

    FormantRig fresh(rejecting);
    ResetFormantForModeChange(fresh.Audio());
    const std::vector<float> expected = fresh.Render(input);
    for (std::size_t n = 0; n < after.size(); ++n)
        ASSERT_NEAR(after[n], expected[n], 1e-6) << "sample " << n;
}

}  // namespace
}  // namespace zendari
