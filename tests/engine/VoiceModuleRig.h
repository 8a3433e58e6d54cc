// Drives one voice module of voice 0 / part 0 without the control tick or the
// oscillators: the test writes the control words and part slots, the rig calls
// the module's handoff once per block and its per-sample function for each
// voice sample, feeding a known input through a signal word.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

#include "EngineSetup.h"
#include "SlotIds.h"
#include "TestSupport.h"

namespace zendari::test {

// Signal word the rigs feed their input through (no oscillator runs here).
constexpr int32_t rigInput = sigOsc1;

struct VoiceRig {
    std::unique_ptr<Synth> synth = MakeSynth();
    Engine& e = synth->engine;
    static constexpr int voice = 0;
    static constexpr int part = 0;

    PartSlotArray& Slots() { return e.partSlots[part]; }
    VoiceControl& Control() { return e.voiceControl[voice]; }
    VoiceAudio& Audio() { return e.voiceAudio[voice]; }
    float* Line() { return e.waveguideLine[voice].data(); }

    // Subsampling code 0, 1 or 2 at the current rate: slots 272..277.
    void SetSubsampling(int code) {
        Slots().SetI(slotSubsamplingCode, code);
        UpdateSubsamplingSlots(e, part);
    }
    int SamplesPerBlock() const { return blockFrames >> e.partSlots[part].I(slotSubsamplingCode); }

    // Runs `input` through: handoff(e, voice, part) at every block start,
    // then sample(n) for every voice sample, which returns the output.
    template <typename Handoff, typename Sample>
    std::vector<float> Run(const std::vector<float>& input, Handoff handoff, Sample sample) {
        std::vector<float> out;
        out.reserve(input.size());
        const std::size_t block = static_cast<std::size_t>(SamplesPerBlock());
        for (std::size_t n = 0; n < input.size(); ++n) {
            if (n % block == 0) handoff(e, voice, part);
            Audio().signal[rigInput] = input[n];
            out.push_back(sample());
        }
        return out;
    }
};

// An impulse of height `a` followed by zeros.
inline std::vector<float> Impulse(std::size_t length, float a) {
    std::vector<float> x(length, 0.0f);
    x[0] = a;
    return x;
}

inline std::vector<float> Sine(std::size_t length, double hz, double rate, double amplitude) {
    std::vector<float> x(length);
    for (std::size_t n = 0; n < length; ++n)
        x[n] = static_cast<float>(amplitude *
                                  std::sin(2.0 * std::numbers::pi * hz * double(n) / rate));
    return x;
}

// |H(hz)| of a system from its impulse response h to an impulse of height a.
inline double ResponseAt(const std::vector<float>& h, double a, double hz, double rate) {
    std::complex<double> sum = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += double(h[n]) * std::polar(1.0, -w * double(n));
    return std::abs(sum) / a;
}

// Frequency in Hz that a 0..1 filter or formant control value stands for at
// 44.1 kHz: 20 Hz x 2^(10 v).
inline double ControlHz(double v) {
    return 20.0 * std::pow(2.0, 10.0 * v);
}

}  // namespace zendari::test
