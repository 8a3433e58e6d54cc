// Global reverb: prime lengths from the rate and the room, the diffusers and
// gains of its setup, and its impulse response: the first sound after the
// predelay, an energy decay of 60 dB in about "Reverb Time", the "endless"
// setting that keeps ringing, and damping that takes the highs out of the tail.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "EngineSetup.h"
#include "Primes.h"
#include "SlotIds.h"

namespace zendari {
namespace {

// Trial division can stop at the square root, because a composite n has a factor d with d x d <=
// n. For 9 the loop finds d = 3; for 2 and 3 it does not run and both count as prime.
bool IsPrime(int n) {
    if (n < 2) return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// The argument stays a double, so a fraction rounds up: 2.5 gives 3. Nothing caps the result,
// while NextPrime stops at 16381, so lengths compared through this helper must stay at or below
// that.
int SmallestPrimeAtLeast(double n) {
    int p = 2;
    while (p < n || !IsPrime(p)) ++p;
    return p;
}

TEST(Reverb, NextPrimeIsTheSmallestPrimeAtOrAboveUpTo16381) {
    for (int n = 0; n <= 16381; ++n) ASSERT_EQ(NextPrime(n), SmallestPrimeAtLeast(n)) << n;
    EXPECT_EQ(NextPrime(2.5), 3);
    EXPECT_EQ(NextPrime(16380.5), 16381);
    // Past 16381 the result is held at that prime, so it is then smaller than the argument.
    EXPECT_EQ(NextPrime(16382), 16381);
    EXPECT_EQ(NextPrime(1e9), 16381);
    EXPECT_EQ(NextPrime(-7.0), 2);
    EXPECT_EQ(NextPrime(std::numeric_limits<double>::quiet_NaN()), 2);
}

struct RoomSettings {
    int predelay = 1;
    float time = 1.0f, size = 20.0f, structure = 1.0f, diffusion = 0.5f, damping = 0.0f;
};

void SetUpReverb(Engine& e, const RoomSettings& room) {
    GlobalSlotArray& g = e.globals;
    g.SetI(globalReverbOn, 1);
    g.SetF(globalReverbLevel, 1.0f);
    g.SetI(globalReverbPredelay, room.predelay);
    g.SetF(globalReverbTime, room.time);
    g.SetF(globalReverbSize, room.size);
    g.SetF(globalReverbStructure, room.structure);
    g.SetF(globalReverbDiffusion, room.diffusion);
    g.SetF(globalReverbDamping, room.damping);
    // Has to run last: it derives the lengths and gains in e.reverb from the slots written above.
    SetupReverb(e);
}

TEST(Reverb, SetupFollowsRateRoomAndDiffusion) {
    struct Case {
        int rate;
        float size, structure, diffusion, time;
    };
    const Case cases[] = {{44100, 20.0f, 0.8f, 1.0f, 2.0f},
                          {48000, 100.0f, 0.6f, 0.0f, 0.3f},
                          {22050, 1.0f, 0.95f, 0.37f, 999999.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", size " + std::to_string(c.size));
        auto synth = test::MakeSynth();
        Engine& e = synth->engine;
        RoomSettings room;
        room.size = c.size;
        room.structure = c.structure;
        room.diffusion = c.diffusion;
        room.time = c.time;
        room.damping = 0.6f;
        room.predelay = 4411;
        SetUpReverb(e, room);
        SetSampleRate(e, c.rate);  // recomputes the setup for the new rate
        const ReverbState& r = e.reverb;

        // First case: 44100 x 20 / 340 = 2594.1, which gives 2609, since the prime 2593 is just
        // too small.
        const double base = double(c.rate) * c.size / 340.0;
        int want[6];
        want[0] = SmallestPrimeAtLeast(base);
        want[1] = SmallestPrimeAtLeast(0.894 * base);
        // Each length comes from the rounded one two places earlier, so even and odd lines form
        // separate chains. In the smallest room 67 x 0.95 = 63.65 rounds up to 67 again, so lines
        // may share a length.
        for (int k = 2; k < 6; ++k)
            want[k] = SmallestPrimeAtLeast(want[k - 2] * double(c.structure));
        for (int k = 0; k < 6; ++k) EXPECT_EQ(r.lineLength[k], want[k]) << "line " << k + 1;

        int left = SmallestPrimeAtLeast(2048.0 * c.diffusion);
        int right = SmallestPrimeAtLeast(1911.0 * c.diffusion);
        double coef = 0.7;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(r.allpassLength[i], left) << "left stage " << i + 1;
            EXPECT_EQ(r.allpassLength[6 + i], right) << "right stage " << i + 1;
            EXPECT_NEAR(r.allpassCoef[i], coef, 1e-6) << "stage " << i + 1;
            // The next stage shrinks from the rounded prime, not from the exact product, so
            // rounding carries through the chain.
            left = SmallestPrimeAtLeast(0.79 * left);
            right = SmallestPrimeAtLeast(0.8 * right);
            coef *= 0.96;
        }

        const double g = std::pow(0.001, want[0] / (double(c.rate) * c.time));
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.lineGain[k], k % 2 ? g : -g, 1e-6);
        EXPECT_EQ(r.predelayLength, 4411);
        EXPECT_FLOAT_EQ(r.dampA, 0.7f);
        EXPECT_FLOAT_EQ(r.dampB, 0.3f);
    }
}

TEST(Reverb, DiffusionZeroGivesAllpassLengthsOfTwoAndEndlessGainsNearOne) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    RoomSettings room;
    room.diffusion = 0.0f;
    room.time = 999999.0f;
    SetUpReverb(e, room);
    // A length of 0 is raised to 2, the smallest prime, and 0.79 x 2 and 0.8 x 2 round up to 2
    // again, so every stage keeps a usable delay.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(e.reverb.allpassLength[i], 2) << "stage " << i;
    for (int k = 0; k < 6; ++k) EXPECT_GT(std::abs(e.reverb.lineGain[k]), 0.99999f);
}

