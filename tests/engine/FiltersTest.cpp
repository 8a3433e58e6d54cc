// The multimode filters measured as systems: each type's frequency response
// against the analog prototype it is the bilinear image of (Butterworth
// sections, their sum and cascade) or against cascaded one-pole stages that
// are -3 dB at the cutoff; drive saturation, resonance, the cutoff cap, type
// changes and the peak register.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "BlockRender.h"
#include "FilterRouting.h"
#include "Filters.h"
#include "VoiceModuleRig.h"
#include "VoiceReset.h"

namespace zendari {
namespace {

using test::ControlHz;
using test::Impulse;
using test::ResponseAt;
using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;
constexpr double rate = 44100.0;

struct FilterSetup {
    int index = 0;  // 0 Filter 1, 1 Filter 2
    int type = filterLowpass24;
    float cutoff = 0.5f, resonance = 0.0f, drive = 1.0f, shift = 0.0f;
};

struct FilterRig : test::VoiceRig {
    int index = 0;
    float peak = 0.0f;

    explicit FilterRig(const FilterSetup& s) { Configure(s); }

    void Configure(const FilterSetup& s) {
        index = s.index;
        Slots().SetI(index == 0 ? slotFilter1Source : slotFilter2Source, test::rigInput);
        SetType(s.type);
        const int base = index == 0 ? slotFilter1Cutoff : slotFilter2Cutoff;
        Control()[base] = s.cutoff;
        Control()[base + 1] = s.resonance;
        Control()[base + 2] = s.drive;
        Control()[base + 3] = s.shift;
        Audio().filterSnap[index] = 1;
    }

    // What applying "Filter n Type" does to the part: type slot and routing.
    void SetType(int type) {
        Slots().SetI(index == 0 ? slotFilter1Type : slotFilter2Type, type);
        WriteFilterTypeRouting(Slots(), index, type);
    }

    std::vector<float> Render(const std::vector<float>& input) {
        const FilterPartParams p = ReadFilterPartParams(Slots(), index);
        return Run(input, FilterHandoff, [&] {
            RenderFilter(Audio(), *e.tables, p, index, peak);
            return Audio().signal[p.output];
        });
    }

    // Lets the input-gain and feedback ramps reach their targets.
    void Settle() { Render(std::vector<float>(4 * SamplesPerBlock(), 0.0f)); }

