// Drivers for the effect tests: run a part's insert chain, the reverb or the
// global chorus frame by frame with a control tick every 32 frames, and
// measure echoes (weight and centre of an impulse response around a frame).
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "Effects.h"
#include "TestSupport.h"

namespace zendari::test {

// Part chain of `part`; the tick runs before every block, as in the render.
template <typename Input>
std::vector<StereoFrame> RunPartChain(Engine& e, int part, int frames, Input input) {
    std::vector<StereoFrame> out(frames);
    for (int f = 0; f < frames; ++f) {
        if (f % blockFrames == 0) PartEffectsTick(e);
        StereoFrame x = input(f);
        ProcessPartEffects(e, part, x.left, x.right);
        out[f] = x;
    }
    return out;
}

// Reverb and chorus on their send signals; returns what they add to the dry sums.
template <typename Input>
std::vector<StereoFrame> RunGlobalEffects(Engine& e, int frames, Input send) {
    std::vector<StereoFrame> out(frames);
    for (int f = 0; f < frames; ++f) {
        if (f % blockFrames == 0) ChorusTick(e);
        const StereoFrame s = send(f);
        ProcessReverb(e, s.left, s.right, out[f].left, out[f].right);
        ProcessChorus(e, s.left, s.right, out[f].left, out[f].right);
    }
    return out;
}

inline StereoFrame ImpulseAt(int f, int at, float left, float right) {
    return f == at ? StereoFrame{left, right} : StereoFrame{};
}

inline std::vector<float> Channel(const std::vector<StereoFrame>& x, bool left, int from = 0,
                                  int to = -1) {
    std::vector<float> out;
    const int end = to < 0 ? int(x.size()) : to;
    for (int i = from; i < end; ++i) out.push_back(left ? x[i].left : x[i].right);
    return out;
}

// Sum and centre (in frames) of the samples within `radius` of `around`.
struct Echo {
    double weight = 0.0;
    double centre = 0.0;
};

inline Echo EchoNear(const std::vector<float>& x, int around, int radius = 3) {
    Echo e;
    double moment = 0.0;
    for (int i = around - radius; i <= around + radius; ++i) {
        e.weight += x[i];
        moment += double(i) * x[i];
    }
    e.centre = e.weight != 0.0 ? moment / e.weight : 0.0;
    return e;
}

inline float Sine(double hz, int frame, double amplitude = 1.0) {
    return float(amplitude * std::sin(2.0 * std::numbers::pi * hz * frame / 44100.0));
}

// RMS of consecutive windows of `window` frames.
inline std::vector<double> WindowRms(const std::vector<float>& x, int window) {
    std::vector<double> out;
    for (std::size_t i = 0; i + window <= x.size(); i += window)
        out.push_back(Rms(std::vector<float>(x.begin() + i, x.begin() + i + window)));
    return out;
}

}  // namespace zendari::test
