// Rate adaptation: block alignment at a supported rate, libsamplerate's
// sinc converter with a first-in first-out buffer of converted frames at
// any other.
#include "RateAdapter.h"

#include <samplerate.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "EngineSetup.h"
#include "RenderCycle.h"

namespace zendari {

namespace {

// 121 dB signal to noise, 90 % of the engine's band kept (to 21.6 kHz at
// 48 kHz): above what the engine's output needs, at a fraction of the
// cost of the best converter.
constexpr int converterType = SRC_SINC_MEDIUM_QUALITY;
constexpr int channels = 2;
constexpr int primingLimit = 4096;  // engine frames; the converter needs about 130 at most

constexpr std::array<int, 4> engineRates = {22050, 32000, 44100, 48000};

struct StateDeleter {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

}  // namespace

struct RateConverter {
    std::unique_ptr<SRC_STATE, StateDeleter> state;
    double ratio = 1.0;  // outside frames per engine frame
    std::array<float, blockFrames> blockLeft{};
    std::array<float, blockFrames> blockRight{};
    std::array<float, channels * blockFrames> blockInterleaved{};
    // Converted frames, interleaved, not yet served: `queued` frames from
    // the front. Room for the largest call and one block's output beyond.
    std::vector<float> queue;
    int queued = 0;
    int capacity = 0;
};

namespace {

// Converts `count` interleaved engine frames, appending to the queue; false
// when the converter stops (it does not with the set-up's ratio).
bool Convert(RateConverter& c, const float* input, int count) {
    SRC_DATA data{};
    data.data_in = input;
    data.input_frames = count;
    data.data_out = c.queue.data() + channels * c.queued;
    data.output_frames = c.capacity - c.queued;
    data.src_ratio = c.ratio;
    if (src_process(c.state.get(), &data) != 0) return false;
    c.queued += static_cast<int>(data.output_frames_gen);
    return data.input_frames_used == count;
}

// Feeds silence one engine frame at a time until the first converted frame
// comes out: the converter then holds all the frames its filter reaches
// ahead, so from the first call on each engine block rendered yields its
// outside frames at once. The silent frames are the fixed delay.
int Prime(RateConverter& c) {
    const std::array<float, channels> silence{};
    for (int fed = 1; fed <= primingLimit; ++fed) {
        if (!Convert(c, silence.data(), 1)) return 0;
        if (c.queued > 0) return fed;
    }
    return 0;
}

void Interleave(RateConverter& c) {
    for (int i = 0; i < blockFrames; ++i) {
        c.blockInterleaved[channels * i] = c.blockLeft[i];
        c.blockInterleaved[channels * i + 1] = c.blockRight[i];
    }
}

// Serves `frames` from the queue, rendering and converting engine blocks
// until it holds them.
int RenderConverted(RateConverter& c, Synth& synth, float* left, float* right, int frames) {
    int rendered = 0;
    while (c.queued < frames) {
        RenderFloat(synth, c.blockLeft.data(), c.blockRight.data(), blockFrames);
        rendered += blockFrames;
        Interleave(c);
        if (!Convert(c, c.blockInterleaved.data(), blockFrames)) break;
    }
    const int served = std::min(c.queued, frames);
    for (int i = 0; i < served; ++i) {
        left[i] = c.queue[channels * i];
        right[i] = c.queue[channels * i + 1];
    }
    std::fill(left + served, left + frames, 0.0f);
    std::fill(right + served, right + frames, 0.0f);
    std::copy(c.queue.begin() + channels * served, c.queue.begin() + channels * c.queued,
              c.queue.begin());
    c.queued -= served;
    return rendered;
}

}  // namespace

RateAdapter::RateAdapter() = default;
RateAdapter::~RateAdapter() = default;

int EngineRateFor(int outsideRate) {
    if (outsideRate < lowestOutsideRate || outsideRate > highestOutsideRate) return 0;
    if (TimerPeriodForRate(outsideRate) != 0) return outsideRate;
    if (outsideRate > engineRates.back()) return outsideRate % 44100 == 0 ? 44100 : 48000;
    return *std::find_if(engineRates.begin(), engineRates.end(),
                         [outsideRate](int rate) { return rate > outsideRate; });
}

bool SetUpRateAdapter(RateAdapter& a, int outsideRate, int maxFrames, std::string& error) {
    a.converter.reset();
    a.aligner = BlockAligner{};
    a.latencyFrames = 0;
    a.outsideFrames = 0;
    a.maxFrames = std::max(1, maxFrames);
    const int engineRate = EngineRateFor(outsideRate);
    if (engineRate == 0) {
        a.outsideRate = a.engineRate = 0;
        error = "the rate of " + std::to_string(outsideRate) + " Hz is outside " +
                std::to_string(lowestOutsideRate) + " to " + std::to_string(highestOutsideRate) +
                " Hz";
        return false;
    }
    a.outsideRate = outsideRate;
    a.engineRate = engineRate;
    if (engineRate == outsideRate) return true;

    auto c = std::make_unique<RateConverter>();
    int code = 0;
    c->state.reset(src_new(converterType, channels, &code));
    if (!c->state) {
        error = std::string("the sample rate converter cannot start: ") + src_strerror(code);
        return false;
    }
    c->ratio = static_cast<double>(outsideRate) / engineRate;
    c->capacity = a.maxFrames + static_cast<int>(std::ceil(blockFrames * c->ratio)) + 2;
    c->queue.assign(static_cast<std::size_t>(channels * c->capacity), 0.0f);
    const int primed = Prime(*c);
    if (primed == 0) {
        error = "the sample rate converter does not start converting";
        return false;
    }
    a.latencyFrames = static_cast<int>(std::lround(primed * c->ratio));
    a.converter = std::move(c);
    return true;
}

bool RateAdapterConverts(const RateAdapter& a) {
    return a.converter != nullptr;
}

int RenderAdapted(RateAdapter& a, Synth& synth, float* left, float* right, int frames) {
    a.outsideFrames += static_cast<uint64_t>(frames);
    if (a.converter) return RenderConverted(*a.converter, synth, left, right, frames);
    return RenderBlockAligned(a.aligner, synth, left, right, frames);
}

double OutsideFrameMs(const RateAdapter& a, int frameInCall) {
    if (a.outsideRate == 0) return 0.0;
    return 1000.0 * static_cast<double>(a.outsideFrames + static_cast<uint64_t>(frameInCall)) /
           a.outsideRate;
}

}  // namespace zendari