    float Scratch() { return Audio().signal[sigFilterScratch]; }
};

// Bilinear prototypes: W is tan(pi f / fs) / tan(pi F / fs).
double Warped(double hz, double cutoffHz, double fs) {
    return std::tan(pi * hz / fs) / std::tan(pi * cutoffHz / fs);
}
Complex Lp2(double w, double zeta) {
    return 1.0 / Complex(1.0 - w * w, 2.0 * zeta * w);
}
Complex Hp2(double w, double zeta) {
    return -w * w * Lp2(w, zeta);
}
constexpr double zetaA = 0.923879533, zetaB = 0.382683432, zeta2 = 0.707106781;

// Gain b^2 / (1 + 2 zeta b + b^2) of a lowpass section with damping zeta: a
// section given another damping's gain is off unity at DC by the ratio.
double SectionGain(double cutoffHz, double fs, double zeta) {
    const double b = std::tan(pi * cutoffHz / fs);
    return b * b / (1.0 + 2.0 * zeta * b + b * b);
}

// One-pole stage (1 - p) / (1 - p z^-1) whose pole puts -3 dB at cutoffHz.
double OnePole(double hz, double cutoffHz, double fs) {
    const double q = 2.0 - std::cos(2.0 * pi * cutoffHz / fs);
    const double p = q - std::sqrt(q * q - 1.0);
    return (1.0 - p) / std::abs(1.0 - p * std::polar(1.0, -2.0 * pi * hz / fs));
}

// Expected |H| at hz for cutoff F1 = F(cutoff), F2 = F(cutoff + shift).
using Expected = std::function<double(double hz, double f1, double f2, double fs)>;

struct ResponseCase {
    std::string name;
    FilterSetup setup;
    int subsampling;
    Expected expected;
};

TEST(Filters, EachTypeMatchesItsPrototypeResponse) {
    auto w = [](double hz, double f, double fs) { return Warped(hz, f, fs); };
    const ResponseCase cases[] = {
        {"24dB Lowpass (Butterworth)",
         {0, 0, 0.5f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zetaA) * Lp2(w(h, f1, fs), zetaB));
         }},
        {"24dB Lowpass on Filter 2",
         {1, 0, 0.625f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zetaA) * Lp2(w(h, f1, fs), zetaB));
         }},
        {"24dB Lowpass at half the voice rate",
         {0, 0, 0.5f},
         1,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zetaA) * Lp2(w(h, f1, fs), zetaB));
         }},
        {"24dB Lowpass with shift: sections trade gains",
         {0, 0, 0.5f, 0.0f, 1.0f, 0.125f},
         0,
         [&](double h, double f1, double f2, double fs) {
             return SectionGain(f1, fs, zetaA) / SectionGain(f1, fs, zetaB) *
                    std::abs(Lp2(w(h, f1, fs), zetaB)) * SectionGain(f2, fs, zetaB) /
                    SectionGain(f2, fs, zetaA) * std::abs(Lp2(w(h, f2, fs), zetaA));
         }},
        {"24dB Highpass (Butterworth)",
         {0, 1, 0.625f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Hp2(w(h, f1, fs), zetaA) * Hp2(w(h, f1, fs), zetaB));
         }},
        {"12dB Bandpass: lowpass and highpass in series",
         {0, 2, 0.5f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zeta2) * Hp2(w(h, f1, fs), zeta2));
         }},
        {"12dB Bandpass with shift: lowpass moves up",
         {0, 2, 0.5f, 0.0f, 1.0f, 0.125f},
         0,
         [&](double h, double f1, double f2, double fs) {
             return std::abs(Lp2(w(h, f2, fs), zeta2) * Hp2(w(h, f1, fs), zeta2));
         }},
        {"12dB Bandreject: lowpass plus highpass",
         {0, 3, 0.625f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zeta2) + Hp2(w(h, f1, fs), zeta2));
         }},
        {"12dB Bandreject on Filter 2",
         {1, 3, 0.5f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zeta2) + Hp2(w(h, f1, fs), zeta2));
         }},
        {"12dB Lowpass",
         {0, 4, 0.75f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Lp2(w(h, f1, fs), zeta2));
         }},
        {"12dB Highpass",
         {0, 5, 0.5f},
         0,
         [&](double h, double f1, double, double fs) {
             return std::abs(Hp2(w(h, f1, fs), zeta2));
         }},
        {"24dB Lowpass cc: four one-poles",
         {0, 6, 0.5f},
         0,
         [](double h, double f1, double, double fs) { return std::pow(OnePole(h, f1, fs), 4); }},
        {"18dB Lowpass cc: three one-poles at half gain",
         {0, 7, 0.5f, 0.0f, 1.0f, 0.125f},
         0,
         [](double h, double f1, double f2, double fs) {
             return 0.5 * OnePole(h, f1, fs) * OnePole(h, f1, fs) * OnePole(h, f2, fs);
         }},
    };
    for (const ResponseCase& c : cases) {
        FilterRig rig(c.setup);
        rig.SetSubsampling(c.subsampling);
        rig.Settle();
        const float a = 0.25f;
        const std::vector<float> h = rig.Render(Impulse(16384, a));
        const double fs = rate / (1 << c.subsampling);
        // The cutoff correction makes the control value mean the same Hz at
        // every voice rate.
        const double f1 = ControlHz(c.setup.cutoff);
        const double f2 = ControlHz(c.setup.cutoff + c.setup.shift);
        for (double ratio : {0.05, 0.25, 0.5, 1.0, 2.0, 4.0}) {
            const double hz = f1 * ratio;
            const double want = c.expected(hz, f1, f2, fs);
            const double got = ResponseAt(h, a, hz, fs);
            EXPECT_NEAR(got, want, 0.01 * want + 3e-4)
                << c.name << " at " << hz << " Hz (cutoff " << f1 << " Hz)";
        }
    }
}

// Cutoff (after the rate correction) and cutoff + shift are capped at 0.99,
// for the coefficients and for the resonance curve alike.
TEST(Filters, CutoffAtOrAboveCapBehavesAs099) {
    const std::vector<float> noise = [] {
        std::vector<float> x(2048);
        uint32_t seed = 12345;
        for (float& v : x) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(static_cast<int32_t>(seed)) * 2.3e-10f;  // about +-0.5
        }
        return x;
    }();
    for (int type : {0, 4, 7}) {
        auto render = [&](float cutoff, float shift, float correction) {
            FilterRig rig({0, type, cutoff, 0.4f, 1.0f, shift});
            rig.Slots().SetF(slotCutoffCorrection, correction);
            rig.Settle();
            return rig.Render(noise);
        };
        const std::vector<float> reference = render(0.99f, 0.0f, 0.0f);
        EXPECT_TRUE(render(1.0f, 0.0f, 0.0f) == reference) << "type " << type << ", cutoff 1.0";
        EXPECT_TRUE(render(0.995f, 0.0f, 0.0f) == reference) << "type " << type << ", 0.995";
        EXPECT_TRUE(render(1.5f, 0.3f, 0.0f) == reference)
            << "type " << type << ", cutoff 1.5 shift 0.3";
        // A rate correction of 0.2 (subsampling 1/4) takes 0.85 past the cap.
        EXPECT_TRUE(render(0.85f, 0.0f, 0.2f) == reference)
            << "type " << type << ", corrected cutoff";
        EXPECT_FALSE(render(0.9f, 0.0f, 0.0f) == reference) << "type " << type << ", below the cap";
    }
}

