// WAV files read back through libsndfile, the standard reader the tests hold
// the program's files up against: the header and the interleaved frames as
// floats (16-bit samples scaled by 1/32768, as libsndfile reads them).
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zendari::test {

struct SndfileRead {
    bool opened = false;
    SF_INFO info{};
    std::vector<float> frames;  // interleaved

    // One channel's samples from frame `first` on.
    std::vector<float> Channel(int channel, std::size_t first = 0) const {
        std::vector<float> samples;
        const auto channels = static_cast<std::size_t>(info.channels);
        for (std::size_t i = first * channels + channel; i < frames.size(); i += channels)
            samples.push_back(frames[i]);
        return samples;
    }
};

inline SndfileRead ReadWithSndfile(const std::string& path) {
    SndfileRead read;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &read.info);
    if (!file) return read;
    read.opened = true;
    read.frames.resize(static_cast<std::size_t>(read.info.frames) *
                       static_cast<std::size_t>(read.info.channels));
    sf_readf_float(file, read.frames.data(), read.info.frames);
    sf_close(file);
    return read;
}

}  // namespace zendari::test
