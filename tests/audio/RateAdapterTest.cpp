// The rate adapter on its own: the engine rate it picks for an outside rate,
// a note's pitch measured at the outside rate, the sound coming exactly the
// reported latency later than the engine rendered it, calls of random sizes
// giving the same frames as calls of one size, and MIDI messages stamped at
// their frames inside the calls sounding at their times.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Instrument.h"
#include "ParameterCatalogue.h"
#include "ParameterEdit.h"
#include "RateAdapter.h"
#include "RenderCycle.h"
#include "SlotIds.h"
#include "TestSupport.h"

namespace zendari {
namespace {

constexpr int inputOsc1 = 1;
constexpr uint32_t noteOnA4 = 0x90 | 69 << 8 | 100 << 16;

// Part 1's amplifier hears oscillator 1, the engine at `engineRate`.
Instrument PlainTone(int engineRate) {
    Instrument in = CreateInstrument(engineRate, 0, &test::SharedTables());
    EditParameter(*in.data, 0, spaceSound, slotAmpSource, inputOsc1);
    return in;
}

struct Adapted {
    Instrument instrument;
    RateAdapter adapter;
    std::vector<float> left, right;

    Adapted(int outsideRate, int maxFrames) : instrument(PlainTone(EngineRateFor(outsideRate))) {
        std::string error;
        EXPECT_TRUE(SetUpRateAdapter(adapter, outsideRate, maxFrames, error)) << error;
        EXPECT_EQ(adapter.engineRate, instrument.synth->engine.sampleRate);
    }