// Drive scales the input (x in units of 1/1024), the saturator limits it to
// +-1.8 from an input of 2 on, and the peak register holds the largest x^2.
TEST(Filters, DriveSaturatesAndFillsPeakRegister) {
    struct Case {
        float input, drive, scratch;
    };
    const Case cases[] = {{0.25f, 1.0f, 0.25f},  {0.25f, 2.0f, 0.5f}, {-0.4f, 0.5f, -0.2f},
                          {1.0f, 2.0f, 1.8f},    {3.0f, 1.0f, 1.8f},  {-3.0f, 1.0f, -1.8f},
                          {-50.0f, 31.6f, -1.8f}};
    for (const Case& c : cases) {
        FilterRig rig({0, 0, 0.5f, 0.0f, c.drive});
        rig.Settle();
        rig.peak = 0.0f;
        rig.Render({c.input});
        EXPECT_NEAR(rig.Scratch(), c.scratch, 1e-4) << "input " << c.input << " drive " << c.drive;
        const double x = double(c.input) * c.drive * 1024.0;
        EXPECT_NEAR(rig.peak, x * x, 1e-5 * x * x) << "peak, input " << c.input;
    }
}

// The input gain advances after it is used: in the block after a drive change
// sample n is scaled by the gain of n increments, reaching the new drive only
// in the next block.
TEST(Filters, InputGainRampServesTheNextSample) {
    FilterRig rig({0, 0, 0.5f, 0.0f, 1.0f});
    rig.Settle();
    rig.Control()[slotFilter1Drive] = 1.5f;
    const FilterPartParams p = ReadFilterPartParams(rig.Slots(), 0);
    std::vector<float> scratch;
    rig.Run(std::vector<float>(64, 0.5f), FilterHandoff, [&] {
        RenderFilter(rig.Audio(), *rig.e.tables, p, 0, rig.peak);
        scratch.push_back(rig.Scratch());
        return 0.0f;
    });
    for (int n = 0; n < 64; ++n) {
        const double gain = 1.0 + 0.5 * std::min(n, 32) / 32.0;
        EXPECT_NEAR(scratch[n], 0.5 * gain, 1e-5) << "sample " << n;
    }
}

// Type 4: the output gain rises with the same resonance curve as the
// feedback, so the passband stays near 1 while a peak grows at the cutoff.
TEST(Filters, Lowpass12ResonanceKeepsPassbandNearUnity) {
    const float cutoff = 0.6f;
    const double f = ControlHz(cutoff);
    double previousPeak = 0.0;
    for (float resonance : {0.0f, 0.2f, 0.4f, 0.6f}) {
        FilterRig rig({0, filterLowpass12, cutoff, resonance});
        rig.Settle();
        const float a = 0.25f;
        const std::vector<float> h = rig.Render(Impulse(16384, a));
        EXPECT_NEAR(ResponseAt(h, a, f / 16.0, rate), 1.0, 0.03) << "resonance " << resonance;
        double peak = 0.0;
        for (double hz = f / 2.0; hz < 8.0 * f; hz *= 1.02)
            peak = std::max(peak, ResponseAt(h, a, hz, rate));
        EXPECT_GT(peak, previousPeak * 1.1) << "resonance " << resonance;
        previousPeak = peak;
    }
}

// At full resonance the 24 dB lowpass oscillates by itself near its cutoff;
// the saturator keeps its input within +-1.8.
TEST(Filters, FullResonanceSelfOscillatesWithinSaturatorRange) {
    FilterRig rig({0, filterLowpass24, 0.5f, 1.0f});
    rig.Settle();
    std::vector<float> input(44100, 0.0f);
    input[0] = 0.01f;
    float largest = 0.0f;
    const FilterPartParams p = ReadFilterPartParams(rig.Slots(), 0);
    const std::vector<float> out = rig.Run(input, FilterHandoff, [&] {
        RenderFilter(rig.Audio(), *rig.e.tables, p, 0, rig.peak);
        largest = std::max(largest, std::abs(rig.Scratch()));
        return rig.Audio().signal[sigFilter1];
    });
    const std::vector<float> tail(out.end() - 8192, out.end());
    EXPECT_TRUE(test::AllFinite(out));
    EXPECT_LE(largest, 1.8f * (1.0f + 1e-6f));  // the curve limit, to float precision
    EXPECT_GT(test::Rms(tail), 0.2);
    EXPECT_NEAR(test::ZeroCrossingFrequency(tail, rate), ControlHz(0.5), 0.15 * ControlHz(0.5));
}