// Excites the left channel only and adds the squares of both outputs, so the decay does not depend
// on which side an echo lands.
std::vector<double> ImpulseEnergy(Engine& e, int frames) {
    const auto out =
        test::RunGlobalEffects(e, frames, [](int f) { return test::ImpulseAt(f, 0, 1.0f, 0.0f); });
    std::vector<double> energy(frames);
    for (int f = 0; f < frames; ++f)
        energy[f] = double(out[f].left) * out[f].left + double(out[f].right) * out[f].right;
    return energy;
}

// The first sound arrives after the predelay, straight through the six
// allpass stages: the product of their coefficients 0.7 x 0.96^i.
TEST(Reverb, FirstSoundAfterThePredelayThroughTheDiffusers) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    RoomSettings room;
    room.predelay = 441;
    SetUpReverb(e, room);
    const auto out =
        test::RunGlobalEffects(e, 500, [](int f) { return test::ImpulseAt(f, 0, 0.5f, 0.5f); });
    for (int f = 0; f < 441; ++f) ASSERT_LT(std::abs(out[f].left), 1e-9) << "frame " << f;
    double product = 1.0;
    for (int i = 0; i < 6; ++i) product *= 0.7 * std::pow(0.96, i);
    // The two 0.5 inputs add up to 1, so the product, about 0.064, needs no scaling. Any path
    // through a stage's delay arrives later than this frame.
    EXPECT_NEAR(out[441].left, product, 1e-6);
    EXPECT_NEAR(out[441].right, product, 1e-6);
}

