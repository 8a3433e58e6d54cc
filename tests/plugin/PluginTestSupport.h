// Shared pieces of the plug-in host tests: the MIDI messages they send,
// block sizes drawn at random, and the bundles' places in the build tree.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zendari::test {

// The plug-ins under test read the factory data of the build tree, never a
// data folder of the user running the tests: XDG_DATA_HOME points at an
// empty folder of the test program's own (made before the first instance,
// removed at exit).
inline void UseNoUserDataFolder() {
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("zendari-no-user-data-" + std::to_string(getpid()));
        Folder() {
            std::filesystem::create_directories(path);
            setenv("XDG_DATA_HOME", path.c_str(), 1);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
}

struct TimedMidi {
    uint64_t frame = 0;  // from the start of the render
    uint8_t data[3] = {0, 0, 0};
};

inline TimedMidi NoteOn(uint64_t frame, int key, int velocity = 100, int channel = 0) {
    return {frame, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}};
}
inline TimedMidi NoteOff(uint64_t frame, int key, int channel = 0) {
    return {frame, {uint8_t(0x80 | channel), uint8_t(key), 0}};
}
inline TimedMidi ProgramChange(uint64_t frame, int program, int channel = 0) {
    return {frame, {uint8_t(0xC0 | channel), uint8_t(program), 0}};
}

// Block sizes 1..maximum that add up to `frames`, from `seed`.
inline std::vector<uint32_t> RandomBlocks(uint64_t frames, uint32_t seed, uint32_t maximum = 4096) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint32_t> size(1, maximum);
    std::vector<uint32_t> blocks;
    for (uint64_t done = 0; done < frames;) {
        const uint32_t n = uint32_t(std::min<uint64_t>(size(random), frames - done));
        blocks.push_back(n);
        done += n;
    }
    return blocks;
}

// A rendered stereo signal.
struct Stereo {
    std::vector<float> left, right;
};

// Renders `blocks` one after the other: each block is run by
// `run(frames, eventsOfTheBlock, left, right)` with the events whose frames
// (from the render's start) fall in it, moved to their frames within the
// block by `move(event, frameInBlock)`.
template <typename Event, typename Move, typename Run>
Stereo RenderInBlocks(const std::vector<uint32_t>& blocks, const std::vector<Event>& events,
                      Move move, Run run) {
    uint64_t total = 0;
    for (uint32_t b : blocks) total += b;
    Stereo out{std::vector<float>(total), std::vector<float>(total)};
    uint64_t at = 0;
    std::size_t next = 0;
    std::vector<Event> inBlock;
    for (uint32_t b : blocks) {
        inBlock.clear();
        for (; next < events.size() && events[next].frame < at + b; ++next) {
            Event e = events[next];
            move(e, uint32_t(e.frame < at ? 0 : e.frame - at));
            inBlock.push_back(e);
        }
        run(b, inBlock, out.left.data() + at, out.right.data() + at);
        at += b;
    }
    return out;
}

inline std::vector<float> Slice(const std::vector<float>& x, std::size_t from, std::size_t to) {
    return std::vector<float>(x.begin() + long(std::min(from, x.size())),
                              x.begin() + long(std::min(to, x.size())));
}

// The fundamental between `lowHz` and `highHz`: the lag of the strongest
// normalised autocorrelation, refined between its neighbours (robust for
// sounds rich in harmonics, where zero crossings are not).
inline double PitchHz(const std::vector<float>& x, double rate, double lowHz, double highHz) {
    const int shortest = int(rate / highHz), longest = int(rate / lowHz) + 1;
    const auto correlation = [&](int lag) {
        double sum = 0.0, a = 0.0, b = 0.0;
        for (std::size_t i = 0; i + std::size_t(lag) < x.size(); ++i) {
            sum += double(x[i]) * x[i + std::size_t(lag)];
            a += double(x[i]) * x[i];
            b += double(x[i + std::size_t(lag)]) * x[i + std::size_t(lag)];
        }
        return a > 0.0 && b > 0.0 ? sum / std::sqrt(a * b) : 0.0;
    };
    int best = shortest;
    double bestValue = -2.0;
    for (int lag = shortest; lag <= longest; ++lag)
        if (const double c = correlation(lag); c > bestValue) bestValue = c, best = lag;
    const double before = correlation(best - 1), after = correlation(best + 1);
    const double bend = before - 2.0 * bestValue + after;
    const double lag = best + (bend != 0.0 ? 0.5 * (before - after) / bend : 0.0);
    return rate / lag;
}

}  // namespace zendari::test