    void Render(int frames) {
        const std::size_t at = left.size();
        left.resize(at + frames);
        right.resize(at + frames);
        RenderAdapted(adapter, *instrument.synth, left.data() + at, right.data() + at, frames);
    }
};

std::size_t FirstAbove(const std::vector<float>& x, float level) {
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > level) return i;
    return x.size();
}

TEST(RateAdapter, PicksTheEngineRateThatSuitsTheOutsideRate) {
    const struct {
        int outside, engine;
    } cases[] = {{22050, 22050}, {32000, 32000},  {44100, 44100},  {48000, 48000},  {88200, 44100},
                 {96000, 48000}, {176400, 44100}, {192000, 48000}, {352800, 44100}, {384000, 48000},
                 {50000, 48000}, {64000, 48000},  {47999, 48000},  {37800, 44100},  {24000, 32000},
                 {16000, 22050}, {11025, 22050},  {8000, 22050},   {7999, 0},       {768001, 0}};
    for (const auto& c : cases) EXPECT_EQ(EngineRateFor(c.outside), c.engine) << c.outside;

    RateAdapter adapter;
    std::string error;
    EXPECT_FALSE(SetUpRateAdapter(adapter, 1000, 256, error));
    EXPECT_EQ(error, "the rate of 1000 Hz is outside 8000 to 768000 Hz");
    EXPECT_FALSE(RateAdapterConverts(adapter));
}

// A4 from an engine running at the rate that suits, measured at the outside
// rate; the same note rendered by the engine straight shows where the sound
// begins, and the adapted sound begins the reported latency later.
TEST(RateAdapter, PlaysInTuneAtTheOutsideRateAndLateByTheReportedLatency) {
    for (int rate : {88200, 96000, 176400, 192000, 50000, 24000, 48000}) {
        SCOPED_TRACE(rate);
        Adapted adapted(rate, 512);
        EXPECT_EQ(RateAdapterConverts(adapted.adapter), rate != 48000);
        if (rate == 48000) {
            EXPECT_EQ(adapted.adapter.latencyFrames, 0);
        }
        PushEvent(adapted.instrument.synth->control.queue, 0, noteOnA4, 0);
        while (adapted.left.size() < std::size_t(rate / 2)) adapted.Render(512);
        const std::vector<float> settled(adapted.left.begin() + rate / 10, adapted.left.end());
        ASSERT_GT(test::Rms(settled), 0.01);
        EXPECT_NEAR(test::ZeroCrossingFrequency(settled, rate), 440.0, 0.5);

        Instrument straight = PlainTone(adapted.adapter.engineRate);
        PushEvent(straight.synth->control.queue, 0, noteOnA4, 0);
        std::vector<float> left(8192), right(8192);
        RenderFloat(*straight.synth, left.data(), right.data(), 8192);
        const float level = 0.2f * float(test::Peak(left));
        const double ratio = double(rate) / adapted.adapter.engineRate;
        const double expected =
            double(FirstAbove(left, level)) * ratio + adapted.adapter.latencyFrames;
        // The straight render crosses the level within one engine frame,
        // `ratio` outside frames.
        EXPECT_NEAR(double(FirstAbove(adapted.left, level)), expected, ratio + 1.0);
    }
}

TEST(RateAdapter, CallsOfRandomSizesGiveTheFramesOfCallsOfOneSize) {
    std::mt19937 random(20);
    std::uniform_int_distribution<int> size(1, 4096);
    for (int rate : {96000, 50000, 44100}) {
        SCOPED_TRACE(rate);
        const int total = rate;
        Adapted fixed(rate, 4096), varied(rate, 4096);
        for (Adapted* a : {&fixed, &varied})
            PushEvent(a->instrument.synth->control.queue, 0, noteOnA4, 0);
        while (int(fixed.left.size()) < total) fixed.Render(256);
        while (int(varied.left.size()) < total)
            varied.Render(std::min(size(random), total - int(varied.left.size())));
        fixed.left.resize(total);
        fixed.right.resize(total);
        ASSERT_GT(test::Rms(fixed.left), 0.01);
        EXPECT_TRUE(fixed.left == varied.left);
        EXPECT_TRUE(fixed.right == varied.right);
    }
}

// Short notes 200 ms apart plus a few frames, each pushed before the call
// that holds its frame with that frame's time: their onsets keep the spacing
// to within the stamps' whole milliseconds and the engine's blocks. A first
// message (the modulation wheel at 0) anchors the queue's time line, as
// the first message of a session does.
TEST(RateAdapter, MessagesStampedAtTheirFramesSoundAtTheirTimes) {
    constexpr int rate = 96000, callFrames = 500, notes = 6;
    Adapted adapted(rate, callFrames);
    std::vector<int> noteFrames;
    for (int k = 0; k < notes; ++k) noteFrames.push_back((k + 1) * rate / 5 + 37 * k * k);
    TimedEventQueue& queue = adapted.instrument.synth->control.queue;
    std::size_t next = 0;
    std::vector<std::pair<int, uint32_t>> due = {{0, 0xB0 | 1 << 8}};  // outside frame, message
    for (int f : noteFrames) {
        due.push_back({f, noteOnA4});
        due.push_back({f + rate / 50, 0x80 | 69 << 8});
    }
    while (adapted.left.size() < std::size_t((notes + 1) * rate / 5)) {
        const int start = int(adapted.left.size());
        for (; next < due.size() && due[next].first < start + callFrames; ++next) {
            const uint32_t ms =
                uint32_t(std::lround(OutsideFrameMs(adapted.adapter, due[next].first - start)));
            PushEvent(queue, adapted.instrument.synth->engine.tickCounter.load(), due[next].second,
                      ms);
        }
        adapted.Render(callFrames);
    }
    const float level = 0.2f * float(test::Peak(adapted.left));
    std::vector<double> onsetsMs;
    for (int f : noteFrames) {
        const std::vector<float> window(adapted.left.begin() + f,
                                        adapted.left.begin() + f + rate / 10);
        onsetsMs.push_back(1000.0 * double(f + int(FirstAbove(window, level))) / rate);
    }
    for (int k = 1; k < notes; ++k)
        EXPECT_NEAR(onsetsMs[k] - onsetsMs[0], 1000.0 * (noteFrames[k] - noteFrames[0]) / rate,
                    1.0 + 1000.0 * blockFrames / adapted.adapter.engineRate)
            << "note " << k;
}

}  // namespace
}  // namespace zendari