// Reverberation time from the backward-integrated energy (Schroeder): the
// straight line fitted to its fall from -10 dB to -50 dB, extended to 60 dB.
// With structure 1 the lines are the first two lengths three times over, the
// second 0.894 of the first, so the time lies a little below the set one.
double ReverberationTime(const std::vector<double>& energy) {
    const int frames = int(energy.size());
    std::vector<double> decay(frames + 1, 0.0);
    // Summing from the end gives the energy still to come at each frame, a curve that never rises.
    // The extra last element is the zero it starts from.
    for (int f = frames - 1; f >= 0; --f) decay[f] = decay[f + 1] + energy[f];
    // The variable std does not hide the namespace: before :: only namespaces, types and templates
    // are looked up, so std::log10 below still resolves.
    double n = 0.0, st = 0.0, sd = 0.0, stt = 0.0, std = 0.0;
    for (int f = 0; f < frames; ++f) {
        const double db = 10.0 * std::log10(decay[f] / decay[0]);
        // Leaves out the onset and the bottom of the curve, which bends down because the response
        // is cut off. A remaining energy of 0 gives minus infinity and is skipped here too.
        if (db > -10.0 || db < -50.0) continue;
        const double t = f / 44100.0;
        n += 1.0;
        st += t;
        sd += db;
        stt += t * t;
        std += t * db;
    }
    // Least-squares slope in dB per second; -120 gives a time of 0.5 s. It needs at least two
    // frames inside the window.
    const double slope = (n * std - st * sd) / (n * stt - st * st);
    return -60.0 / slope;
}

TEST(Reverb, EnergyFallsSixtyDecibelsInAboutTheReverbTime) {
    for (float time : {0.5f, 1.0f, 2.0f}) {
        auto synth = test::MakeSynth();
        Engine& e = synth->engine;
        RoomSettings room;
        room.time = time;
        room.diffusion = 0.1f;  // diffusers ringing far shorter than the room
        SetUpReverb(e, room);
        // The fit needs the fall to -50 dB, reached after about 5/6 of the time, so 1.5 x time +
        // 0.3 s leaves room: 3.3 s for a time of 2.
        const double t60 = ReverberationTime(ImpulseEnergy(e, int(44100 * (1.5 * time + 0.3))));
        EXPECT_GT(t60, 0.85 * time) << "Reverb Time " << time;
        EXPECT_LT(t60, 1.1 * time) << "Reverb Time " << time;
    }
}

double WindowEnergy(const std::vector<double>& energy, double from, double to) {
    double sum = 0.0;
    // Half-open range without a bounds check: the response must last at least until `to`. A window
    // ending at 5.0 s needs all 5 x 44100 frames.
    for (int f = int(from * 44100); f < int(to * 44100); ++f) sum += energy[f];
    return sum;
}

TEST(Reverb, EndlessTimeKeepsRinging) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    RoomSettings room;
    room.time = 999999.0f;
    SetUpReverb(e, room);
    const auto energy = ImpulseEnergy(e, 5 * 44100);
    const double early = WindowEnergy(energy, 0.5, 1.0), late = WindowEnergy(energy, 4.5, 5.0);
    EXPECT_GT(late, early * 0.5) << "less than 3 dB lost in four seconds";
}

// Share of the tail's energy in its first difference (a highpass measure).
double HighShareOfTail(float damping) {
    auto synth = test::MakeSynth();
    Engine& e = synth->engine;
    RoomSettings room;
    room.damping = damping;
    room.time = 2.0f;
    room.diffusion = 0.1f;
    SetUpReverb(e, room);
    const auto out =
        test::RunGlobalEffects(e, 22050, [](int f) { return test::ImpulseAt(f, 0, 1.0f, 0.0f); });
    // Skips the first 0.2 s, so the early echoes do not count as tail.
    const auto x = test::Channel(out, true, 8820);
    std::vector<float> diff(x.size() - 1);
    for (std::size_t i = 1; i < x.size(); ++i) diff[i - 1] = x[i] - x[i - 1];
    // Dividing by the tail's own level makes the measure independent of loudness, so a damped tail
    // that is merely quieter does not pass.
    return test::Rms(diff) / test::Rms(x);
}

TEST(Reverb, DampingTakesTheHighsOutOfTheTail) {
    const double open = HighShareOfTail(0.0f), damped = HighShareOfTail(1.0f);
    EXPECT_LT(damped, open / 3.0) << "open " << open << ", damped " << damped;
}

}  // namespace
}  // namespace zendari