// Every type stays finite and bounded at full resonance and full drive.
TEST(Filters, RunawayIsContainedForEveryType) {
    std::vector<float> loud(8192);
    for (std::size_t n = 0; n < loud.size(); ++n) loud[n] = (n / 37) % 2 ? 4.0f : -4.0f;
    for (int type = 0; type < filterTypeCount; ++type) {
        for (float cutoff : {0.1f, 0.5f, 0.95f}) {
            FilterRig rig({0, type, cutoff, 1.0f, 31.6f, 0.2f});
            const std::vector<float> out = rig.Render(loud);
            EXPECT_TRUE(test::AllFinite(out)) << "type " << type << " cutoff " << cutoff;
            EXPECT_LT(test::Peak(out), 200.0) << "type " << type << " cutoff " << cutoff;
        }
    }
}

// Changing the type restarts the filter from near-zero state with the new
// coefficients in place at once: it then sounds exactly like a filter that
// was set up with the new type from the start.
TEST(Filters, TypeChangeSnapsWithoutGlide) {
    const std::vector<float> tone = test::Sine(2048, 300.0, rate, 0.4);
    FilterRig changed({0, filterLowpass24, 0.3f, 0.0f});
    changed.Settle();
    changed.Render(tone);
    changed.Control()[slotFilter1Cutoff] = 0.7f;
    changed.SetType(filterHighpass12);
    ResetFilterForTypeChange(changed.Audio(), 0);
    const std::vector<float> after = changed.Render(tone);

    FilterRig fresh({0, filterHighpass12, 0.7f, 0.0f});
    fresh.Settle();
    ResetFilterForTypeChange(fresh.Audio(), 0);
    const std::vector<float> expected = fresh.Render(tone);
    for (std::size_t n = 0; n < after.size(); ++n)
        ASSERT_NEAR(after[n], expected[n], 1e-6) << "sample " << n;
}

// In the voice chain: Filter 1 reads the white noise, Filter 2 reads Filter 1;
// the block render collects each filter's largest squared input (in units of
// 1/1024) into the part's peak registers.
TEST(Filters, VoiceChainFillsThePeakRegisters) {
    test::VoiceRig rig;
    Engine& e = rig.e;
    e.voiceLimit.store(1);
    rig.Slots().SetU(slotSkipMask, skipAll & ~(skipFilter1 | skipFilter2));
    rig.Slots().SetI(slotSubsamplingStep, 1);
    rig.Slots().SetI(slotFilter1Source, sigWhite);
    rig.Slots().SetI(slotFilter2Source, sigFilter1);
    for (int index : {0, 1}) {
        rig.Slots().SetI(index == 0 ? slotFilter1Type : slotFilter2Type, filterLowpass24);
        WriteFilterTypeRouting(rig.Slots(), index, filterLowpass24);
    }
    rig.Control()[slotFilter1Cutoff] = rig.Control()[slotFilter2Cutoff] = 0.5f;
    rig.Control()[slotFilter1Drive] = rig.Control()[slotFilter2Drive] = 1.0f;
    for (int block = 0; block < 10; ++block) {
        FilterHandoff(e, 0, 0);
        RenderVoices(e);
    }
    // White noise lies in [-1, 1); over 288 full-gain samples its largest
    // magnitude is above 0.9 all but certainly.
    const float full = 1024.0f * 1024.0f;
    EXPECT_LE(rig.Slots().F(slotPeakFilter1), full);
    EXPECT_GT(rig.Slots().F(slotPeakFilter1), 0.81f * full);
    EXPECT_GT(rig.Slots().F(slotPeakFilter2), 0.0f);
    EXPECT_LT(rig.Slots().F(slotPeakFilter2), rig.Slots().F(slotPeakFilter1));
    EXPECT_TRUE(std::isfinite(rig.Audio().signal[sigFilter2]));
}

// A routing slot holding no valid signal reads the null signal.
TEST(Filters, InvalidRoutesReadTheNullSignal) {
    test::VoiceRig rig;
    rig.Slots().SetI(slotFilter2Source, 99);
    rig.Slots().SetI(slotFilter2SecondInput, -3);
    rig.Slots().SetI(slotFilter2AddedSignal, signalWords);
    rig.Slots().SetI(slotFilter2Type, 12);
    const FilterPartParams p = ReadFilterPartParams(rig.Slots(), 1);
    EXPECT_EQ(p.source, sigNull);
    EXPECT_EQ(p.secondInput, sigNull);
    EXPECT_EQ(p.addedSignal, sigNull);
    EXPECT_EQ(p.type, filterLowpass24);
    EXPECT_EQ(p.output, sigFilter2);
}

}  // namespace
}  // namespace zendari
